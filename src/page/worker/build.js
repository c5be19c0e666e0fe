// Building the device's list: the sources' games listed, a build of the
// chosen ones planned, and that plan written, part by part.

import { faultReason, job, withIntegers, withString } from './core.js';
import { namedDiagnostics, sources, writeSources } from './sources.js';

function startList() {
  job.current = { diagnostics: [], shownLines: 0, hidden: 0, games: [], parts: [], chunks: [] };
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

// What the core knows of the last listing and plan is forgotten: the next job lists anew.
export function forgetListing() {
  listedFor = null;
  plannedFor = null;
}

// Lists the files at `paths` (those at `listings` read as pasted codes) into
// `job.current`: the console they are for (or -1), whether an error was
// reported, and the bytes of the list of them all.
export function listPaths(paths, listings, choice) {
  startList();
  var results = _malloc(16);
  var machine = withString(paths.join('\n'), function (joined) {
    return withString(listings.join('\n'), function (pasted) {
      return _QuvList(joined, pasted, choice, results, results + 8);
    });
  });
  var listed = { machine: machine, failed: HEAP32[results >> 2] !== 0, bytes: HEAPF64[(results + 8) >> 3] };
  _free(results);
  return listed;
}

function runList(message) {
  listedFor = message.sources + ':' + message.console;
  plannedFor = null;
  return listPaths(sources.paths, sources.listings, message.console);
}

// The plan of a build of the chosen games (indices among those listed):
// the bytes of their list, each file the build would write with its games
// and bytes, and what the build would say of them.
export function plan(choices, chosen) {
  startList();
  var failed = _malloc(4);
  var bytes = withIntegers(chosen, function (games) {
    return withString(choices.name, function (name) {
      return _QuvPlan(games, chosen.length, name, choices.split ? 1 : 0, failed);
    });
  });
  plannedFor = planKey(choices, chosen);
  var planned = {
    id: choices.id, name: choices.name, split: choices.split, chosen: chosen, bytes: bytes, parts: job.current.parts,
    failed: HEAP32[failed >> 2] !== 0, diagnostics: namedDiagnostics(),
  };
  _free(failed);
  job.current = null;
  return planned;
}

// A worker started anew has no games listed: it lists them again, quietly,
// as the page has them already.
function ensureListed(message) {
  if (listedFor !== message.sources + ':' + message.console) {
    runList(message);
    job.current = null;
  }
}

// The games listed as columns, one array of each of their fields, which the
// page takes over in a fraction of the time thousands of objects would cost
// it: the files of game i are those numbered sourceList[firstSource[i]] up to
// the next game's first, among sourceFiles (each named as the user chose it);
// undecided holds [game, the titles it may be one disc with, why] for the few
// games the core could not tell from another.
function gameColumns(games) {
  var count = games.length;
  var columns = {
    count: count, titles: new Array(count), groups: new Float64Array(count), codes: new Float64Array(count),
    bytes: new Float64Array(count), firstSource: new Int32Array(count + 1), sourceList: [], sourceFiles: [],
    undecided: [],
  };
  var fileNumbers = new Map();
  games.forEach(function (game, i) {
    columns.titles[i] = game.title;
    columns.groups[i] = game.groups;
    columns.codes[i] = game.codes;
    columns.bytes[i] = game.bytes;
    columns.firstSource[i] = columns.sourceList.length;
    game.sources.forEach(function (path) {
      if (!fileNumbers.has(path)) {
        fileNumbers.set(path, columns.sourceFiles.length);
        columns.sourceFiles.push(sources.names[path] || path);
      }
      columns.sourceList.push(fileNumbers.get(path));
    });
    if (game.undecided.length > 0) {
      columns.undecided.push([i, game.undecided, game.why]);
    }
  });
  columns.firstSource[count] = columns.sourceList.length;
  columns.sourceList = Int32Array.from(columns.sourceList);
  return columns;
}

// The games of the sources, and the plan of a build of them all; `changed`
// names the files read anew since the page last had them listed.
function listGames(message, changed) {
  var listed = runList(message);
  var games = gameColumns(job.current.games);
  var reply = {
    type: 'listed', id: message.id, machine: listed.machine, failed: listed.failed, bytes: listed.bytes,
    games: games, diagnostics: namedDiagnostics(), hidden: job.current.hidden, changed: changed,
  };
  job.current = null;
  var all = new Array(games.count);
  for (var i = 0; i < games.count; i++) {
    all[i] = i;
  }
  reply.plan = plan(message.plan, all);
  postMessage(reply, [games.groups.buffer, games.codes.buffer, games.bytes.buffer, games.firstSource.buffer,
    games.sourceList.buffer]);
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
    job.current.chunks = [];
    var ok = withIntegers(part.games, function (games) {
      return withString(part.name, function (name) { return _QuvWritePart(name, games, part.games.length); });
    });
    outputs.push({ name: part.name, blob: new Blob(job.current.chunks, { type: 'application/octet-stream' }) });
    return ok !== 0;
  });
  if (written) {
    _QuvBuilt();
  }
  var reply = {
    type: 'built', id: message.id, written: written, outputs: written ? outputs : [],
    diagnostics: namedDiagnostics(), hidden: job.current.hidden,
  };
  job.current = null;
  postMessage(reply);
}

// A fault in the core leaves the module untrustworthy: the page starts a new worker.
function buildCrashed(message, e) {
  postMessage({ type: 'build-crashed', id: message.id, reason: faultReason(e) });
}

function guarded(work, message) {
  try {
    work(message);
  } catch (e) {
    buildCrashed(message, e);
    throw e;
  }
}

// Each job of the builder takes the sources the page sent with it, if it
// sent them, first.
function withSources(work) {
  return function (message) {
    return Promise.resolve(message).then(writeSources).then(function (read) {
      if (read.unreadable) {
        postMessage({ type: 'built', id: message.id, written: false, outputs: [], diagnostics: [], hidden: 0,
          unreadable: read.unreadable });
      } else if (read.changed) {
        // Nothing is built of what the page no longer shows: it shows the files as they are now.
        listedFor = null;
        guarded(function () { listGames(message, read.changed); }, message);
      } else {
        guarded(work, message);
      }
    }, function (e) {
      buildCrashed(message, e);
    });
  };
}

export const list = withSources(listGames);
export const planBuild = withSources(planChosen);
export const build = withSources(buildList);
