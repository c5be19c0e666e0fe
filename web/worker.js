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
    waiting.forEach(handle);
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

// The text of each line a message names, as the list holds it: the core
// reads the list a second time up to the last of them, so that the first
// reading never has to keep lines it might be asked about.
function addLineTexts(file, index, diagnostics) {
  var lines = diagnostics.map(function (d) { return d.line; }).filter(function (line) { return line > 0; });
  if (lines.length === 0 || directionOf(file.name) !== 0) {
    return;
  }
  lines = lines.filter(function (line, i) { return lines.indexOf(line) === i; }).sort(function (a, b) { return a - b; });
  var before = current;
  startReading(file, index);
  var texts = current.lineTexts;
  var pointer = _malloc(lines.length * 8);
  HEAPF64.set(lines, pointer >> 3);
  _QuvLineTexts(pointer, lines.length);
  _free(pointer);
  current = before;
  diagnostics.forEach(function (d) {
    if (d.line > 0 && Object.prototype.hasOwnProperty.call(texts, d.line)) {
      d.lineText = texts[d.line];
    }
  });
}

function processFile(file, index, choice, check) {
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
  if (!unreadable) {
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

function handle(message) {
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

onmessage = function (event) {
  if (ready) {
    handle(event.data);
  } else {
    queue.push(event.data);
  }
};
