// quvconv.html in a real browser: the same bytes as the command-line
// program, the same messages, and nothing sent anywhere.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  chooseFiles, cliPath, convert, download, downloadLinks, launch, logEntries, networkAndErrors, openPage,
  temporaryFolder,
} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const examples = {
  ps: path.join(here, '..', 'data', 'example-ps.txt'),
  ss: path.join(here, 'example-ss.txt'),
};

function assertNothingLeft(report) {
  assert.deepEqual(report, { foreign: [], violations: [], problems: [] });
}

// The log entries the page should show for `file`: the command line's
// diagnostics, each after the file's name and its line or offset.
function commandLineEntries(file, args) {
  let output;
  try {
    output = execFileSync(cliPath, [...args, '--json', path.basename(file)], { cwd: path.dirname(file) });
  } catch (failed) {
    output = failed.stdout;
  }
  return output.toString().trim().split('\n').map((line) => JSON.parse(line)).map((d) => {
    const where = d.line ? ` ${d.line}行目` : d.offset !== undefined ? ` オフセット ${d.offset}` : '';
    return `${d.file}${where}: ${d.message.replaceAll('\n', '')} 説明`;
  });
}

function writeLines(file, lines) {
  fs.writeFileSync(file, Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1'));
}

test('the worked examples of both consoles, both ways and all at once, give the command line\'s bytes', async (t) => {
  const work = temporaryFolder(t);
  const txt = path.join(work, 'txt');
  const bin = path.join(work, 'bin');
  const downloads = path.join(work, 'downloads');
  [txt, bin, downloads].forEach((folder) => fs.mkdirSync(folder));
  // The command line converts each source beside itself; the page reads the very same sources.
  const cases = [];
  for (const [console, example] of Object.entries(examples)) {
    const text = path.join(txt, `${console}.txt`);
    fs.copyFileSync(example, text);
    execFileSync(cliPath, [text]);
    const binary = path.join(bin, `${console}.bin`);
    fs.copyFileSync(path.join(txt, `${console}.bin`), binary);
    // The text written from a binary list names the binary's time.
    fs.utimesSync(binary, new Date('2024-02-29T23:58:07'), new Date('2024-02-29T23:58:07'));
    execFileSync(cliPath, [binary]);
    cases.push({ source: text, output: `${console}.bin`, expected: fs.readFileSync(path.join(txt, `${console}.bin`)) });
    cases.push({ source: binary, output: `${console}.txt`, expected: fs.readFileSync(path.join(bin, `${console}.txt`)) });
  }

  const browser = await launch(t);
  const page = await openPage(browser, downloads);
  await chooseFiles(page, cases.map((c) => c.source));
  assert.deepEqual(
    await page.$$eval('#file-rows tr', (rows) => rows.map((row) => row.cells[1].textContent)),
    ['.TXT→.BIN', '.BIN→.TXT', '.TXT→.BIN', '.BIN→.TXT']);
  await convert(page);

  assert.deepEqual(await logEntries(page), []);
  assert.deepEqual((await downloadLinks(page)).sort(), cases.map((c) => c.output).sort());
  for (const c of cases) {
    assert.deepEqual(await download(page, downloads, c.output), c.expected, c.output);
  }
  assertNothingLeft(await networkAndErrors(page));
});

test('a refused list names its line and offers nothing; the other files convert', async (t) => {
  const work = temporaryFolder(t);
  const refused = path.join(work, 'refused.txt');
  writeLines(refused, ['"GAME"', '"HP"', '8009C3E0 03E7', '8009C3E 03E7', '.end']);
  const empty = path.join(work, 'empty.txt');
  fs.writeFileSync(empty, '');
  const notes = path.join(work, 'notes.doc');
  fs.writeFileSync(notes, 'not a list');
  const good = path.join(work, 'good.txt');
  fs.copyFileSync(examples.ps, good);

  const browser = await launch(t);
  const page = await openPage(browser);
  await chooseFiles(page, [refused, empty, notes, good]);
  await convert(page, { console: 0 });

  assert.deepEqual(await logEntries(page), [
    'refused.txt 4行目: コードの書式が正しくありません。 説明',
    'empty.txt: 変換元ファイルが空です。 説明',
    'notes.doc: 変換元ファイルの拡張子が正しくありません。 説明',
    'refused.txt: 変換を中止しました。',
  ]);
  assert.deepEqual(await downloadLinks(page), ['good.bin']);
  // The entry's link leads to the guide's entry for its kind, inside the page.
  await page.click('[role="log"] li a[href="#kind-bad-code-line"]');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'kind-bad-code-line');
  assert.equal(await page.$eval('#guide', (guide) => guide.open), true);
  assertNothingLeft(await networkAndErrors(page));
});

test('check mode lists every fault of a list and writes nothing', async (t) => {
  const work = temporaryFolder(t);
  const faults = path.join(work, 'faults.txt');
  writeLines(faults, [
    '"GAME"', '"HP"', '8009C3E0 03E7', 'XYZ', '"EMPTY"', '"NAME', '8009C3E0 0001', '.end',
    '""', '"HP"', '8009C3E0 03E7', '.end',
  ]);
  const downloads = path.join(work, 'downloads');

  const browser = await launch(t);
  const page = await openPage(browser, downloads);
  await chooseFiles(page, [faults]);
  await convert(page, { check: true, console: 0 });

  const entries = await logEntries(page);
  assert.deepEqual(entries, commandLineEntries(faults, ['--check', '--console', 'ps']));
  assert.deepEqual(entries.map((entry) => entry.match(/^faults\.txt (\d+)行目/)?.[1]).filter(Boolean),
    ['4', '5', '6', '9']);
  assert.deepEqual(await downloadLinks(page), []);
  assert.deepEqual(fs.readdirSync(work).sort(), ['faults.txt']);
  assertNothingLeft(await networkAndErrors(page));
});

test('a list with a fault on every line shows its first thousand and counts the rest', async (t) => {
  const work = temporaryFolder(t);
  const noise = path.join(work, 'noise.txt');
  writeLines(noise, ['"GAME"', '"HP"', ...Array(1005).fill('XYZ'), '.end']);

  const browser = await launch(t);
  const page = await openPage(browser);
  await chooseFiles(page, [noise]);
  await convert(page, { check: true, console: 0 });

  const entries = await logEntries(page);
  assert.equal(entries.filter((entry) => entry.startsWith('noise.txt 3行目: ')).length, 1);
  assert.equal(entries.filter((entry) => /^noise\.txt \d+行目: /.test(entry)).length, 1000);
  assert.ok(entries.includes('noise.txt: 1本のゲームを読み込みました。 説明'), entries.slice(-2).join('\n'));
  assert.ok(entries.includes('noise.txt: ほかに5件のメッセージがあります（行についてのメッセージは最初の1000件だけを表示しています）。'),
    entries.slice(-2).join('\n'));
  assertNothingLeft(await networkAndErrors(page));
});
