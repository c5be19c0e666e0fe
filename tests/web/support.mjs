// Opens quvconv.html from disk in Debian's headless chromium and watches
// everything the page asks of the network, so that each test can say that
// nothing left the machine.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const pagePath = process.env.QUV_PAGE;
export const cliPath = process.env.QUV_CLI;
if (!pagePath || !cliPath) {
  throw new Error('QUV_PAGE (quvconv.html) and QUV_CLI (quvconv-cli) must name the files under test');
}
export const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

export function temporaryFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-page-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

export async function launch(t) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quvconv-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.QUV_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-dev-shm-usage',
    ],
  });
  t.after(async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return browser;
}

// A fresh page on quvconv.html that is ready to convert. `requests` gets
// every request the page or its worker makes, `problems` every refusal by
// the page's policy and every uncaught error.
export async function openPage(browser, downloads) {
  const page = await browser.newPage();
  const requests = [];
  const problems = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || /Content Security Policy|Refused/i.test(message.text())) {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on('workercreated', (worker) => {
    worker.on('console', (message) => problems.push(`worker console: ${message.text()}`));
  });
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  session.on('Network.requestWillBeSent', (event) => requests.push(event.request.url));
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.quvViolations = (window.quvViolations || []).concat(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  if (downloads) {
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    page.quvDownloads = new Map();
    session.on('Browser.downloadWillBegin', (event) => page.quvDownloads.set(event.guid, event.suggestedFilename));
    page.quvDone = new Set();
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') {
        page.quvDone.add(page.quvDownloads.get(event.guid));
      }
    });
  }
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-state="ready"]');
  page.quvRequests = requests;
  page.quvProblems = problems;
  return page;
}

// Nothing but the page itself was asked for, and the page's policy had nothing to refuse.
export async function networkAndErrors(page) {
  const violations = await page.evaluate(() => window.quvViolations || []);
  const foreign = page.quvRequests.filter((url) => url !== pageUrl && !url.startsWith('blob:'));
  return { foreign, violations, problems: page.quvProblems };
}

export async function chooseFiles(page, files) {
  const input = await page.$('input[type="file"]');
  await input.uploadFile(...files);
  await page.waitForFunction((count) => document.querySelectorAll('#file-rows tr').length === count, {}, files.length);
}

export async function convert(page, { check = false, console = null } = {}) {
  if (console !== null) {
    await page.click(`input[name="console"][value="${console}"]`);
  }
  const box = await page.$('#check-only');
  if ((await box.evaluate((b) => b.checked)) !== check) {
    await box.click();
  }
  await page.click('#start');
  await page.waitForSelector('body[data-state="done"]', { timeout: 120000 });
}

export async function logEntries(page) {
  return page.$$eval('[role="log"] li', (items) => items.map((item) => item.textContent));
}

export async function downloadLinks(page) {
  return page.$$eval('a[download]', (links) => links.map((link) => link.getAttribute('download')));
}

// Clicks the download link named `name` and gives the bytes the browser saved.
export async function download(page, folder, name) {
  await page.click(`a[download="${name}"]`);
  const deadline = Date.now() + 30000;
  while (!page.quvDone.has(name)) {
    if (Date.now() > deadline) {
      throw new Error(`${name} was not downloaded`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return fs.readFileSync(path.join(folder, name));
}
