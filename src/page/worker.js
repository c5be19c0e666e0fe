// The page's worker: runs the core on one file after another, reading each
// file in slices and sending back its diagnostics, its progress and its
// output, so that the page stays responsive however long a list takes; then
// packs the outputs into one .zip to save together. The zip library and the
// core's module script follow this one in the same worker script.

// The module would fetch its WebAssembly from the data: URL it carries, a
// request the page's policy refuses; without fetch it decodes the URL itself.
var fetch = undefined;

var SliceSize = 1 << 20;
// A file of noise checked line by line gives a message for nearly every
// line: the page shows this many of a file's messages about its lines and
// counts the rest, so that a million of them cannot freeze it.
var MaxShownPerFile = 1000;
var ProgressEveryMs = 100;

// The name of the zip that holds every output of a run.
var ZipName = 'quvconv.zip';

// The file being read and the output being gathered.
var current = null;

var Module = {
  quvRead: function (pointer, size) {
    var c = current;
    if (c.sliceAt >= c.slice.length) {
      var end = Math.min(c.file.size, c.position + SliceSize);
      if (end <= c.position) {
        return 0;
      }
      try {
        c.slice = new Uint8Array(c.reader.readAsArrayBuffer(c.file.slice(c.position, end)));
      } catch (e) {
        // Both browsers refuse to read a chosen file once it changed on disk.
        c.unreadable = true;
        return -1;
      }
      c.position = end;
      c.sliceAt = 0;
      // A file that shrank under us reads as ending here.
      if (c.slice.length === 0) {
        return 0;
      }
    }
    var count = Math.min(size, c.slice.length - c.sliceAt);
    HEAPU8.set(c.slice.subarray(c.sliceAt, c.sliceAt + count), pointer);
    c.sliceAt += count;
    c.done += count;
    var now = Date.now();
    if (now - c.reportedAt >= ProgressEveryMs) {
      c.reportedAt = now;
      postMessage({ type: 'progress', index: c.index, done: c.done, total: c.file.size });
    }
    return count;
  },
  quvWrite: function (pointer, size) {
    current.chunks.push(HEAPU8.slice(pointer, pointer + size));
  },
  quvGame: function (game) {
    current.games.push(game);
  },
  quvPart: function (part) {
    current.parts.push(part);
  },
  quvLineText: function (line, text) {
    current.lineTexts[line] = text;
  },
  quvReport: function (diagnostic) {
    if (diagnostic.line > 0 && current.shownLines >= MaxShownPerFile) {
      current.hidden += 1;
      return;
    }
    if (diagnostic.line > 0) {
      current.shownLines += 1;
    }
    current.diagnostics.push(diagnostic);
  },
  onRuntimeInitialized: function () {
    ready = true;
    var kinds = [];
    Module.quvKind = function (kind) { kinds.push(kind); };
    _QuvListKinds();
    postMessage({ type: 'ready', kinds: kinds });
    var waiting = queue;
    queue = [];
    later({ type: 'warm-up' });
    waiting.forEach(later);
  },
};

var ready = false;
var queue = [];

// Anything the page's policy refuses here is a fault of the page: tell it.
self.addEventListener('securitypolicyviolation', function (event) {
  postMessage({ type: 'violation', directive: event.effectiveDirective, blocked: event.blockedURI });
});

function withString(text, use) {
  var size = lengthBytesUTF8(text) + 1;
  var pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  try {
    return use(pointer);
  } finally {
    _free(pointer);
  }
}

function directionOf(name) {
  return withString(name, function (pointer) { return _QuvDirectionOf(pointer); });
}

function describe(names) {
  return names.map(function (name) {
    return withString(name, function (pointer) {
      return { direction: _QuvDirectionOf(pointer), output: UTF8ToString(_QuvOutputName(pointer)) };
    });
  });
}

// A check's findings in the order of the lines they name, as the command
// line prints them: a group is found empty only when it closes.
function byLine(diagnostics) {
  var key = function (d) { return d.line > 0 ? d.line : Infinity; };
  return diagnostics
    .map(function (d, i) { return { d: d, i: i }; })
    .sort(function (a, b) { return key(a.d) - key(b.d) || a.i - b.i; })
    .map(function (x) { return x.d; });
}

function startReading(file, index) {
  current = {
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
  var before = current;
  startReading(file, index);
  var texts = current.lineTexts;
  var pointer = _malloc(lines.length * 8);
  HEAPF64.set(lines, pointer >> 3);
  _QuvLineTexts(pointer, lines.length, utf8.length ? utf8[0].line : 0);
  _free(pointer);
  current = before;
  diagnostics.forEach(function (d) {
    if (d.line > 0 && Object.prototype.hasOwnProperty.call(texts, d.line)) {
      d.lineText = texts[d.line];
    }
  });
}

function processFile(file, index, choice, check, withoutLineTexts) {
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
  var output = null;
  if (!check && !failed) {
    output = new Blob(current.chunks, { type: 'application/octet-stream' });
  }
  var diagnostics = check ? byLine(current.diagnostics) : current.diagnostics;
  var hidden = current.hidden;
  var unreadable = current.unreadable;
  var chunks = current.chunks;
  if (!unreadable && !withoutLineTexts) {
    addLineTexts(file, index, diagnostics);
  }
  current = null;
  return {
    machine: machine, failed: failed, games: games, diagnostics: diagnostics, hidden: hidden, output: output,
    unreadable: unreadable, chunks: chunks,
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
  return new Blob([fflate.zipSync(entries)], { type: 'application/zip' });
}

// The files of a device list, written into the module's file system under
// /sources/N/: the first file of a name in /sources/0/, another of the same
// name in /sources/1/, and so on, so that files of one name stay apart.
// Paths in messages go back as the names.
var SourcesFolder = '/sources';
var sources = { id: -1, paths: [], names: {}, listings: [], contents: [] };

function removeTree(path) {
  if (!FS.analyzePath(path).exists) {
    return;
  }
  FS.readdir(path).forEach(function (entry) {
    if (entry === '.' || entry === '..') {
      return;
    }
    var child = path + '/' + entry;
    if (FS.isDir(FS.stat(child).mode)) {
      removeTree(child);
    } else {
      FS.unlink(child);
    }
  });
  FS.rmdir(path);
}

// A name as a file of the module's file system: one path part, one line.
function safeName(name) {
  return name.replace(/[\/\\\u0000-\u001f]/g, '_');
}

function sameBytes(a, b) {
  if (a === null || b === null || a.length !== b.length) {
    return a === b;
  }
  for (var i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) {
      return false;
    }
  }
  return true;
}

// Writes the files the page read for the message, when it sends them; a
// file the browser would not read (null) is left out, and the core says by
// its name that it cannot be read. A build sends every file again: it gives
// the names of those the browser no longer reads, or of those that changed
// (written anew, to be listed again), or nothing when all are as read.
function writeSources(message) {
  var id = message.sources;
  if (!message.contents) {
    return {};
  }
  var files = message.files;
  var contents = message.contents.map(function (bytes) { return bytes && new Uint8Array(bytes); });
  if (sources.id === id) {
    var unreadable = files.filter(function (file, i) { return contents[i] === null && sources.contents[i] !== null; });
    if (unreadable.length) {
      return { unreadable: unreadable.map(function (file) { return file.name; }) };
    }
    var changed = files.filter(function (file, i) { return !sameBytes(contents[i], sources.contents[i]); });
    if (changed.length === 0) {
      return {};
    }
    writeFiles(id, files, contents);
    listedFor = null;
    return { changed: changed.map(function (file) { return file.name; }) };
  }
  writeFiles(id, files, contents);
  return {};
}

// Each file's `listing` says it is pasted codes; only a file with its
// `lastModified` has its time, the others that of their writing here.
function writeFiles(id, files, contents) {
  removeTree(SourcesFolder);
  FS.mkdir(SourcesFolder);
  sources = { id: -1, paths: [], names: {}, listings: [], contents: contents };
  _QuvForgetSourceNames();
  var named = Object.create(null);  // name → how many files of it are written
  var folders = 0;
  files.forEach(function (file, i) {
    var name = safeName(file.name);
    var n = named[name] || 0;
    named[name] = n + 1;
    var folder = SourcesFolder + '/' + n;
    if (n === folders) {
      FS.mkdir(folder);
      folders += 1;
    }
    var path = folder + '/' + name;
    sources.paths.push(path);
    sources.names[path] = file.name;
    if (file.listing) {
      sources.listings.push(path);
    }
    withString(path, function (p) { withString(file.name, function (n) { _QuvNameSource(p, n); }); });
    if (contents[i] !== null) {
      FS.writeFile(path, contents[i]);
      if (file.lastModified !== undefined) {
        FS.utime(path, file.lastModified, file.lastModified);
      }
    }
  });
  sources.id = id;
}

// What the core reported while it read the sources, each naming its file as the user chose it.
function namedDiagnostics() {
  return current.diagnostics.map(function (d) {
    if (Object.prototype.hasOwnProperty.call(sources.names, d.path)) {
      d.file = sources.names[d.path];
    } else {
      d.file = d.path;
    }
    return d;
  });
}

function startList() {
  current = { diagnostics: [], shownLines: 0, hidden: 0, games: [], parts: [], chunks: [] };
}

// The sources and console the core's games were last listed for: plans are
// made among them, and a worker started anew lists them again first.
var listedFor = null;
// The build the core planned last (the listing, the name, split or not, the
// games chosen): the one it writes.
var plannedFor = null;

function planKey(choices, chosen) {
  return [listedFor, choices.name, choices.split ? 1 : 0, chosen.join(',')].join('|');
}

// Lists the sources' games into `current`: the console they are for (or
// -1), whether an error was reported, and the bytes of the list of them all.
function runList(message) {
  listedFor = message.sources + ':' + message.console;
  plannedFor = null;
  startList();
  var results = _malloc(16);
  var machine = withString(sources.paths.join('\n'), function (paths) {
    return withString(sources.listings.join('\n'), function (listings) {
      return _QuvList(paths, listings, message.console, results, results + 8);
    });
  });
  var listed = { machine: machine, failed: HEAP32[results >> 2] !== 0, bytes: HEAPF64[(results + 8) >> 3] };
  _free(results);
  return listed;
}

function withIntegers(numbers, use) {
  var pointer = _malloc(Math.max(1, numbers.length) * 4);
  HEAP32.set(numbers, pointer >> 2);
  try {
    return use(pointer);
  } finally {
    _free(pointer);
  }
}

// The plan of a build of the chosen games (indices among those listed):
// the bytes of their list, each file the build would write with its games
// and bytes, and what the build would say of them.
function plan(choices, chosen) {
  startList();
  var failed = _malloc(4);
  var bytes = withIntegers(chosen, function (games) {
    return withString(choices.name, function (name) {
      return _QuvPlan(games, chosen.length, name, choices.split ? 1 : 0, failed);
    });
  });
  plannedFor = planKey(choices, chosen);
  var planned = {
    id: choices.id, name: choices.name, split: choices.split, chosen: chosen, bytes: bytes, parts: current.parts, failed: HEAP32[failed >> 2] !== 0,
    diagnostics: namedDiagnostics(),
  };
  _free(failed);
  current = null;
  return planned;
}

// A worker started anew has no games listed: it lists them again, quietly,
// as the page has them already.
function ensureListed(message) {
  if (listedFor !== message.sources + ':' + message.console) {
    runList(message);
    current = null;
  }
}

// The games of the sources, and the plan of a build of them all; `changed`
// names the files read anew since the page last had them listed.
function listGames(message, changed) {
  var listed = runList(message);
  var reply = {
    type: 'listed', id: message.id, machine: listed.machine, failed: listed.failed, bytes: listed.bytes,
    games: current.games, diagnostics: namedDiagnostics(), hidden: current.hidden, changed: changed,
  };
  reply.games.forEach(function (game) {
    game.sources = game.sources.map(function (path) { return sources.names[path] || path; });
  });
  current = null;
  reply.plan = plan(message.plan, reply.games.map(function (game, i) { return i; }));
  postMessage(reply);
}

function planChosen(message) {
  ensureListed(message);
  var reply = plan(message, message.chosen);
  reply.type = 'planned';
  postMessage(reply);
}

// Writes the parts of the plan the page showed, each to a file of its own
// name, all of them or, when one cannot be written, none. The core writes the
// plan it made for the page; only a worker started anew makes it again, from
// the same choices, and then writes only parts equal to those shown.
function buildList(message) {
  ensureListed(message);
  if (plannedFor !== planKey(message.plan, message.plan.chosen)) {
    plan(message.plan, message.plan.chosen);
  }
  startList();
  var outputs = [];
  var written = message.parts.every(function (part) {
    current.chunks = [];
    var ok = withIntegers(part.games, function (games) {
      return withString(part.name, function (name) { return _QuvWritePart(name, games, part.games.length); });
    });
    outputs.push({ name: part.name, blob: new Blob(current.chunks, { type: 'application/octet-stream' }) });
    return ok !== 0;
  });
  if (written) {
    _QuvBuilt();
  }
  var reply = {
    type: 'built', id: message.id, written: written, outputs: written ? outputs : [],
    diagnostics: namedDiagnostics(), hidden: current.hidden,
  };
  current = null;
  postMessage(reply);
}

// A fault in the core leaves the module untrustworthy: the page starts a new worker.
function buildCrashed(message, e) {
  postMessage({ type: 'build-crashed', id: message.id, reason: String(e) + (e.errno ? ' (errno ' + e.errno + ')' : '') });
}

function guarded(job, message) {
  try {
    job(message);
  } catch (e) {
    buildCrashed(message, e);
    throw e;
  }
}

// Returns a promise when the work goes on after the message: the next message waits for it.
function handle(message) {
  if (message.type === 'list' || message.type === 'plan' || message.type === 'build') {
    var job = message.type === 'list' ? listGames : message.type === 'plan' ? planChosen : buildList;
    return Promise.resolve(message).then(writeSources).then(function (read) {
      if (read.unreadable) {
        postMessage({ type: 'built', id: message.id, written: false, outputs: [], diagnostics: [], hidden: 0,
          unreadable: read.unreadable });
      } else if (read.changed) {
        // Nothing is built of what the page no longer shows: it shows the files as they are now.
        guarded(function () { listGames(message, read.changed); }, message);
      } else {
        guarded(job, message);
      }
    }, function (e) {
      buildCrashed(message, e);
    });
  }
  if (message.type.indexOf('edit-') === 0) {
    return editorJob(message);
  }
  if (message.type === 'warm-up') {
    warmUp();
    return;
  }
  if (message.type === 'describe') {
    postMessage({ type: 'described', id: message.id, files: describe(message.names) });
    return;
  }
  if (message.type === 'run') {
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
        outputs.push({ name: withString(file.name, function (pointer) { return UTF8ToString(_QuvOutputName(pointer)); }),
          chunks: result.chunks });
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
}

// The list editor's jobs: a file opened as the text it is or converts to,
// and the editor's text checked as the list it would save as, then made into
// the .txt and .bin it saves.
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
  current = null;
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
  startList();
  var written = withString(path, function (p) {
    return withString(format, function (f) { return withString(title, function (t) { return _QuvImport(p, choice, f, t); }); });
  });
  reply.diagnostics = current.diagnostics.map(function (d) {
    d.file = d.path === path ? file.name : d.path.replace(ImportFolder + '/', '');
    return d;
  });
  current = null;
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
  current = { chunks: [] };
  unencodable = [];
  var pointer = _malloc(Math.max(1, text.length) * 2);
  for (var i = 0; i < text.length; i++) {
    HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
  }
  _QuvEncodeText(pointer, text.length);
  _free(pointer);
  var encoded = { bytes: new Blob(current.chunks, { type: 'text/plain' }), unencodable: unencodable };
  current = null;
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

function editorJob(message) {
  try {
    if (message.type === 'edit-open') {
      openInEditor(message);
    } else if (message.type === 'edit-check') {
      checkInEditor(message);
    } else if (message.type === 'edit-paste') {
      pasteInEditor(message);
    }
  } catch (e) {
    // The module cannot be trusted after this: the page starts a new worker.
    postMessage({ type: 'edit-crashed', reason: String(e) + (e.errno ? ' (errno ' + e.errno + ')' : '') });
    throw e;
  }
}

// Chromium runs the module's code unoptimised at first, and optimises a
// function in the background only once it has run for a while: the first
// list of a few hundred cheat files would run unoptimised nearly throughout,
// several times slower than the next. While the person chooses their files,
// the worker lists a few made-up ones, the code that reads and plans a
// device list gets optimised, and the person's first list runs nearly as fast
// as the next.
var WarmUpFolder = '/warm-up';

function warmUp() {
  FS.mkdir(WarmUpFolder);
  var paths = [];
  for (var file = 0; file < 24; file++) {
    var text = 'cheats = 8\n\n';
    for (var c = 0; c < 8; c++) {
      var codes = [];
      for (var line = 0; line <= c % 4; line++) {
        var address = (c === 0 ? 0xD0000000 : 0x80000000) + ((file * 7919 + c * 104729 + line * 1299709) & 0x1FFFFE);
        codes.push(address.toString(16).toUpperCase() + ' ' + ((file * 31 + c * 17 + line) & 0xFFFF).toString(16).toUpperCase().padStart(4, '0'));
      }
      text += 'cheat' + c + '_desc = "' + (c === 0 ? 'Master Code' : 'Infinite Item ' + c) + '"\n' +
        'cheat' + c + '_code = "' + codes.join('+') + '"\ncheat' + c + '_enable = false\n\n';
    }
    var path = WarmUpFolder + '/SLUS-' + String(90000 + file) + '.cht';
    FS.writeFile(path, text);
    paths.push(path);
  }
  try {
    startList();
    var results = _malloc(16);
    withString(paths.join('\n'), function (joined) {
      withString('', function (none) { _QuvList(joined, none, 0, results, results + 8); });
    });
    _free(results);
    plan({ id: -1, name: 'quvlist.bin', split: false }, current.games.map(function (game, i) { return i; }));
  } finally {
    // Nothing of it stays: the next job lists the person's files anew.
    listedFor = null;
    plannedFor = null;
    current = null;
    removeTree(WarmUpFolder);
  }
}

// Messages are handled one after the other, each once the one before has ended.
var handled = Promise.resolve();
function later(message) {
  var next = function () { return handle(message); };
  handled = handled.then(next, next);
}

onmessage = function (event) {
  if (ready) {
    later(event.data);
  } else {
    queue.push(event.data);
  }
};
