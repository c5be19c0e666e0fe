// Measures the page's device-list builder against the command-line program
// on the same files, in one run on this machine: the time from choosing 200
// generated cheat files to the table of their games put in the page, and to
// it drawn on the screen after its style and layout (as the page itself
// times them, reading the files included), against a whole `quvconv-cli
// list` process over the same files; best of RUNS each, in Chromium and
// Firefox ESR.
//   node measure-build.mjs PAGE CLI GENCHEATS [RUNS]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, cli, gencheats, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-measure-build-'));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-browsers-'));
const cheats = path.join(work, 'cheats');
fs.mkdirSync(cheats);
execFileSync(gencheats, ['200', '1', cheats]);
const files = fs.readdirSync(cheats).filter((name) => name.endsWith('.cht')).sort().map((name) => path.join(cheats, name));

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

const pageBest = {};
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
    await page.waitForFunction(() => document.body.dataset.listed, { timeout: 120000 });
    pageBest[name] = Math.min(pageBest[name], Number(await page.evaluate(() => document.body.dataset.listedMs)));
    await page.waitForFunction(() => document.body.dataset.shownMs, { timeout: 120000 });
    shownBest[name] = Math.min(shownBest[name], Number(await page.evaluate(() => document.body.dataset.shownMs)));
    games = await page.$$eval('#game-rows tr', (rows) => rows.length);
    await page.close();
  }
  await browser.close();
}
fs.rmSync(work, { recursive: true, force: true });
fs.rmSync(profile, { recursive: true, force: true });
console.log(`200 cheat files (${games} games in the table), best of ${runs}:`);
for (const [name, best] of Object.entries(pageBest)) {
  console.log(`${name}: chosen -> table ${best} ms, -> drawn ${shownBest[name]} ms; ` +
    `quvconv-cli list ${cliBest.toFixed(0)} ms; ratio ${(best / cliBest).toFixed(2)}, drawn ${(shownBest[name] / cliBest).toFixed(2)}`);
}
