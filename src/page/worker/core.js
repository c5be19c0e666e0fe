// The core's module as the worker's jobs reach it: the object the module
// script reads its hooks from (the core calls them as it reads, writes and
// reports), what the job under way is gathering from them, and the calls
// that hand the module strings and numbers in its own memory. The module's
// functions and memory (_QuvList, HEAPU8, FS, ...) are the globals its script,
// which follows the worker's own code, declares.

var SliceSize = 1 << 20;
// A file of noise checked line by line gives a message for nearly every
// line: the page shows this many of a file's messages about its lines and
// counts the rest, so that a million of them cannot freeze it.
var MaxShownPerFile = 1000;
export const ProgressEveryMs = 100;

// What the job under way gathers: the file being read and its output, or a
// listing's games, parts and messages.
export const job = { current: null };

export const Module = {
  quvRead: function (pointer, size) {
    var c = job.current;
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
    job.current.chunks.push(HEAPU8.slice(pointer, pointer + size));
  },
  quvGame: function (game) {
    job.current.games.push(game);
  },
  quvPart: function (part) {
    job.current.parts.push(part);
  },
  quvLineText: function (line, text) {
    job.current.lineTexts[line] = text;
  },
  quvReport: function (diagnostic) {
    var c = job.current;
    if (diagnostic.line > 0 && c.shownLines >= MaxShownPerFile) {
      c.hidden += 1;
      return;
    }
    if (diagnostic.line > 0) {
      c.shownLines += 1;
    }
    c.diagnostics.push(diagnostic);
  },
};

export function withString(text, use) {
  var size = lengthBytesUTF8(text) + 1;
  var pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  try {
    return use(pointer);
  } finally {
    _free(pointer);
  }
}

export function withIntegers(numbers, use) {
  var pointer = _malloc(Math.max(1, numbers.length) * 4);
  HEAP32.set(numbers, pointer >> 2);
  try {
    return use(pointer);
  } finally {
    _free(pointer);
  }
}

export function directionOf(name) {
  return withString(name, function (pointer) { return _QuvDirectionOf(pointer); });
}

export function outputNameOf(name) {
  return withString(name, function (pointer) { return UTF8ToString(_QuvOutputName(pointer)); });
}

// A fault's words for the page, which then starts a new worker.
export function faultReason(e) {
  return String(e) + (e.errno ? ' (errno ' + e.errno + ')' : '');
}
