// The page's list editor in real browsers: a list opened from a .txt and
// from a .bin, codes pasted from a page added as a game, a mistake named on its line while it is typed, the .txt and
// .bin it saves checked against the command line, and the editor reached
// and left by keyboard.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  accessibilityViolations, browsers, chooseFiles, cliPath, convert, download, launch, networkAndErrors, openPage,
  temporaryFolder,
} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const example = path.join(here, '..', 'data', 'example-ps.txt');

// A code page 932 file as text, by Python's own codec (the page's is the core's).
function decodeCp932(bytes) {
  return execFileSync('python3', ['-c', 'import sys; sys.stdout.write(sys.stdin.buffer.read().decode("cp932"))'],
    { input: bytes }).toString('utf8');
}

export async function editorText(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#edit-area .cm-line'), (line) => line.textContent).join('\n'));
}

// Waits for the editor's check of what it holds now, and gives its messages.
export async function editorMessages(page, previous) {
  await page.waitForFunction((before) => {
    const checked = document.getElementById('editor').dataset.checked;
    return checked !== undefined && checked !== before && document.querySelector('#edit-saves li');
  }, { timeout: 30000 }, previous).catch(async (e) => {
    throw new Error(`${e.message}; the editor says: ${await page.$eval('#edit-status', (s) => s.textContent)}`);
  });
  return page.$$eval('#edit-messages li', (items) => items.map((item) => item.textContent));
}

export async function checkedVersion(page) {
  return page.evaluate(() => document.getElementById('editor').dataset.checked);
}

// Opens `file` with the editor's own file input and gives the messages of its first check.
export async function openInEditor(page, file) {
  return openedBy(page, async () => (await page.$('#edit-file')).uploadFile(file));
}

// What `open` opens in the editor, once opened and checked: its messages.
async function openedBy(page, open) {
  const before = await page.evaluate(() => document.getElementById('editor').dataset.opened);
  await open();
  await page.waitForFunction((previous) => document.getElementById('editor').dataset.opened !== previous, {}, before);
  const opened = await page.evaluate(() => document.getElementById('editor').dataset.opened);
  await page.waitForFunction((version) => Number(document.getElementById('editor').dataset.checked) >= Number(version), {}, opened);
  return editorMessages(page, String(Number(opened) - 1));
}

// Puts the caret at the end of line `number` (1-based), as the arrow keys would.
async function caretToLineEnd(page, number) {
  await page.focus('#edit-area .cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Home');
  await page.keyboard.up('Control');
  for (let i = 1; i < number; i++) {
    await page.keyboard.press('ArrowDown');
  }
  await page.keyboard.press('End');
}

async function typed(page, text) {
  const before = await checkedVersion(page);
  await page.keyboard.type(text);
  return editorMessages(page, before);
}

for (const { name: browserName } of browsers) {
  describe(browserName, () => {
    test('a .txt and a .bin open as their text; a bad code is named as it is typed; the saves are the command line\'s', async (t) => {
      const work = temporaryFolder(t);
      const browser = await launch(t, browserName);
      const page = await openPage(browser);

      // A .bin shows what its conversion writes, header and all.
      fs.copyFileSync(example, path.join(work, 'game.txt'));
      execFileSync(cliPath, ['game.txt'], { cwd: work });
      fs.renameSync(path.join(work, 'game.bin'), path.join(work, 'other.bin'));
      assert.deepEqual(await openInEditor(page, path.join(work, 'other.bin')), []);
      execFileSync(cliPath, ['other.bin'], { cwd: work });
      assert.equal(await editorText(page), decodeCp932(fs.readFileSync(path.join(work, 'other.txt'))).replaceAll('\r\n', '\n'));

      assert.deepEqual(await openInEditor(page, path.join(work, 'game.txt')), []);
      assert.equal(await editorText(page), decodeCp932(fs.readFileSync(example)).replaceAll('\r\n', '\n'));
      assert.deepEqual(await page.$$eval('#edit-saves a[download]', (links) => links.map((a) => a.download)),
        ['game.txt', 'game.bin']);

      // A code line one digit short, typed after line 11: named without anything pressed but the keys.
      await caretToLineEnd(page, 11);
      const messages = await typed(page, '\n8009C3E 0064');
      assert.equal(messages.length, 1, messages.join('\n'));
      assert.match(messages[0], /^12行目 エラー .+ 説明$/);
      assert.match(await page.$eval('#edit-status', (s) => s.textContent), /12行目/);
      assert.equal(await page.$eval('#edit-status', (s) => s.getAttribute('aria-live')), 'polite');
      assert.equal(await page.$$eval('#edit-area .cm-gutterElement .cm-lint-marker-error', (m) => m.length), 1);
      assert.deepEqual(await page.$$eval('#edit-saves a[download]', (links) => links.map((a) => a.download)), ['game.txt']);
      assert.match(await page.$eval('#edit-saves', (s) => s.textContent), /エラーがあるため \.bin は保存できません/);

      // Mended: the digit put in, the list saves as both.
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      assert.deepEqual(await typed(page, '2'), []);
      const text = await editorText(page);
      assert.match(text, /\n8009C3E2 0064\n/);
      const txt = await download(page, 'game.txt');
      const bin = await download(page, 'game.bin');
      assert.equal(decodeCp932(txt), text.replaceAll('\n', '\r\n'));
      assert.doesNotMatch(txt.toString('latin1'), /[^\r]\n/);
      fs.mkdirSync(path.join(work, 'saved'));
      fs.writeFileSync(path.join(work, 'saved', 'game.txt'), txt);
      execFileSync(cliPath, ['game.txt'], { cwd: path.join(work, 'saved') });
      assert.ok(bin.equals(fs.readFileSync(path.join(work, 'saved', 'game.bin'))), 'the saved .bin is the command line\'s');
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('a converted list opens in the editor from its row, read as the console it was converted as', async (t) => {
      const work = temporaryFolder(t);
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      const list = path.join(work, 'MYLIST.TXT');
      fs.writeFileSync(list, '"GAME"\r\n"HP"\r\n8009C3E0 03E7\r\n8009C3E 03E7\r\n.end\r\n');
      await chooseFiles(page, [list]);
      await convert(page, { console: 0 });
      const messages = await openedBy(page, () => page.click('#file-rows button.edit-open'));
      assert.deepEqual(messages.map((m) => m.slice(0, 7)), ['4行目 エラー']);
      assert.equal(await editorText(page), '"GAME"\n"HP"\n8009C3E0 03E7\n8009C3E 03E7\n.end\n');
    });

    test('a built device list opens in the editor from its save, and saves again as the same .bin', async (t) => {
      const work = temporaryFolder(t);
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      fs.copyFileSync(example, path.join(work, 'game.txt'));
      const listed = await page.evaluate(() => document.body.dataset.listed || '');
      await (await page.$('#build-files')).uploadFile(path.join(work, 'game.txt'));
      await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, listed);
      await page.waitForSelector('#build:not([disabled])');
      await page.click('#build');
      await page.waitForSelector('#build-saves button.edit-open');
      const built = await download(page, 'quvlist.bin');
      assert.deepEqual(await openedBy(page, () => page.click('#build-saves button.edit-open')), []);
      assert.match(await editorText(page), /^#--- Playstation quvlist\.bin .*\n#\n#-+\n"TEST"\n\n"Master Code"\nD001A2B4 00FF\n/);
      assert.ok(built.equals(await download(page, 'quvlist.bin', '#edit-saves')), 'the .bin the editor saves is the one built');
    });

    test('a cheat file opens, for the console chosen, as the command line\'s import writes it', async (t) => {
      const work = temporaryFolder(t);
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      const cheats = path.join(work, 'SLUS-99999.cht');
      fs.copyFileSync(path.join(here, '..', 'data', 'cheats', 'SLUS-99999.cht'), cheats);
      await page.$eval('#edit-file', (input) => input.scrollIntoView());
      const before = await checkedVersion(page);
      await (await page.$('#edit-file')).uploadFile(cheats);
      await page.waitForFunction(() => /コンソール|対象ゲーム機/.test(document.getElementById('edit-status').textContent + document.getElementById('edit-messages').textContent));
      assert.equal(await checkedVersion(page), before, 'nothing is opened without a console');
      await page.click('input[name="edit-console"][value="0"]');
      await openInEditor(page, cheats);
      execFileSync(cliPath, ['import', '--console', 'ps', 'SLUS-99999.cht'], { cwd: work });
      assert.equal(await editorText(page), decodeCp932(fs.readFileSync(path.join(work, 'SLUS-99999.txt'))).replaceAll('\r\n', '\n'));
    });

    test('codes pasted from a page join the list as a game, as the command line imports a listing; an ePSXe .txt opens imported', async (t) => {
      const work = temporaryFolder(t);
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      const cheats = path.join(here, '..', 'data', 'cheats');
      const listing = fs.readFileSync(path.join(cheats, 'Pocket Quest listing.txt'), 'utf8');
      fs.copyFileSync(path.join(cheats, 'Pocket Quest listing.txt'), path.join(work, 'pasted.txt'));
      execFileSync(cliPath, ['import', '--console', 'ps', '--format', 'listing', '--title', 'Pocket Quest', '-o', 'pq.txt', 'pasted.txt'],
        { cwd: work, stdio: 'ignore' });
      const list = decodeCp932(fs.readFileSync(path.join(work, 'pq.txt'))).replaceAll('\r\n', '\n');
      const games = list.replace(/^(#.*\n)+/, '');
      const note = () => page.$eval('#edit-paste-note', (n) => n.textContent);
      const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.name);
      await page.click('#edit-paste summary');

      // Nothing is added without a title, or, in an empty editor, without a console: the note says
      // what is missing and the focus goes where it is given.
      await page.click('#edit-paste-add');
      assert.deepEqual([await note(), await focused()], ['ゲームのタイトルを入力してください。', 'edit-paste-title']);
      await page.type('#edit-paste-title', 'Pocket Quest');
      await page.$eval('#edit-paste-text', (area, text) => { area.value = text; }, listing);
      await page.click('#edit-paste-add');
      assert.deepEqual([await note(), await focused()],
        ['貼り付けたコードを加えるには、対象ゲーム機で PlayStation か Saturn を選んでください。', 'edit-console']);

      // Into the empty editor: the whole list, named after the title.
      await page.click('input[name="edit-console"][value="0"]');
      let before = await checkedVersion(page);
      await page.click('#edit-paste-add');
      assert.deepEqual(await editorMessages(page, before), []);
      // The header line names the list written and its time, which differ between the two.
      const withoutTime = (text) => text.replace(/^#---.*\n/, '');
      assert.equal(withoutTime(await editorText(page)), withoutTime(list));
      assert.deepEqual(await page.$$eval('#edit-saves a[download]', (links) => links.map((a) => a.download)),
        ['Pocket Quest.txt', 'Pocket Quest.bin']);

      // After a list's games, read as the console the list is read as ("自動"): nothing written is replaced.
      fs.copyFileSync(example, path.join(work, 'game.txt'));
      await page.click('input[name="edit-console"][value="-1"]');
      await openInEditor(page, path.join(work, 'game.txt'));
      const opened = await editorText(page);
      await page.type('#edit-paste-title', 'Pocket Quest');
      await page.$eval('#edit-paste-text', (area, text) => { area.value = text; }, listing);
      before = await checkedVersion(page);
      await page.click('#edit-paste-add');
      assert.deepEqual(await editorMessages(page, before), []);
      assert.equal(await editorText(page), opened.replace(/\n*$/, '\n\n') + games);
      // The lines it skipped are told beside the editor, under the paste's title.
      assert.deepEqual(await page.$$eval('#edit-log-list li[data-kind="cheat-line-skipped"]', (items) => items.length), 3);
      assert.equal(await page.$eval('#edit-import-messages', (part) => part.hidden), false);
      assert.deepEqual(await page.$$eval('#edit-paste-title, #edit-paste-text', (fields) => fields.map((f) => f.value)), ['', '']);
      assert.deepEqual(await accessibilityViolations(page), []);

      // ePSXe names its cheat files .txt: such a file opens as its import, not as a list full of errors.
      fs.copyFileSync(path.join(cheats, 'SLUS_900.01.txt'), path.join(work, 'SLUS_900.01.txt'));
      await page.click('input[name="edit-console"][value="0"]');
      await openInEditor(page, path.join(work, 'SLUS_900.01.txt'));
      execFileSync(cliPath, ['import', '--console', 'ps', 'SLUS_900.01.txt'], { cwd: work, stdio: 'ignore' });
      const imported = decodeCp932(fs.readFileSync(path.join(work, 'SLUS_900.01.quv.txt'))).replaceAll('\r\n', '\n');
      assert.equal(withoutTime(await editorText(page)), withoutTime(imported));
    });

    test('characters the device cannot show, or the list cannot hold, are marked where they stand', async (t) => {
      const work = temporaryFolder(t);
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      fs.copyFileSync(example, path.join(work, 'game.txt'));
      await openInEditor(page, path.join(work, 'game.txt'));
      await caretToLineEnd(page, 9);
      await page.keyboard.press('ArrowLeft');
      const messages = await typed(page, '♪');
      assert.deepEqual(messages.map((m) => m.slice(0, 8)), ['9行目 警告 Q']);
      assert.deepEqual(await page.$$eval('#edit-area .cm-lintRange-warning', (r) => r.map((e) => e.textContent)), ['♪']);
      // An emoji has no code in code page 932: the list would lose it, so nothing is saved.
      const more = await typed(page, '\u{1F600}');
      assert.ok(more.some((m) => /^9行目 エラー 「\u{1F600}」はシフトJIS/u.test(m)), more.join('\n'));
      assert.deepEqual(await page.$$eval('#edit-area .cm-lintRange-error', (r) => r.map((e) => e.textContent)), ['\u{1F600}']);
      assert.deepEqual(await page.$$eval('#edit-saves a[download]', (links) => links.length), 0);
      assert.match(await page.$eval('#edit-saves', (s) => s.textContent), /シフトJISにない文字があるため保存できません/);
    });

    test('Tab reaches the editor, Escape then Tab leaves it, and axe finds nothing', async (t) => {
      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await page.click('input[name="edit-console"][value="1"]');
      const before = await checkedVersion(page);
      await page.click('#edit-new');
      await editorMessages(page, before);
      // The control before the editor: the (closed) paste panel's summary.
      await page.focus('#edit-paste summary');
      await page.keyboard.press('Tab');
      assert.deepEqual(await page.evaluate(() => [document.activeElement.className.includes('cm-content'),
        document.activeElement.getAttribute('aria-label')]), [true, 'リストの編集']);
      await page.keyboard.press('Escape');
      await page.keyboard.press('Tab');
      // On to what follows it in the section: the messages' links.
      assert.deepEqual(await page.evaluate(() => [document.activeElement.closest('#edit-area') === null,
        document.activeElement.closest('#edit-messages') !== null]), [true, true]);
      assert.deepEqual(await accessibilityViolations(page), []);
    });
  });
}
