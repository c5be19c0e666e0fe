// Building the device's list on the page, in both browsers: cheat files and
// lists read into the table of their games, the meter, the plan shown before
// building, and a build of that plan whose bytes are those the command
// line's build writes, whole or in parts.

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  accessibilityViolations, browsers, cliPath, download, launch, logEntries, networkAndErrors, openPage, temporaryFolder,
} from './support.mjs';

async function accessibleAtBothWidths(page, label) {
  assert.deepEqual(await accessibilityViolations(page), [], `${label}, 900 px`);
  await page.setViewport({ width: 390, height: 800 });
  assert.deepEqual(await accessibilityViolations(page), [], `${label}, 390 px`);
  await page.setViewport({ width: 900, height: 800 });
}

const here = path.dirname(fileURLToPath(import.meta.url));
const SeverityWords = { error: 'エラー', warning: '警告', note: '情報' };

// The command line's JSON lines, run in `folder` on files named as the page names them.
function commandLine(folder, args) {
  const run = spawnSync(cliPath, [...args, '--json'], { cwd: folder });
  return run.stdout.toString().trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

// The page's log entry of a command-line diagnostic, with its line where it has one; one of no file
// starts with what it says.
function entry(d) {
  return `${d.file ? `${d.file}${d.line ? ` ${d.line}行目` : ''}: ` : ''}${SeverityWords[d.severity]} ${d.subject ? `「${d.subject}」: ` : ''}${d.message.replaceAll('\n', '')} 説明`;
}

// A PlayStation list of `games` games of `groups` groups of 19 codes each:
// about 1.6 KB a game of ten groups; one of 206 groups is over 32,768 bytes alone.
function writeBigList(file, games, { groups = 10, title = 'BIG' } = {}) {
  let text = '#--- Playstation BIG ---\r\n';
  for (let g = 0; g < games; g++) {
    text += `"${title} ${g + 1}"\r\n\r\n`;
    for (let group = 0; group < groups; group++) {
      text += `"G${group}"\r\n`;
      for (let c = 0; c < 19; c++) {
        text += `8001${(group * 0x100 + c * 2).toString(16).toUpperCase().padStart(4, '0')} 0001\r\n`;
      }
      text += '\r\n';
    }
    text += '.end\r\n';
  }
  fs.writeFileSync(file, text, 'latin1');
}

async function chooseSources(page, files) {
  const before = await page.evaluate(() => document.body.dataset.listed || '');
  const input = await page.$('#build-files');
  await input.uploadFile(...files);
  await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, before);
}

async function clickAndList(page, selector) {
  const before = await page.evaluate(() => document.body.dataset.listed || '');
  await page.click(selector);
  await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, before);
}

async function build(page) {
  const before = await page.evaluate(() => document.body.dataset.built || '');
  await page.waitForSelector('#build:not([disabled])');
  await page.click('#build');
  await page.waitForFunction((previous) => (document.body.dataset.built || '') !== previous, {}, before);
}

async function gameRows(page) {
  return page.$$eval('#game-table tbody tr', (rows) => rows.map((row) => ({
    chosen: row.querySelector('input').checked,
    title: row.cells[1].firstChild.textContent,
    bytes: Number(row.cells[4].textContent.replace(/[^0-9]/g, '')),
    sources: Array.from(row.cells[5].querySelectorAll('li'), (li) => li.textContent).join('、') || row.cells[5].textContent,
  })));
}

// Each row's title, its files, and what its box says besides its name (its
// accessible description: the files merged, the games it may be one disc with).
async function gameRowNotes(page) {
  return page.$$eval('#game-table tbody tr', (rows) => rows.map((row) => {
    const box = row.querySelector('input');
    const ids = (box.getAttribute('aria-describedby') || '').split(' ').filter(Boolean);
    return {
      title: row.cells[1].firstChild.textContent,
      files: Array.from(row.cells[5].querySelectorAll('li'), (li) => li.textContent),
      notes: Array.from(row.cells[1].querySelectorAll('.row-note'), (note) => note.textContent),
      description: ids.map((id) => document.getElementById(id).textContent).join(' '),
    };
  }));
}

// Files named and headed as the two databases name and head them.
function retroArchFile(name, code) {
  return `cheats = 1\n\ncheat0_desc = "${name}"\ncheat0_code = "${code}"\ncheat0_enable = false\n`;
}

function duckStationFile(header, name, code) {
  return `; CHTDB: ; [ ${header} ]\n\n[${name}]\nType = Gameshark\nActivation = EndFrame\n${code}\n`;
}

// The pairs a build's note names: 「A」と「B」、「C」と「D」.
function undecidedPairs(note) {
  return Array.from(note.matchAll(/「([^」]*)」と「([^」]*)」/g), (m) => [m[1], m[2]]);
}

async function meterBytes(page) {
  return page.$eval('#meter-text', (text) => ({ bytes: Number(text.dataset.bytes), text: text.textContent }));
}

// The plan on show: each file a build would write, with its games and the
// bytes of its list, and the note on what it leaves out.
async function planShown(page) {
  return page.$eval('#build-plan', (plan) => ({
    parts: plan.hidden ? [] : Array.from(plan.querySelectorAll('#part-rows tr'), (row) => ({
      name: row.cells[0].textContent,
      games: Array.from(row.cells[1].children, (title) => title.textContent.replace(/、$/, '')),
      bytes: Number(row.cells[2].textContent.replace(/（.*/, '').replace(/[^0-9]/g, '')),
    })),
    note: plan.hidden || plan.querySelector('#plan-note').hidden ? '' : plan.querySelector('#plan-note').textContent,
  }));
}

// Ticks the games numbered in `games` (all for 'all') and chooses the form,
// the name and the split; returns once the plan of these choices is on show.
async function chooseBuild(page, { games, form, name, split }) {
  for (const [i, box] of (await page.$$('#game-table tbody input')).entries()) {
    if ((await box.evaluate((b) => b.checked)) !== (games === 'all' || games.includes(i + 1))) {
      // Clear of the meter, which stays in sight at the bottom.
      await box.evaluate((b) => b.scrollIntoView({ block: 'center' }));
      await box.click();
    }
  }
  await page.click(`input[name="build-form"][value="${form}"]`);
  await page.$eval('#build-name', (field) => { field.value = ''; });
  await page.type('#build-name', name);
  if ((await page.$eval('#split', (box) => box.checked)) !== split) {
    await page.click('#split');
  }
  // 作る waits for the plan of the choices made.
  await page.waitForSelector('#build:not([disabled])');
}

async function saveLinks(page) {
  return page.$$eval('#build-saves a[download]', (links) => links.map((link) => link.getAttribute('download')));
}

for (const { name: browserName, readsChangedFile } of browsers) {
  describe(browserName, () => {
    test('a list of thousands of games: the reading and the rows shown as they go, made a slice at a time, a game unticked meanwhile kept so', async (t) => {
      const work = temporaryFolder(t);
      writeBigList(path.join(work, 'many.txt'), 3000, { groups: 1 });

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await page.click('input[name="build-console"][value="0"]');
      // What a person sees while the list is read: the bar under the status at each change, and how
      // many rows each task of the page puts in (a mutation record is delivered at the end of its task).
      // As soon as the first rows are in, the first game is unticked, as a person may while the rest come.
      await page.evaluate(() => {
        const line = document.getElementById('build-progress-line');
        const bar = document.getElementById('build-progress');
        const seen = { bar: [], rowsPerTask: [] };
        window.quvSeen = seen;
        new MutationObserver(() => {
          seen.bar.push({
            shown: !line.hidden, label: line.querySelector('label').textContent,
            value: bar.hasAttribute('value') ? bar.value : null, max: bar.max,
          });
        }).observe(line, { attributes: true, childList: true, subtree: true, characterData: true });
        new MutationObserver((records) => {
          const rows = records.flatMap((record) => Array.from(record.addedNodes)).filter((node) => node.nodeName === 'TR').length;
          if (rows > 0) {
            seen.rowsPerTask.push(rows);
            if (seen.rowsPerTask.length === 1) {
              document.getElementById('game-0').click();
            }
          }
        }).observe(document.getElementById('game-table'), { childList: true, subtree: true });
      });
      await chooseSources(page, [path.join(work, 'many.txt')]);
      const seen = await page.evaluate(() => window.quvSeen);

      assert.equal(seen.bar[0].shown, true, 'the bar is shown as the file is read');
      assert.deepEqual([seen.bar[0].label, seen.bar[0].value], ['読み込み中', null], 'the worker reads: no share is known');
      const making = seen.bar.filter((b) => b.shown && b.label === 'ゲームの表を作成中');
      assert.ok(making.length > 0, JSON.stringify(seen.bar));
      assert.ok(making.every((b) => b.max === 3000 && b.value > 0 && b.value < 3000), JSON.stringify(making));
      assert.ok(seen.rowsPerTask.length > 1, `rows put in by ${seen.rowsPerTask.length} task(s)`);
      assert.equal(seen.rowsPerTask.reduce((a, b) => a + b, 0), 3000);
      assert.equal(await page.$eval('#build-progress-line', (line) => line.hidden), true);

      // The table the command line lists, less the first game, and the meter and the build of the rest.
      const listed = commandLine(work, ['list', 'many.txt']);
      const games = listed.filter((row) => row.number !== undefined);
      assert.deepEqual(await gameRows(page), games.map((game, i) => ({
        chosen: i > 0, title: game.title, bytes: game.bytes, sources: game.sources.join('、'),
      })));
      assert.match(await page.$eval('#build-status', (status) => status.textContent), /^3000本のゲームが見つかりました/);
      assert.deepEqual(await page.$eval('#all-games', (box) => [box.checked, box.indeterminate]), [false, true]);
      // The bytes of the list of the games numbered, far over the limit: the command line says by how much.
      const listBytes = (numbers) => 32768 + commandLine(work, ['build', '-o', 'out.bin', '--dry-run',
        ...numbers.flatMap((n) => ['--game', String(n)]), 'many.txt']).find((row) => row.kind === 'build-too-large').value;
      const numbers = games.map((game) => game.number);
      await page.waitForFunction((bytes) => document.getElementById('meter-text').dataset.bytes === String(bytes), {},
        listBytes(numbers.slice(1)));
      // The last game unticked, far down the table: the meter follows.
      await page.$eval('#game-2999', (box) => box.scrollIntoView({ block: 'center' }));
      await page.click('#game-2999');
      await page.waitForFunction((bytes) => document.getElementById('meter-text').dataset.bytes === String(bytes), {},
        listBytes(numbers.slice(1, -1)));
      await accessibleAtBothWidths(page, 'thousands of games');
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('many cheat files: their messages grouped per file, the meter clear of the focused box and spoken, the focus on what was built', async (t) => {
      const work = temporaryFolder(t);
      // Each file a game of two cheats, one of which the device cannot take: a warning each.
      const names = Array.from({ length: 60 }, (_, i) => `Game ${String(i + 1).padStart(2, '0')} (USA).cht`);
      names.forEach((name, i) => fs.writeFileSync(path.join(work, name),
        'cheats = 2\n\ncheat0_desc = "Infinite Health"\ncheat0_code = "800B5F9C 03E8"\ncheat0_enable = false\n\n' +
        `cheat1_desc = "Wide ${i}"\ncheat1_code = "800B5FA0 ????"\ncheat1_enable = false\n`));

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await page.click('input[name="build-console"][value="0"]');
      await chooseSources(page, names.map((name) => path.join(work, name)));

      // One closed group a file, headed by its name and counts; opened, the command line's messages.
      const listed = commandLine(work, ['list', '--console', 'playstation', ...names]);
      const groups = await page.$$eval('#build-log-list > li.file-group', (items) => items.map((item) => ({
        summary: item.querySelector('summary').textContent, open: item.querySelector('details').open,
        made: item.querySelectorAll('li').length,
      })));
      assert.deepEqual(groups, names.map((name) => ({ summary: `${name} 警告 1件`, open: false, made: 0 })));
      assert.ok(await page.$eval('#build-log', (log) => log.offsetHeight) < 60 * 40, 'a short log');
      assert.deepEqual(await accessibleAtBothWidths(page, 'many files listed'), undefined);
      assert.deepEqual(await logEntries(page), listed.filter((row) => row.kind).map(entry));
      assert.deepEqual(await page.$eval('#meter-text', (text) => [text.getAttribute('aria-live'), text.getAttribute('aria-atomic')]),
        ['polite', 'true']);

      // Tab through the boxes on a phone: none is under the meter that stays in sight.
      await page.setViewport({ width: 390, height: 800 });
      await page.focus('#all-games');
      for (let i = 0; i < 30; i++) {
        await page.keyboard.press('Tab');
        const shown = await page.evaluate(() => {
          const box = document.activeElement.getBoundingClientRect();
          return { id: document.activeElement.id, below: box.bottom - document.querySelector('.meter-line').getBoundingClientRect().top };
        });
        assert.match(shown.id, /^game-\d+$/);
        assert.ok(shown.below <= 0, `${shown.id} is ${shown.below} px under the meter`);
      }
      // Unticked from the keyboard: the meter follows.
      const before = (await meterBytes(page)).bytes;
      await page.keyboard.press(' ');
      await page.waitForFunction((bytes) => document.getElementById('meter-text').dataset.bytes !== String(bytes), {}, before);
      await page.setViewport({ width: 900, height: 800 });

      await build(page);
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('download')), 'quvlist.bin');
      await accessibleAtBothWidths(page, 'many files built');
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('a build reads its files again: one changed is read anew into the table, one the browser refuses is to be chosen again', async (t) => {
      const work = temporaryFolder(t);
      const list = path.join(work, 'mine.txt');
      const game = (title) => `"${title}"\r\n"HP"\r\n8009C3E0 03E7\r\n.end\r\n`;
      fs.writeFileSync(list, '#--- Playstation MINE ---\r\n' + game('ONE'), 'latin1');

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await chooseSources(page, [list]);
      assert.deepEqual((await gameRows(page)).map((row) => row.title), ['ONE']);

      // Edited on disk since it was read: nothing is built of the table as it was.
      fs.writeFileSync(list, '#--- Playstation MINE ---\r\n' + game('ONE') + game('TWO'), 'latin1');
      await build(page);
      assert.deepEqual(await saveLinks(page), []);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'build-status');
      if (readsChangedFile) {
        assert.match(await page.$eval('#build-status', (status) => status.textContent), /変わったファイルがあるため、読み直しました（mine\.txt）/);
      } else {
        assert.deepEqual(await logEntries(page), ['mine.txt: エラー ファイルが変更されたため読めません。もう一度選んでください。']);
        assert.match(await page.$eval('#build-status', (status) => status.textContent), /もう一度選んでください/);
        await chooseSources(page, [list]);
      }
      assert.deepEqual((await gameRows(page)).map((row) => row.title), ['ONE', 'TWO']);
      await accessibleAtBothWidths(page, 'read again');

      // Built as it is now: the command line's list of the file as it is.
      await build(page);
      execFileSync(cliPath, ['build', '-o', path.join(work, 'expected.bin'), 'mine.txt'], { cwd: work, stdio: 'ignore' });
      assert.deepEqual(await download(page, 'quvlist.bin'), fs.readFileSync(path.join(work, 'expected.bin')));
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('codes pasted from a page are read as a game of the title given, as the command line reads a listing', async (t) => {
      const work = temporaryFolder(t);
      const pasted = ['Codes for Pocket Quest, by K', '', 'Infinite HP', '8009C3E0 03E7', '', 'thanks!', '',
        'Max Money', '800A0000+FFFF', '800A0002 0098', ''].join('\n');
      // The command line reads the same codes saved as a listing named after the title.
      fs.writeFileSync(path.join(work, 'POCKET QUEST.txt'), '\ufeff' + pasted.replaceAll('\n', '\r\n'));
      fs.copyFileSync(path.join(here, '..', 'data', 'example-ps.txt'), path.join(work, 'mine.txt'));

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await chooseSources(page, [path.join(work, 'mine.txt')]);
      await page.click('#paste summary');
      // Nothing to read without a title: said beside the button.
      await page.type('#paste-text', 'Infinite HP\n8009C3E0 03E7');
      await page.click('#paste-add');
      assert.equal(await page.$eval('#paste-note', (note) => (note.hidden ? '' : note.textContent)), 'ゲームのタイトルを入力してください。');
      await page.$eval('#paste-text', (area) => { area.value = ''; });
      await page.type('#paste-title', 'POCKET QUEST');
      await page.$eval('#paste-text', (area, text) => { area.value = text; }, pasted);
      const before = await page.evaluate(() => document.body.dataset.listed || '');
      await page.click('#paste-add');
      await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, before);

      const listed = commandLine(work, ['list', 'mine.txt', 'POCKET QUEST.txt']);
      assert.deepEqual(await gameRows(page), listed.filter((row) => row.number !== undefined).map((game) => ({
        chosen: true, title: game.title, bytes: game.bytes, sources: game.sources.join('、'),
      })));
      assert.deepEqual(await logEntries(page), listed.filter((row) => row.kind).map(entry));
      assert.ok(listed.some((row) => row.kind === 'cheat-line-skipped'), JSON.stringify(listed));
      assert.equal(await page.$eval('#paste-text', (area) => area.value), '');
      await accessibleAtBothWidths(page, 'codes pasted');

      await build(page);
      execFileSync(cliPath, ['build', '-o', path.join(work, 'expected.bin'), 'mine.txt', 'POCKET QUEST.txt'],
        { cwd: work, stdio: 'ignore' });
      assert.deepEqual(await download(page, 'quvlist.bin'), fs.readFileSync(path.join(work, 'expected.bin')));

      // Names in quotes, as posts often give them, look like a list's lines: pasted, they are still a
      // listing (read as the command line's import of a listing reads them), not a list with errors.
      const quoted = '"Infinite HP"\n8009C3E0 03E7\n\n"Max Money"\n800A0000 FFFF\n';
      fs.writeFileSync(path.join(work, 'quoted.txt'), quoted);
      execFileSync(cliPath, ['import', '--console', 'ps', '--format', 'listing', '--title', 'QUOTED', '-o', 'QUOTED-list.txt', 'quoted.txt'],
        { cwd: work, stdio: 'ignore' });
      await page.type('#paste-title', 'QUOTED');
      await page.$eval('#paste-text', (area, text) => { area.value = text; }, quoted);
      const again = await page.evaluate(() => document.body.dataset.listed || '');
      await page.click('#paste-add');
      await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, again);
      assert.deepEqual((await logEntries(page)).filter((e) => e.startsWith('QUOTED.txt')), [], 'nothing said of the quoted names but');
      assert.deepEqual((await gameRows(page)).map((row) => row.title), ['TEST', 'POCKET QUEST', 'QUOTED']);
      await build(page);
      execFileSync(cliPath, ['build', '-o', path.join(work, 'expected-quoted.bin'), 'mine.txt', 'POCKET QUEST.txt', 'QUOTED-list.txt'],
        { cwd: work, stdio: 'ignore' });
      assert.deepEqual(await download(page, 'quvlist.bin'), fs.readFileSync(path.join(work, 'expected-quoted.bin')));
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('two files of one name from two folders are read apart, each as the file it is', async (t) => {
      const work = temporaryFolder(t);
      for (const [folder, title] of [['a', 'ONE'], ['b', 'TWO']]) {
        fs.mkdirSync(path.join(work, folder));
        writeBigList(path.join(work, folder, 'codes.txt'), 1, { groups: 2, title });
      }
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await chooseSources(page, [path.join(work, 'a', 'codes.txt'), path.join(work, 'b', 'codes.txt')]);
      assert.deepEqual((await gameRows(page)).map((row) => [row.title, row.sources]), [['ONE 1', 'codes.txt'], ['TWO 1', 'codes.txt']]);
      await build(page);
      execFileSync(cliPath, ['build', '-o', 'expected.bin', path.join('a', 'codes.txt'), path.join('b', 'codes.txt')],
        { cwd: work, stdio: 'ignore' });
      assert.deepEqual(await download(page, 'quvlist.bin'), fs.readFileSync(path.join(work, 'expected.bin')));
    });

    test('files of one disc from both databases are one row naming its files; a pair the rules cannot decide on is named where the games are chosen', async (t) => {
      const work = temporaryFolder(t);
      const files = {
        'Metal Gear Solid (USA) (GameShark).cht': retroArchFile('Infinite Health', '800B5F9C 03E8'),
        'SLUS-00594.cht': duckStationFile(
          'Metal Gear Solid (USA, v1.0) (1998) (Konami of America) {SLUS-00594 / SLUS-00776} <mgsa>',
          'Infinite Ammo', '800B5FA0 0063'),
        'Metal Gear Solid (Italy) (Game Buster).cht': retroArchFile('Infinite Health', '800B7F9C 03E8'),
        'Tekken 3 (World) (GameShark).cht': retroArchFile('P1 Infinite Health', '800A9A7C 00A0'),
        'SLUS-00402.cht': duckStationFile('Tekken 3 (USA) {SLUS-00402}', 'P1 Infinite Health', '800A9A7C 00A0'),
        '40 Winks (USA, Europe) (Game Buster).cht': retroArchFile('Infinite Lives', '800C1234 0009'),
        // The disc catalogue names no American disc of this game: its serial cannot decide.
        'SLPS-01770.cht': duckStationFile('Tales of Phantasia (Japan) {SLPS-01770}', 'Max Gald', '800A0000 FFFF'),
        'Tales of Phantasia (USA) (GameShark).cht': retroArchFile('Max Gald', '800B0000 FFFF'),
      };
      Object.entries(files).forEach(([name, text]) => fs.writeFileSync(path.join(work, name), text));
      const names = Object.keys(files);

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await page.click('input[name="build-console"][value="0"]');
      await chooseSources(page, names.map((name) => path.join(work, name)));

      // The command line's titles and merges, row by row, and its messages.
      const listed = commandLine(work, ['list', '--console', 'playstation', ...names]);
      const games = listed.filter((row) => row.number !== undefined);
      assert.deepEqual((await gameRows(page)).map((row) => [row.title, row.sources]),
        games.map((game) => [game.title, game.sources.join('、')]));
      assert.deepEqual(await logEntries(page), listed.filter((row) => row.kind).map(entry));
      const note = listed.find((row) => row.kind === 'build-games-undecided');
      const pairs = undecidedPairs(note.other);
      assert.deepEqual(pairs, [['TALES OF PHANTASIA (J)', 'TALES OF PHANTASIA (U)']]);

      // A merged row names its files, in words and to the box's description; an undecided one names the other game.
      const rows = await gameRowNotes(page);
      assert.deepEqual(rows.map((row) => row.title),
        ['METAL GEAR SOLID (USA, V1.0)', 'METAL GEAR SOLID (I)', 'TEKKEN 3 (U)', '40 WINKS (U,E)',
          'TALES OF PHANTASIA (J)', 'TALES OF PHANTASIA (U)']);
      for (const [i, row] of rows.entries()) {
        const sources = games[i].sources;
        const others = pairs.flatMap(([a, b]) => (a === row.title ? [b] : b === row.title ? [a] : []));
        assert.deepEqual(row.files, sources.length > 1 ? sources : [], row.title);
        assert.equal(row.notes.some((text) => text.includes(`${sources.length}個のファイルを1本にまとめました`)),
          sources.length > 1, row.title);
        // An undecided row says why: the codes of the two share hardly an address.
        assert.equal(row.notes.some((text) => others.length > 0 && others.every((other) => text.includes(`「${other}」`)) &&
          text.includes('コードのアドレスがほとんど重なりません')), others.length > 0, row.title);
        sources.filter(() => sources.length > 1).forEach((file) => assert.ok(row.description.includes(file), row.title));
        others.forEach((other) => assert.ok(row.description.includes(`「${other}」`), row.title));
        assert.equal(row.description === '', sources.length === 1 && others.length === 0, row.title);
      }

      // Both of the pair ticked: the plan names them in the command line's build's words; one of them: nothing.
      const undecidedShown = () => page.$eval('#plan-undecided', (p) => (p.hidden ? '' : p.textContent));
      const built = commandLine(work, ['build', '-o', 'quvlist.bin', '--console', 'playstation', ...names]);
      assert.equal(await undecidedShown(), built.find((d) => d.kind === 'build-games-undecided').message);
      assert.deepEqual(await accessibilityViolations(page), []);
      await page.setViewport({ width: 390, height: 800 });
      assert.deepEqual(await accessibilityViolations(page), [], '390 px');
      await page.setViewport({ width: 900, height: 800 });

      // Built whole: the command line's messages, in its order.
      await build(page);
      assert.deepEqual(await logEntries(page), built.map(entry));

      // Without the American Tales: no pair to choose among, and the build says none.
      await chooseBuild(page, { games: [1, 2, 3, 4, 5], form: '.bin', name: 'quvlist', split: false });
      await page.waitForFunction(() => document.getElementById('plan-undecided').hidden);
      await build(page);
      const entries = await logEntries(page);
      assert.equal(entries.some((text) => text.includes('決められない')), false, entries.join('\n'));
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('a cheat file and a list build into the command line\'s list, with the games chosen, and in parts', async (t) => {
      const work = temporaryFolder(t);
      const out = path.join(work, 'out');
      fs.mkdirSync(out);
      fs.copyFileSync(path.join(here, '..', 'data', 'example-ps.txt'), path.join(work, 'mine.txt'));
      fs.copyFileSync(path.join(here, '..', 'data', 'cheats', 'SLUS-99999.cht'), path.join(work, 'SLUS-99999.cht'));
      writeBigList(path.join(work, 'big.txt'), 24);
      const source = (name) => path.join(work, name);

      const browser = await launch(t, browserName);
      const page = await openPage(browser);

      // A cheat file alone tells no console: the page says to choose one, and reads it once one is chosen.
      await chooseSources(page, [source('SLUS-99999.cht')]);
      assert.equal(await page.$eval('#build-games', (games) => games.hidden), true);
      assert.deepEqual(await logEntries(page),
        ['SLUS-99999.cht: エラー ゲーム機を判別できません。対象ゲーム機で PlayStation または Saturn を選んでください。 説明']);
      await clickAndList(page, 'input[name="build-console"][value="0"]');
      assert.deepEqual((await gameRows(page)).map((row) => row.title), ['SLUS-99999']);

      // A list and the cheat file: the table and the log are the command line's list.
      await chooseSources(page, [source('mine.txt'), source('SLUS-99999.cht')]);
      const listed = commandLine(work, ['list', '--console', 'playstation', 'mine.txt', 'SLUS-99999.cht']);
      const games = listed.filter((row) => row.number !== undefined);
      assert.deepEqual(await gameRows(page), games.map((game) => ({
        chosen: true, title: game.title, bytes: game.bytes, sources: game.sources.join('、'),
      })));
      assert.deepEqual(await logEntries(page), listed.filter((row) => row.kind).map(entry));
      const total = listed.find((row) => row.games !== undefined);
      assert.deepEqual(await meterBytes(page), { bytes: total.bytes, text: `${total.bytes} / 32,768 Byte` });

      // Only the second game: the meter, then the list the command line builds of it.
      await page.$eval('#game-0', (box) => box.scrollIntoView({ block: 'center' }));
      await page.click('#game-0');
      execFileSync(cliPath, ['build', '-o', path.join(out, 'second.bin'), '--console', 'playstation', '--game', '2',
        'mine.txt', 'SLUS-99999.cht'], { cwd: work, stdio: 'ignore' });
      const second = fs.readFileSync(path.join(out, 'second.bin'));
      await page.waitForFunction((bytes) => document.getElementById('meter-text').dataset.bytes === String(bytes), {},
        second.length);
      await build(page);
      assert.deepEqual(await saveLinks(page), ['quvlist.bin']);
      assert.deepEqual(await download(page, 'quvlist.bin'), second);
      // As a text list, headed by its name and the first source's time, as the command line writes it.
      await page.click('input[name="build-form"][value=".txt"]');
      await build(page);
      execFileSync(cliPath, ['build', '-o', path.join(out, 'quvlist.txt'), '--console', 'playstation', '--game', '2',
        'mine.txt', 'SLUS-99999.cht'], { cwd: work, stdio: 'ignore' });
      assert.deepEqual(await saveLinks(page), ['quvlist.txt']);
      assert.deepEqual((await download(page, 'quvlist.txt')).toString('latin1'),
        fs.readFileSync(path.join(out, 'quvlist.txt')).toString('latin1'));
      await page.click('input[name="build-form"][value=".bin"]');

      // Over the limit: refused with the command line's words, then built in parts equal to its parts.
      await chooseSources(page, [source('big.txt'), source('mine.txt')]);
      const overBytes = (await meterBytes(page)).bytes;
      assert.ok(overBytes > 32768, String(overBytes));
      assert.match((await meterBytes(page)).text, /多すぎます/);
      await build(page);
      assert.deepEqual(await saveLinks(page), []);
      const refused = spawnSync(cliPath, ['build', '-o', 'quvlist.bin', '--json', 'big.txt', 'mine.txt'], { cwd: work });
      assert.equal(refused.status, 1);
      assert.deepEqual(await logEntries(page),
        refused.stdout.toString().trim().split('\n').map((line) => entry(JSON.parse(line))));
      assert.equal(fs.existsSync(path.join(work, 'quvlist.bin')), false);

      await page.click('#split');
      await build(page);
      execFileSync(cliPath, ['build', '-o', path.join(out, 'quvlist.bin'), '--split', 'big.txt', 'mine.txt'],
        { cwd: work, stdio: 'ignore' });
      const parts = fs.readdirSync(out).filter((name) => name.startsWith('quvlist-')).sort();
      assert.deepEqual(await saveLinks(page), parts);
      assert.ok(parts.length >= 2, parts.join(' '));
      for (const part of parts) {
        assert.deepEqual(await download(page, part), fs.readFileSync(path.join(out, part)), part);
      }
      assert.deepEqual(await accessibilityViolations(page), []);
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('the plan shown before building is what the build writes, as the command line builds it', async (t) => {
      const work = temporaryFolder(t);
      writeBigList(path.join(work, 'big.txt'), 24);
      writeBigList(path.join(work, 'huge.txt'), 1, { groups: 206, title: 'HUGE' });
      fs.copyFileSync(path.join(here, '..', 'data', 'example-ps.txt'), path.join(work, 'mine.txt'));
      const sources = ['big.txt', 'huge.txt', 'mine.txt'];
      // Games 1-24 are BIG 1-24, 25 is HUGE 1 (over the limit alone), 26 the example's.
      const allBut25 = Array.from({ length: 24 }, (_, i) => i + 1).concat([26]);
      const cases = [
        { label: 'the games ticked, in one list', games: [1, 2, 3, 26], form: '.bin', name: 'quvlist', split: false },
        { label: 'every game in parts, one over the limit even alone: nothing', games: 'all', form: '.bin',
          name: 'quvlist', split: true },
        { label: 'text lists in parts, under a name typed with its extension', games: allBut25, form: '.txt',
          name: 'Mine.TXT', split: true },
        { label: 'every game in one list, over the limit: nothing', games: 'all', form: '.bin', name: 'all',
          split: false },
        { label: 'every game in one text list, over the limit: written, with the warning', games: 'all', form: '.txt',
          name: 'all', split: false },
      ];

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await chooseSources(page, sources.map((name) => path.join(work, name)));
      for (const c of cases) {
        await chooseBuild(page, c);
        const plan = await planShown(page);

        // The command line's build of the same games, run where the sources are, and the files it wrote.
        const before = new Set(fs.readdirSync(work));
        const gameArgs = c.games === 'all' ? [] : c.games.flatMap((n) => ['--game', String(n)]);
        const output = c.name.replace(/\.txt$/i, '') + c.form;
        const run = spawnSync(cliPath, ['build', '-o', output, ...(c.split ? ['--split'] : []), ...gameArgs, '--json',
          ...sources], { cwd: work });
        const written = fs.readdirSync(work).filter((name) => !before.has(name))
          .sort((a, b) => a.localeCompare(b, 'en', { numeric: true }));
        const diagnostics = run.stdout.toString().trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));

        // Shown: each file it writes, with the games the file holds and the bytes of their list.
        assert.deepEqual(plan.parts, written.map((name) => {
          const listed = commandLine(work, ['list', name]);
          return {
            name,
            games: listed.filter((row) => row.number !== undefined).map((row) => row.title),
            bytes: listed.find((row) => row.games !== undefined).bytes,
          };
        }), c.label);
        if (c.form === '.bin') {
          assert.deepEqual(plan.parts.map((part) => part.bytes),
            written.map((name) => fs.statSync(path.join(work, name)).size), c.label);
        }
        // What it leaves out, it names; a list it cannot write, it says so.
        const tooLarge = diagnostics.filter((d) => d.kind === 'build-game-too-large').map((d) => d.subject);
        assert.equal(plan.note !== '', tooLarge.length > 0 || written.length === 0, c.label);
        tooLarge.forEach((title) => assert.ok(plan.note.includes(title), `${c.label}: ${plan.note}`));
        assert.deepEqual(await accessibilityViolations(page), [], c.label);

        // Built: those very files, byte for byte, and the command line's messages.
        await build(page);
        assert.deepEqual(await saveLinks(page), written, c.label);
        for (const name of written) {
          assert.deepEqual(await download(page, name), fs.readFileSync(path.join(work, name)), `${c.label}: ${name}`);
        }
        assert.deepEqual(await logEntries(page), diagnostics.map(entry), c.label);
        written.forEach((name) => fs.rmSync(path.join(work, name)));
      }
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });
  });
}
