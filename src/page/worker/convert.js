// Converting and checking: the core runs on one file after another, reading
// each in slices and sending back its diagnostics, its progress and its
// output, so that the page stays responsive however long a list takes; then
// the outputs go into one .zip to save together.

import { zipSync } from 'fflate';

import { directionOf, job, outputNameOf, withString } from './core.js';

// The name of the zip that holds every output of a run.
var ZipName = 'quvconv.zip';

// A check's findings in the order of the lines they name, as the command
// line prints them: a group is found empty only when it closes.
function byLine(diagnostics) {
  var key = function (d) { return d.line > 0 ? d.line : Infinity; };
  return diagnostics
    .map(function (d, i) { return { d: d, i: i }; })
    .sort(function (a, b) { return key(a.d) - key(b.d) || a.i - b.i; })
    .map(function (x) { return x.d; });
}

export function startReading(file, index) {
  job.current = {
    file: file, index: index, reader: new FileReaderSync(), position: 0, slice: new Uint8Array(0), sliceAt: 0,
    done: 0, reportedAt: Date.now(), chunks: [], diagnostics: [], shownLines: 0, hidden: 0, lineTexts: {},
    unreadable: false,
  };
}

// The text of each line a message names, as the person wrote it: the core
// reads the list a second time up to the last of them, so that the first
// reading never has to keep lines it might be asked about. From the line
// where the list was found to be UTF-8 without its mark, its lines are
// shown as UTF-8, not as the code page 932 they were read as.
function addLineTexts(file, index, diagnostics) {
  var lines = diagnostics.map(function (d) { return d.line; }).filter(function (line) { return line > 0; });
  if (lines.length === 0 || directionOf(file.name) !== 0) {
    return;
  }
  lines = lines.filter(function (line, i) { return lines.indexOf(line) === i; }).sort(function (a, b) { return a - b; });
  var utf8 = diagnostics.filter(function (d) { return d.kind === 'utf8-without-mark' && d.line > 0; });
  var before = job.current;
  startReading(file, index);
  var texts = job.current.lineTexts;
  var pointer = _malloc(lines.length * 8);
  HEAPF64.set(lines, pointer >> 3);
  _QuvLineTexts(pointer, lines.length, utf8.length ? utf8[0].line : 0);
  _free(pointer);
  job.current = before;
  diagnostics.forEach(function (d) {
    if (d.line > 0 && Object.prototype.hasOwnProperty.call(texts, d.line)) {
      d.lineText = texts[d.line];
    }
  });
}

export function processFile(file, index, choice, check, withoutLineTexts) {
  startReading(file, index);
  // The core reads the file once, from the start; its first bytes tell the console.
  var modified = new Date(file.lastModified);
  var results = _malloc(16);
  var machine = withString(file.name, function (name) {
    return _QuvProcess(name, choice, check ? 1 : 0,
      modified.getFullYear(), modified.getMonth() + 1, modified.getDate(), modified.getDay(),
      modified.getHours(), modified.getMinutes(), modified.getSeconds(), results, results + 8);
  });
  var failed = HEAP32[results >> 2] !== 0;
  var games = HEAPF64[(results + 8) >> 3];
  _free(results);
  var current = job.current;
  var output = null;
  if (!check && !failed) {
    output = new Blob(current.chunks, { type: 'application/octet-stream' });
  }
  var diagnostics = check ? byLine(current.diagnostics) : current.diagnostics;
  if (!current.unreadable && !withoutLineTexts) {
    addLineTexts(file, index, diagnostics);
  }
  job.current = null;
  return {
    machine: machine, failed: failed, games: games, diagnostics: diagnostics, hidden: current.hidden, output: output,
    unreadable: current.unreadable, chunks: current.chunks,
  };
}

// The outputs of a run in one .zip, each under the name the page offers it
// by; two files of one name (from two folders) are told apart by a number.
function zipOutputs(outputs) {
  var entries = {};
  var now = new Date();
  outputs.forEach(function (o) {
    var name = o.name;
    var dot = name.lastIndexOf('.');
    for (var n = 2; Object.prototype.hasOwnProperty.call(entries, name); n++) {
      name = o.name.slice(0, dot) + ' (' + n + ')' + o.name.slice(dot);
    }
    var bytes = new Uint8Array(o.chunks.reduce(function (size, chunk) { return size + chunk.length; }, 0));
    var at = 0;
    o.chunks.forEach(function (chunk) {
      bytes.set(chunk, at);
      at += chunk.length;
    });
    entries[name] = [bytes, { mtime: now }];
  });
  return new Blob([zipSync(entries)], { type: 'application/zip' });
}

// What each file chosen would become: its direction and its output's name.
export function describe(message) {
  postMessage({
    type: 'described', id: message.id, files: message.names.map(function (name) {
      return { direction: directionOf(name), output: outputNameOf(name) };
    }),
  });
}

export function convertFiles(message) {
  var outputs = [];
  message.files.forEach(function (file, index) {
    if (file === null) {
      return;  // refused when it was chosen
    }
    postMessage({ type: 'file-start', index: index, total: file.size });
    var result;
    try {
      result = processFile(file, index, message.console, message.check);
    } catch (e) {
      // The module cannot be trusted after this: the page starts a new worker.
      postMessage({ type: 'crashed', index: index, reason: String(e) });
      throw e;
    }
    if (result.output) {
      outputs.push({ name: outputNameOf(file.name), chunks: result.chunks });
    }
    delete result.chunks;
    result.type = 'file-end';
    result.index = index;
    postMessage(result);
  });
  postMessage({ type: 'done', aborted: UTF8ToString(_QuvAbortedText()) });
  if (outputs.length > 1) {
    postMessage({ type: 'zipped', run: message.id, name: ZipName, zip: zipOutputs(outputs) });
  }
}
