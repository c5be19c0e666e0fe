// Chromium runs the module's code unoptimised at first, and optimises a
// function in the background only once it has run for a while: the first
// list of a few hundred cheat files would run unoptimised nearly throughout,
// several times slower than the next. While the person chooses their files,
// the worker lists a few made-up ones, the code that reads and plans a
// device list gets optimised, and the person's first list runs nearly as fast
// as the next.

import { forgetListing, listPaths, plan } from './build.js';
import { job } from './core.js';
import { removeTree } from './file-system.js';

var WarmUpFolder = '/warm-up';

export function warmUp() {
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
    listPaths(paths, [], 0);
    plan({ id: -1, name: 'quvlist.bin', split: false }, job.current.games.map(function (game, i) { return i; }));
  } finally {
    // Nothing of it stays: the next job lists the person's files anew.
    forgetListing();
    job.current = null;
    removeTree(WarmUpFolder);
  }
}
