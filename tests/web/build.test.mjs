// Building the device's list on the page, in both browsers: cheat files and
// lists read into the table of their games, the meter, and a build whose
// bytes are those the command line's build writes, whole or in parts.

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  accessibilityViolations, browsers, cliPath, download, launch, logEntries, networkAndErrors, openPage, temporaryFolder,
} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SeverityWords = { error: 'エラー', warning: '警告', note: '情報' };

// The command line's JSON lines, run in `folder` on files named as the page names them.
function commandLine(folder, args) {
  const run = spawnSync(cliPath, [...args, '--json'], { cwd: folder });
  return run.stdout.toString().trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

// The page's log entry of a command-line diagnostic.
function entry(d) {
  return `${d.file}: ${SeverityWords[d.severity]} ${d.subject ? `「${d.subject}」: ` : ''}${d.message.replaceAll('\n', '')} 説明`;
}

// A PlayStation list of `games` games of ten groups of 19 codes each: about 2 KB a game.
function writeBigList(file, games) {
  let text = '#--- Playstation BIG ---\r\n';
  for (let g = 0; g < games; g++) {
    text += `"BIG ${g + 1}"\r\n\r\n`;
    for (let group = 0; group < 10; group++) {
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
  return page.$$eval('#game-rows tr', (rows) => rows.map((row) => ({
    chosen: row.querySelector('input').checked,
    title: row.cells[1].textContent,
    bytes: Number(row.cells[4].textContent.replace(/[^0-9]/g, '')),
    sources: row.cells[5].textContent,
  })));
}

async function meterBytes(page) {
  return page.$eval('#meter-text', (text) => ({ bytes: Number(text.dataset.bytes), text: text.textContent }));
}

async function saveLinks(page) {
  return page.$$eval('#build-saves a[download]', (links) => links.map((link) => link.getAttribute('download')));
}

for (const { name: browserName } of browsers) {
  describe(browserName, () => {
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
        ['SLUS-99999.cht: エラー ゲーム機を判別できません。対象ゲーム機で Playstation または Saturn を選んでください。 説明']);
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
  });
}
