// The list editor's jobs: a file opened as the text it is or converts to,
// and the editor's text checked as the list it would save as, then made into
// the .txt and .bin it saves.

import { Module, directionOf, faultReason, job, withString } from './core.js';
import { processFile, startReading } from './convert.js';
import { removeTree, safeName } from './file-system.js';

var editorText = null;  // pieces of the text being read
var unencodable = null;
Module.quvEditorLine = function (piece) { editorText.push(piece); };
Module.quvUnencodable = function (line, column, character) {
  unencodable.push({ line: line, column: column, character: character });
};

// The lines of a text list as the converter reads them, joined by LF, and
// ending with one when the list does.
function textOf(blob, utf8From) {
  var last = new Uint8Array(new FileReaderSync().readAsArrayBuffer(blob.slice(-1)));
  startReading(blob, -1);
  editorText = [];
  _QuvEditorLines(utf8From);
  var text = editorText.join('');
  editorText = null;
  job.current = null;
  return last.length && last[0] === 0x0a ? text : text.replace(/\n$/, '');
}

function openInEditor(message) {
  var file = message.file;
  var reply = { type: 'edit-opened', id: message.id, name: file.name, text: null, diagnostics: [], machine: -1 };
  var direction = directionOf(file.name);
  if (direction === 0 && isCheatText(file)) {
    importCheats(file, message.console, reply, '', '');
  } else if (direction === 0) {
    var checked = processFile(file, -1, message.console, true, true);
    var utf8 = checked.diagnostics.filter(function (d) { return d.kind === 'utf8-without-mark' && d.line > 0; });
    reply.machine = checked.machine;
    reply.text = checked.unreadable ? null : textOf(file, utf8.length ? utf8[0].line : 0);
    reply.unreadable = checked.unreadable;
  } else if (direction === 1) {
    var converted = processFile(file, -1, message.console, false, true);
    reply.machine = converted.machine;
    reply.unreadable = converted.unreadable;
    if (converted.output) {
      reply.text = textOf(converted.output, 0);
    } else {
      reply.diagnostics = converted.diagnostics;
    }
  } else if (/\.cht$/i.test(file.name)) {
    importCheats(file, message.console, reply, '', '');
  } else {
    reply.diagnostics = [{ kind: 'wrong-extension', severity: 0, line: 0, offset: -1, text: '', subject: '' }];
  }
  postMessage(reply);
}

// Whether a file named as a text list is a cheat file or a listing instead
// (ePSXe names its cheat files ".txt"). One the browser will not read is
// taken for a list, which says so when it is read.
function isCheatText(file) {
  var bytes;
  try {
    bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(file));
  } catch (e) {
    return false;
  }
  var pointer = _malloc(Math.max(1, bytes.length));
  HEAPU8.set(bytes, pointer);
  try {
    return _QuvIsCheatText(pointer, bytes.length) === 1;
  } finally {
    _free(pointer);
  }
}

// Codes pasted from a page as the list the core's import writes of them,
// read as a listing whatever their lines look like, the game titled as given.
function pasteInEditor(message) {
  var reply = { type: 'edit-pasted', id: message.id, name: message.title, text: null, diagnostics: [], machine: -1 };
  var text = '\ufeff' + message.text.replace(/\r?\n/g, '\r\n');
  importCheats(new File([text], message.title + '.txt', { type: 'text/plain' }), message.console, reply, 'listing', message.title);
  postMessage(reply);
}

// A cheat file as the list the core's import writes of it (read as
// `format`, empty to tell it from the file; titled `title`, empty as the
// file tells it), in a folder of the module's file system that is the
// editor's alone, emptied afterwards.
var ImportFolder = '/editor';

function importCheats(file, choice, reply, format, title) {
  if (choice < 0) {
    reply.diagnostics = [{ kind: 'console-unknown', severity: 0, line: 0, offset: -1, text: '', subject: '' }];
    return;
  }
  removeTree(ImportFolder);
  FS.mkdir(ImportFolder);
  var path = ImportFolder + '/' + safeName(file.name);
  try {
    FS.writeFile(path, new Uint8Array(new FileReaderSync().readAsArrayBuffer(file)));
  } catch (e) {
    reply.unreadable = true;
    removeTree(ImportFolder);
    return;
  }
  FS.utime(path, file.lastModified, file.lastModified);
  withString(path, function (p) { withString(file.name, function (n) { _QuvNameSource(p, n); }); });
  job.current = { diagnostics: [], shownLines: 0, hidden: 0, games: [], parts: [], chunks: [] };
  var written = withString(path, function (p) {
    return withString(format, function (f) { return withString(title, function (t) { return _QuvImport(p, choice, f, t); }); });
  });
  reply.diagnostics = job.current.diagnostics.map(function (d) {
    d.file = d.path === path ? file.name : d.path.replace(ImportFolder + '/', '');
    return d;
  });
  job.current = null;
  var list = FS.readdir(ImportFolder).filter(function (entry) {
    return entry !== '.' && entry !== '..' && ImportFolder + '/' + entry !== path;
  })[0];
  if (written && list) {
    // The list is written with the permissions of a umask the module's file system does not have.
    FS.chmod(ImportFolder + '/' + list, 420);
    reply.text = textOf(new Blob([FS.readFile(ImportFolder + '/' + list)]), 0);
    reply.machine = choice;
  }
  removeTree(ImportFolder);
}

// The text as the list the editor saves: code page 932, CR LF.
function encodeText(text) {
  job.current = { chunks: [] };
  unencodable = [];
  var pointer = _malloc(Math.max(1, text.length) * 2);
  for (var i = 0; i < text.length; i++) {
    HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
  }
  _QuvEncodeText(pointer, text.length);
  _free(pointer);
  var encoded = { bytes: new Blob(job.current.chunks, { type: 'text/plain' }), unencodable: unencodable };
  job.current = null;
  unencodable = null;
  return encoded;
}

function checkInEditor(message) {
  var encoded = encodeText(message.text);
  var list = new File([encoded.bytes], message.name + '.txt', { lastModified: message.modified });
  var checked = processFile(list, -1, message.console, true, true);
  postMessage({
    type: 'edit-checked', id: message.id, machine: checked.machine, failed: checked.failed,
    diagnostics: checked.diagnostics, hidden: checked.hidden, unencodable: encoded.unencodable,
  });
  // What the save links offer, once the person has seen what is wrong.
  var saves = { type: 'edit-saves', id: message.id, txt: encoded.bytes, bin: null };
  if (!checked.failed && encoded.unencodable.length === 0) {
    var converted = processFile(list, -1, message.console, false, true);
    saves.bin = converted.output;
  }
  postMessage(saves);
}

// The module cannot be trusted after a fault: the page starts a new worker.
function editorJob(work) {
  return function (message) {
    try {
      work(message);
    } catch (e) {
      postMessage({ type: 'edit-crashed', reason: faultReason(e) });
      throw e;
    }
  };
}

export const open = editorJob(openInEditor);
export const check = editorJob(checkInEditor);
export const paste = editorJob(pasteInEditor);
