// Measures the page's device-list builder against the command-line program
// on the same files, in one run on this machine: the time from choosing 200
// generated cheat files to the table of their games put in the page, and to
// it drawn on the screen after its style and layout (as the page itself
// times them, reading the files included), against a whole `quvconv-cli
// list` process over the same files; best of RUNS each, in Chromium and
// Firefox ESR. Beside them, the least a page can take to have the files'
// bytes at all: a bare page that reads the chosen files and hands their
// bytes to a worker as this page does (each file read on its own, the
// buffers handed over) and times it until the worker has them, without the
// core, the page's script or the table.
//   node measure-build.mjs PAGE CLI GENCHEATS [RUNS] [LIST]
// With LIST (a large text list, such as quvconv-genlist writes), that one
// file is measured instead of the generated cheat files.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, cli, gencheats, runsText, list] = process.argv.slice(2);
const runs = Number(runsText || 5);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-measure-build-'));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-browsers-'));
const cheats = path.join(work, 'cheats');
fs.mkdirSync(cheats);
if (!list) {
  execFileSync(gencheats, ['200', '1', cheats]);
}
const files = list ? [path.resolve(list)]
  : fs.readdirSync(cheats).filter((name) => name.endsWith('.cht')).sort().map((name) => path.join(cheats, name));

let cliBest = Infinity;
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  try {
    execFileSync(cli, ['list', '--console', 'ps', ...files], { stdio: 'ignore' });
  } catch {
    // Warnings about the generated cheats end in exit 1 all the same.
  }
  cliBest = Math.min(cliBest, Number(process.hrtime.bigint() - start) / 1e6);
}

// Each browser the page is tested in, as the tests launch it.
function launchOptions(name, profile) {
  return name === 'firefox'
    ? { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, userDataDir: profile }
    : {
      executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--disable-dev-shm-usage'],
    };
}

// The bare page: its time is in its title once the worker has the bytes.
const barePage = path.join(work, 'bare.html');
fs.writeFileSync(barePage, `<!doctype html><meta charset="utf-8"><title>-</title><input type="file" id="files" multiple>
<script>
var worker = new Worker(URL.createObjectURL(new Blob(['onmessage = function (e) { postMessage(e.data.length); };'])));
document.getElementById('files').addEventListener('change', function (event) {
  var chosenAt = performance.now();
  var files = Array.prototype.slice.call(event.target.files);
  worker.onmessage = function () { document.title = String(Math.round(performance.now() - chosenAt)); };
  Promise.all(files.map(function (file) { return file.arrayBuffer(); })).then(function (contents) {
    worker.postMessage(contents, contents);
  });
});
</script>`);

const pageBest = {};
const bareBest = {};
const shownBest = {};
let games = 0;
for (const name of ['chromium', 'firefox']) {
  const browserProfile = fs.mkdtempSync(path.join(profile, `${name}-`));
  const browser = await puppeteer.launch(launchOptions(name, browserProfile));
  pageBest[name] = Infinity;
  shownBest[name] = Infinity;
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(path.resolve(pagePath)).href);
    await page.waitForSelector('body[data-state="ready"]');
    await page.click('input[name="build-console"][value="0"]');
    const input = await page.$('#build-files');
    await input.uploadFile(...files);
    await page.waitForFunction(() => document.body.dataset.listed, { timeout: 300000 });
    pageBest[name] = Math.min(pageBest[name], Number(await page.evaluate(() => document.body.dataset.listedMs)));
    await page.waitForFunction(() => document.body.dataset.shownMs, { timeout: 120000 });
    shownBest[name] = Math.min(shownBest[name], Number(await page.evaluate(() => document.body.dataset.shownMs)));
    games = await page.$$eval('#game-table tbody tr', (rows) => rows.length);
    await page.close();
    const bare = await browser.newPage();
    await bare.goto(pathToFileURL(barePage).href);
    await (await bare.$('#files')).uploadFile(...files);
    await bare.waitForFunction(() => document.title !== '-', { timeout: 120000 });
    bareBest[name] = Math.min(bareBest[name] ?? Infinity, Number(await bare.title()));
    await bare.close();
  }
  await browser.close();
}
fs.rmSync(work, { recursive: true, force: true });
fs.rmSync(profile, { recursive: true, force: true });
console.log(`${list ? path.basename(list) : '200 cheat files'} (${games} games in the table), best of ${runs}:`);
for (const [name, best] of Object.entries(pageBest)) {
  console.log(`${name}: chosen -> table ${best} ms, -> drawn ${shownBest[name]} ms; ` +
    `the files alone to a bare worker ${bareBest[name]} ms; quvconv-cli list ${cliBest.toFixed(0)} ms; ` +
    `ratio ${(best / cliBest).toFixed(2)}, drawn ${(shownBest[name] / cliBest).toFixed(2)}, files alone ${(bareBest[name] / cliBest).toFixed(2)}`);
}
