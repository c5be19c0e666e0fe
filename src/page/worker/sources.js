// The files of a device list, written into the module's file system under
// /sources/N/: the first file of a name in /sources/0/, another of the same
// name in /sources/1/, and so on, so that files of one name stay apart.
// Paths in messages go back as the names.

import { job, withString } from './core.js';
import { removeTree, safeName } from './file-system.js';

var SourcesFolder = '/sources';
export const sources = { id: -1, paths: [], names: {}, listings: [], contents: [] };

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
export function writeSources(message) {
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
  Object.assign(sources, { id: -1, paths: [], names: {}, listings: [], contents: contents });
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
export function namedDiagnostics() {
  return job.current.diagnostics.map(function (d) {
    if (Object.prototype.hasOwnProperty.call(sources.names, d.path)) {
      d.file = sources.names[d.path];
    } else {
      d.file = d.path;
    }
    return d;
  });
}
