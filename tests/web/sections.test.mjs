// The page as a whole, in both browsers: each section with its own
// messages beside it, a cheat file chosen for conversion moved to the
// builder, a page reloaded that shows only what it holds, one word for each
// thing, and a guide that speaks of the page alone.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  accessibilityViolations, browsers, chooseFiles, convert, launch, logEntries, networkAndErrors, openPage, results,
  temporaryFolder,
} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function writeLines(file, lines) {
  fs.writeFileSync(file, Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1'));
}

// axe-core at the usual width and at a phone's, back at the usual one after.
async function accessibleAtBothWidths(page, label) {
  assert.deepEqual(await accessibilityViolations(page), [], `${label}, 900 px`);
  await page.setViewport({ width: 390, height: 800 });
  assert.deepEqual(await accessibilityViolations(page), [], `${label}, 390 px`);
  await page.setViewport({ width: 900, height: 800 });
}

// The entries of one section's log.
async function sectionEntries(page, log) {
  return page.$$eval(`${log} li .message`, (items) => items.map((item) => item.textContent));
}

// What another front end has and the page has not: its options, its programs, its exit status, its window.
const OtherFrontEnds = /(^|[^-\w])--[a-z]|quvconv-cli|iconv|終了ステータス|終了コード|ウィンドウ|コマンドライン/m;

for (const { name: browserName } of browsers) {
  describe(browserName, () => {
    test('each section shows its own messages, each row links to its own, and a cheat file chosen to convert moves to the builder', async (t) => {
      const work = temporaryFolder(t);
      const refused = path.join(work, 'refused.txt');
      writeLines(refused, ['#--- Playstation MINE ---', '"GAME"', '"HP"', '8009C3E 03E7', '.end']);
      const good = path.join(work, 'good.txt');
      fs.copyFileSync(path.join(here, '..', 'data', 'example-ps.txt'), good);
      const cheats = path.join(work, 'SLUS-99999.cht');
      fs.copyFileSync(path.join(here, '..', 'data', 'cheats', 'SLUS-99999.cht'), cheats);

      const browser = await launch(t, browserName);
      const page = await openPage(browser);

      // The first lines tell the three jobs apart and lead to each.
      assert.deepEqual(await page.$$eval('header .jobs a', (links) => links.map((link) => link.getAttribute('href'))),
        ['#sources-heading', '#builder-heading', '#editor-heading']);

      await chooseFiles(page, [refused, cheats, good]);
      assert.match((await results(page))[1], /チートファイルは変換できません。「本体に入れるリストを作る」で使います。/);
      await accessibleAtBothWidths(page, 'a cheat file chosen to convert');
      await convert(page);

      // The converter's messages sit under its rows; the refused row links to its own, the others have none.
      assert.deepEqual(await sectionEntries(page, '#convert-messages'), [
        'refused.txt 4行目: エラー 8文字目に空白があります。アドレスの8桁と値の4桁は、それぞれ間を空けずに書いてください。 説明',
        'refused.txt: エラー 変換を中止しました。',
      ]);
      assert.equal(await page.$eval('#build-messages', (part) => part.hidden), true);
      assert.deepEqual(await results(page), [
        '変換していません（PlayStation）メッセージ（エラー 2件）',
        'チートファイルは変換できません。「本体に入れるリストを作る」で使います。「本体に入れるリストを作る」で読み込む',
        '変換しました（PlayStation）保存（good.bin）',
      ]);
      await page.click('#file-rows tr:first-child a.messages-link');
      assert.deepEqual(await page.evaluate(() => [document.activeElement.closest('#convert-messages') !== null,
        document.activeElement.textContent.startsWith('refused.txt 4行目')]), [true, true]);
      await accessibleAtBothWidths(page, 'converted, one refused');

      // Moved: the builder reads it (it alone names no console), the converter keeps the rest.
      const before = await page.evaluate(() => document.body.dataset.listed || '');
      await page.click('#file-rows tr:nth-child(2) button.move');
      await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, before);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'builder-heading');
      assert.deepEqual((await results(page)).length, 2);
      assert.deepEqual(await sectionEntries(page, '#build-messages'),
        ['SLUS-99999.cht: エラー ゲーム機を判別できません。対象ゲーム機で PlayStation または Saturn を選んでください。 説明']);
      assert.equal((await sectionEntries(page, '#convert-messages')).length, 2);
      const listed = await page.evaluate(() => document.body.dataset.listed);
      await page.click('input[name="build-console"][value="0"]');
      await page.waitForFunction((previous) => document.body.dataset.listed !== previous, {}, listed);
      assert.deepEqual(await page.$$eval('#game-table tbody th', (titles) => titles.map((title) => title.textContent)),
        ['SLUS-99999']);
      await accessibleAtBothWidths(page, 'a cheat file moved to the builder');

      // One word for each thing: the console as its messages write it, code names, Byte.
      const words = await page.evaluate(() => {
        const copy = document.querySelector('main').cloneNode(true);
        copy.querySelectorAll('#guide, .log').forEach((part) => part.remove());
        return copy.textContent;
      });
      assert.doesNotMatch(words, /Playstation|グループ|バイト|KB|kByte/);
      assert.deepEqual(await page.$$eval('fieldset label', (labels) => labels.map((label) => label.textContent.trim())
        .filter((text) => /Play/i.test(text))), ['PlayStation', 'PlayStation', 'PlayStation']);
      // The guide speaks of the page alone.
      assert.doesNotMatch(await page.$eval('#guide', (guide) => guide.textContent), OtherFrontEnds);
      assert.deepEqual(await networkAndErrors(page), { foreign: [], violations: [], problems: [] });
    });

    test('a page reloaded shows only what it holds', async (t) => {
      const work = temporaryFolder(t);
      const good = path.join(work, 'good.txt');
      fs.copyFileSync(path.join(here, '..', 'data', 'example-ps.txt'), good);

      const browser = await launch(t, browserName);
      const page = await openPage(browser);
      await chooseFiles(page, [good]);
      await page.click('#check-only');
      await page.click('input[name="console"][value="1"]');
      const before = await page.evaluate(() => document.body.dataset.listed || '');
      const input = await page.$('#build-files');
      await input.uploadFile(good);
      await page.waitForFunction((previous) => (document.body.dataset.listed || '') !== previous, {}, before);
      await page.click('#split');
      await page.click('input[name="build-form"][value=".txt"]');
      await page.$eval('#build-name', (field) => { field.value = 'mine'; });

      await page.reload();
      await page.waitForSelector('body[data-state="ready"]');
      assert.deepEqual(await page.evaluate(() => ({
        files: document.getElementById('files').files.length,
        checkOnly: document.getElementById('check-only').checked,
        console: document.querySelector('input[name="console"]:checked').value,
        start: document.getElementById('start').disabled,
        rows: document.querySelectorAll('#file-rows tr').length,
        results: document.getElementById('results').hidden,
        buildFiles: document.getElementById('build-files').files.length,
        split: document.getElementById('split').checked,
        form: document.querySelector('input[name="build-form"]:checked').value,
        extension: document.getElementById('build-extension').textContent,
        name: document.getElementById('build-name').value,
        games: document.getElementById('build-games').hidden,
      })), {
        files: 0, checkOnly: false, console: '-1', start: true, rows: 0, results: true, buildFiles: 0, split: false,
        form: '.bin', extension: '.bin', name: 'quvlist', games: true,
      });
      assert.deepEqual(await logEntries(page), []);
      await accessibleAtBothWidths(page, 'reloaded');
    });
  });
}
