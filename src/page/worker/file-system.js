// The module's file system, where jobs that read files by their paths find them.

export function removeTree(path) {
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
export function safeName(name) {
  return name.replace(/[\/\\\u0000-\u001f]/g, '_');
}
