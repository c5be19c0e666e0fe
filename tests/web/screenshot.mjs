// Takes the README's picture of the page: two lists converted, one of them
// refused, at the usual width or at a phone's (390).
//   node screenshot.mjs PAGE OUT.png [WIDTH]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, out, width = '900'] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-shot-'));
fs.copyFileSync(path.join(here, '..', 'data', 'example-ps.txt'), path.join(work, 'GAME.TXT'));
fs.writeFileSync(path.join(work, 'MYLIST.TXT'), '"GAME"\r\n"HP"\r\n8009C3E0 03E7\r\n8009C3E 03E7\r\n.end\r\n');
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, userDataDir: path.join(work, 'profile'),
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--lang=ja-JP'],
  defaultViewport: { width: Number(width), height: Number(width) < 600 ? 1100 : 760 },
});
const page = await browser.newPage();
await page.goto(pathToFileURL(path.resolve(pagePath)).href);
await page.waitForSelector('body[data-state="ready"]');
const input = await page.$('input[type="file"]');
await input.uploadFile(path.join(work, 'GAME.TXT'), path.join(work, 'MYLIST.TXT'));
await page.waitForFunction(() => document.querySelectorAll('#file-rows tr').length === 2);
await page.click('input[name="console"][value="0"]');
await page.click('#start');
await page.waitForSelector('body[data-state="done"]');
await page.screenshot({ path: out });
await browser.close();
fs.rmSync(work, { recursive: true, force: true });
