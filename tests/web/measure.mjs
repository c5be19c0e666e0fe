// Measures the page against the command-line program on the same lists, in
// one run on this machine: the page's size, the time from opening it to
// ready, and the time to convert a list of a 32 KB binary's worth of text,
// a ~10 MB list and a ~100 MB list both ways, in the page (from 変換開始 to
// the result, as the page itself times it) and as a whole quvconv-cli
// process (best of RUNS). Also the longest the page's own thread was busy
// at one time while converting, which is what a user would feel as a freeze.
//   node measure.mjs PAGE CLI GENLIST [RUNS]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, cli, genlist, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-measure-'));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-chromium-'));

function cliMs(file, rounds) {
  let best = Infinity;
  for (let i = 0; i < rounds; i++) {
    const start = process.hrtime.bigint();
    try {
      execFileSync(cli, [file], { stdio: 'ignore' });
    } catch {
      // A warning (the 32 KB limit) still writes the list.
    }
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return best;
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-dev-shm-usage'],
});

async function freshPage() {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.quvLongest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (document.body && document.body.dataset.state === 'running') {
          window.quvLongest = Math.max(window.quvLongest, entry.duration);
        }
      }
    }).observe({ type: 'longtask', buffered: false });
  });
  await page.goto(pathToFileURL(path.resolve(pagePath)).href);
  await page.waitForSelector('body[data-state="ready"]');
  return page;
}

async function pageMs(file, rounds) {
  let best = Infinity;
  let longest = 0;
  let ok = true;
  for (let i = 0; i < rounds; i++) {
    const page = await freshPage();
    const input = await page.$('input[type="file"]');
    await input.uploadFile(file);
    await page.waitForFunction(() => document.querySelectorAll('#file-rows tr').length === 1);
    await page.click('#start');
    await page.waitForSelector('body[data-state="done"]', { timeout: 600000 });
    best = Math.min(best, Number(await page.evaluate(() => document.body.dataset.elapsedMs)));
    longest = Math.max(longest, await page.evaluate(() => window.quvLongest));
    ok = ok && (await page.$$('a[download]')).length === 1;
    await page.close();
  }
  return { best, longest, ok };
}

const size = fs.statSync(pagePath).size;
const readies = [];
for (let i = 0; i < runs; i++) {
  const page = await freshPage();
  readies.push(Number(await page.evaluate(() => document.body.dataset.readyMs)));
  await page.close();
}
console.log(`page: ${size} bytes; opening to ready: best ${Math.min(...readies)} ms, median ${readies.sort((a, b) => a - b)[readies.length >> 1]} ms`);

for (const [label, bytes, rounds] of [['32 KB', 57000, runs], ['10 MB', 10485760, runs], ...(process.env.QUV_MEASURE_HUGE === '0' ? [] : [['100 MB', 104857600, 1]])]) {
  for (const machine of ['playstation', 'saturn']) {
    const text = path.join(work, `${machine}-${bytes}.txt`);
    execFileSync(genlist, [machine, String(bytes), '1', text]);
    try {
      execFileSync(cli, [text], { stdio: 'ignore' });
    } catch {
      // over 32 KB: written with a warning
    }
    const binary = text.replace(/\.txt$/, '.bin');
    const measured = [];
    for (const source of [text, binary]) {
      const cliTime = cliMs(source, rounds);
      const page = await pageMs(source, rounds);
      measured.push(`${path.extname(source)}: page ${page.best} ms (longest busy ${Math.round(page.longest)} ms${page.ok ? '' : ', NO OUTPUT'}), cli ${cliTime.toFixed(1)} ms, ${(page.best / cliTime).toFixed(2)} x`);
    }
    console.log(`${label} ${machine} (${fs.statSync(text).size} B text, ${fs.statSync(binary).size} B binary): ${measured.join('; ')}`);
  }
}

await browser.close();
fs.rmSync(work, { recursive: true, force: true });
fs.rmSync(profile, { recursive: true, force: true });
