// Building the one list that goes on the device: the files chosen are read
// into the games they hold, the user ticks the games to take, the meter
// follows the bytes of their list, and the plan shows the files a build of
// them would write (each part's name, games and bytes). リストを作る writes
// that plan as shown, and offers its files to save. The games, their sizes
// and the plan come from the core. A game made of several files says so in
// its row, naming them; a game the core could not tell from another (one
// name, codes that share hardly an address or as many with two discs) names the
// other and why in its row, and the
// plan names such pairs among the games ticked, before anything is built.
// A build reads every file again: one changed since it was read is read
// anew into the table (nothing is built of what the table no longer
// shows), one the browser will not read again is to be chosen again. The
// section's log groups its messages per file. Codes pasted from a page
// (a name line, its code lines, the next name, ...) are read as a file of
// their own, named after the title given, as a listing saved to disk would be.

import { ConsoleNames, dropZone, saveLink } from './controls.js';
import { editButton } from './editor.js';
import { FaultText, end, idle, listen, send, setBusy, start, watch, workerNumber } from './link.js';
import { messageLog } from './log.js';

var MaxListBytes = 32768;
// The rows of thousands of games are made a slice at a time, each of about
// this long and of this many rows at most, so that the page goes on
// answering while it makes them, and shows how far it has got.
var RowSliceMs = 30;
var MaxRowsPerSlice = 1000;
// The rows go into bodies of the table of this many each, which the browser
// lays out only when they come into view, each as tall as its rows would be
// of one line until it has been.
var RowsPerBody = 100;
var RowHeightRem = 2.15;
// The next slice is a task of its own: a message to itself, which, unlike a
// timer, a browser does not hold back while the page's tab is in the background.
var nextSlice = new MessageChannel();
// Made once: a number format made for each number costs Chromium a millisecond each.
var Grouped = new Intl.NumberFormat('en-US');
var Texts = {
  listing: '読み込み中…',
  readingProgress: '読み込み中',
  rowsProgress: 'ゲームの表を作成中',
  noGames: 'ゲームが見つかりませんでした。',
  listed: function (games, machine) { return games + '本のゲームが見つかりました（' + machine + '）。入れるゲームを選んで「リストを作る」を押してください。'; },
  listedWithErrors: '読めなかったファイルがあります（下のメッセージを見てください）。',
  changedSinceRead: function (names) {
    return '読み込んだ後で変わったファイルがあるため、読み直しました（' + names.join('、') + '）。表を確かめて、もう一度「リストを作る」を押してください。';
  },
  unreadable: 'ファイルが変更されたため読めません。もう一度選んでください。',
  notBuiltUnreadable: '読み込んだ後で変更されて読めないファイルがあるため、作りませんでした。そのファイルをもう一度選んでください。',
  gameBox: function (title) { return title + ' を入れる'; },
  merged: function (n) { return n + '個のファイルを1本にまとめました'; },
  undecidedMark: '確認',
  // `why` as the core tells it: 1, fewer than two code addresses shared; 2, as many shared with two discs.
  undecided: function (titles, why) {
    return titles.map(function (title) { return '「' + title + '」'; }).join('、') + 'と同じディスクかもしれません（' +
      (why === 2 ? '名前が同じで、コードのアドレスが2つのディスクと同じだけ重なります'
        : '名前が同じで、コードのアドレスがほとんど重なりません') + '）。同じなら片方だけを入れてください。';
  },
  bytes: function (n) { return Grouped.format(n) + ' Byte'; },
  meter: function (n) { return Grouped.format(n) + ' / 32,768 Byte'; },
  over: function (n) { return '（' + Grouped.format(n) + ' Byte 多すぎます）'; },
  notPlanned: '選んだゲームは 32,768 Byte に収まらないため、このままでは作れません。入れるゲームを減らすか、ゲームの切れ目で分けて作ってください。',
  leftOut: function (titles) {
    return '1本だけで 32,768 Byte を超えるゲームがあるため、作れません。外してください: ' + titles.join('、');
  },
  building: '作成中…',
  built: function (n) { return n > 1 ? n + '個のファイルに分けて作りました。' : 'リストを作りました。'; },
  builtWithErrors: '作りましたが、読めなかったファイルかゲームがあります（下のメッセージを見てください）。',
  notBuilt: 'リストを作れませんでした（下のメッセージを見てください）。',
  pasteNoTitle: 'ゲームのタイトルを入力してください。',
  pasteNoCodes: 'コードを貼り付けてください。',
};

var buildInput = document.getElementById('build-files');
var buildDrop = document.getElementById('build-drop');
var buildStatus = document.getElementById('build-status');
var progressLine = document.getElementById('build-progress-line');
var progress = document.getElementById('build-progress');
var progressLabel = document.getElementById('build-progress-label');
var buildGames = document.getElementById('build-games');
var gameTable = document.getElementById('game-table');
var allGames = document.getElementById('all-games');
var meter = document.getElementById('meter');
var meterText = document.getElementById('meter-text');
var buildName = document.getElementById('build-name');
var buildExtension = document.getElementById('build-extension');
var split = document.getElementById('split');
var planView = document.getElementById('build-plan');
var partTable = document.getElementById('part-table');
var partRows = document.getElementById('part-rows');
var planNote = document.getElementById('plan-note');
var planUndecided = document.getElementById('plan-undecided');
var buildButton = document.getElementById('build');
var buildSaves = document.getElementById('build-saves');
var buildHeading = document.getElementById('builder-heading');
var messagesPart = document.getElementById('build-messages');
var pasteTitle = document.getElementById('paste-title');
var pasteText = document.getElementById('paste-text');
var pasteAdd = document.getElementById('paste-add');
var pasteNote = document.getElementById('paste-note');
var messages = messageLog(document.getElementById('build-log-list'));
// The files made of pasted codes: read as a listing whatever their lines look like.
var pastedFiles = new WeakSet();

var building = {
  files: [], sources: 0, id: 0, busy: false, games: null, boxes: [], machine: -1, urls: [],
  sent: null,  // the sources the worker has been given, and which worker it is: { sources, worker }

  // The last listing's messages: a build says them again, as the command line's build does.
  listing: null,
  planId: 0,   // the plan last asked for
  plan: null,  // the plan shown: { id, chosen, bytes, parts: [{ name, games, bytes }], failed, diagnostics }
  writing: null,  // the plan being written
};

function clearMessages() {
  messages.clear();
  messagesPart.hidden = true;
}

function addMessages(diagnostics, hidden) {
  if (diagnostics.length || hidden) {
    messages.addAll(diagnostics, hidden, undefined, true);
    messagesPart.hidden = false;
  }
}

function sayBuild(text) {
  buildStatus.textContent = text;
}

function setBuilding(busy) {
  building.busy = busy;
  setBusy('build', busy);
}

function buildConsole() {
  return Number(document.querySelector('input[name="build-console"]:checked').value);
}

function buildForm() {
  return document.querySelector('input[name="build-form"]:checked').value;
}

function chosenGames() {
  var chosen = [];
  building.boxes.forEach(function (box, i) {
    if (box.checked) {
      chosen.push(i);
    }
  });
  return chosen;
}

// The plan on show is the one the choices ask for, and it has something to build.
function planShown() {
  return building.plan !== null && building.plan.id === building.planId && building.plan.chosen.length > 0;
}

function updateBuild() {
  buildInput.disabled = building.busy;
  buildButton.disabled = !idle() || !planShown();
}

function forgetBuilt() {
  building.urls.forEach(function (url) { URL.revokeObjectURL(url); });
  building.urls = [];
  buildSaves.textContent = '';
  buildSaves.hidden = true;
}

function outputName() {
  // A name typed with its extension keeps it once; the kind of list comes from the choice beside it.
  var base = buildName.value.trim().replace(/\.(bin|txt)$/i, '').replace(/[\\/\u0000-\u001f]/g, '_') || 'quvlist';
  return base + buildForm();
}

// Every chosen file's bytes as the browser reads it now, or null for a file
// it no longer reads (one changed on disk since it was chosen). Each file is
// read on its own, the reads side by side; nothing asks for a file's size
// or time, which costs Chromium a request of its own for each file.
function readSources(files) {
  return Promise.all(files.map(function (file) {
    return file.arrayBuffer().catch(function () { return null; });
  }));
}

// Messages go to the worker in the order they were made, also when one
// waits for the files to be read first.
var outgoing = Promise.resolve();

// Sends `message` with the sources, read anew, when the worker does not
// have them yet, or always with `again` (a build reads every file again).
// Each file goes as its name, whether it holds pasted codes and its bytes;
// only the first carries its time, the one a list built as text shows.
function sendWithSources(message, again) {
  message.sources = building.sources;
  var sent = building.sent;
  var files = building.files;
  if (!again && sent && sent.sources === building.sources && sent.worker === workerNumber()) {
    outgoing = outgoing.then(function () { send(message); }).catch(workerFailed);
    return;
  }
  building.sent = { sources: building.sources, worker: workerNumber() };
  var reading = readSources(files);
  outgoing = outgoing.then(function () { return reading; }).then(function (contents) {
    message.files = files.map(function (file, i) {
      return { name: file.name, listing: pastedFiles.has(file), lastModified: i === 0 ? file.lastModified : undefined };
    });
    message.contents = contents;
    send(message, contents.filter(function (bytes) { return bytes !== null; }));
  }).catch(workerFailed);
}

// What a plan is asked for: the output's name and whether to split.
function planChoices() {
  building.planId += 1;
  return { id: building.planId, name: outputName(), split: split.checked };
}

// Reads the chosen files (again, when the console choice changes) into the
// table of their games, and plans a build of them all.
function listSources() {
  if (building.files.length === 0) {
    return;
  }
  building.id += 1;
  setBuilding(true);
  forgetBuilt();
  clearMessages();
  clearRows();
  building.games = null;
  building.boxes = [];
  building.listing = null;
  building.plan = null;
  buildGames.hidden = true;
  sayBuild(Texts.listing);
  // How far the worker has read is not known: the bar says only that it reads.
  showProgress(Texts.readingProgress, null, 0);
  building.listedAt = performance.now();
  sendWithSources({ type: 'list', id: building.id, console: buildConsole(), plan: planChoices() });
}

function chooseSources(list) {
  if (building.busy || list.length === 0) {
    return;
  }
  building.files = Array.prototype.slice.call(list);
  building.sources += 1;
  listSources();
}

// Files read with those chosen here already.
function addSources(list) {
  var added = Array.prototype.filter.call(list, function (file) { return building.files.indexOf(file) < 0; });
  if (added.length > 0 && !building.busy) {
    building.files = building.files.concat(added);
    building.sources += 1;
    listSources();
  }
}

// Pasted codes as a file: UTF-8 with its mark, named by the title given
// (which the game takes, as a listing's file name gives its title).
function addPasted() {
  var title = pasteTitle.value.trim();
  var text = pasteText.value;
  pasteNote.textContent = !title ? Texts.pasteNoTitle : !text.trim() ? Texts.pasteNoCodes : '';
  pasteNote.hidden = pasteNote.textContent === '';
  if (!pasteNote.hidden || building.busy) {
    (title ? pasteText : pasteTitle).focus();
    return;
  }
  var name = title.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_') + '.txt';
  var pasted = new File(['\ufeff' + text.replace(/\r?\n/g, '\r\n')], name, { type: 'text/plain' });
  pastedFiles.add(pasted);
  addSources([pasted]);
  pasteText.value = '';
  pasteTitle.value = '';
}

// Files the converter was given that belong here: read with those chosen
// here already, and the section brought into view.
export function takeSources(list) {
  addSources(list);
  buildHeading.setAttribute('tabindex', '-1');
  buildHeading.scrollIntoView();
  buildHeading.focus();
}

function clearRows() {
  Array.prototype.slice.call(gameTable.tBodies).forEach(function (body) { body.remove(); });
}

// The bar under the status: `done` of `total`, or, with no total, only that work goes on.
function showProgress(label, done, total) {
  progressLabel.textContent = label;
  if (total === 0) {
    progress.removeAttribute('value');
  } else {
    progress.max = total;
    progress.value = done;
  }
  progressLine.hidden = false;
}

function listed(m) {
  if (m.id !== building.id) {
    return;
  }
  if (m.changed) {
    // Read anew at a build: the table is the files as they are now.
    clearRows();
    building.boxes = [];
    building.plan = null;
    clearMessages();
  }
  building.machine = m.machine;
  building.games = m.games;
  building.listing = null;
  addMessages(m.diagnostics, m.hidden);
  // The table is shown as its rows are made, each slice's rows laid out as
  // they come (a table of thousands shown at once would hold the page), and
  // so is the plan of them all. Games may be ticked while the rest come:
  // the plan follows once every row is in.
  allGames.checked = true;
  allGames.indeterminate = false;
  buildGames.hidden = m.games.count === 0;
  showPlan(m.plan);
  var undecided = new Map(m.games.undecided.map(function (entry) { return [entry[0], entry]; }));
  var made = 0;
  function makeSlice() {
    if (m.id !== building.id) {
      return;  // the files were read again meanwhile
    }
    var until = performance.now() + RowSliceMs;
    var end = Math.min(m.games.count, made + MaxRowsPerSlice);
    var body = gameTable.tBodies[gameTable.tBodies.length - 1];
    while (made < end && (made % 8 !== 0 || performance.now() < until)) {
      if (made % RowsPerBody === 0) {
        body = gameTable.createTBody();
        body.setAttribute('role', 'rowgroup');
        body.style.containIntrinsicSize = 'auto ' + Math.min(RowsPerBody, m.games.count - made) * RowHeightRem + 'rem';
      }
      body.appendChild(gameRow(gameAt(m.games, made, undecided), made));
      made += 1;
    }
    if (made < m.games.count) {
      showProgress(Texts.rowsProgress, made, m.games.count);
      nextSlice.port1.onmessage = makeSlice;
      nextSlice.port2.postMessage(null);
    } else {
      rowsMade(m);
    }
  }
  makeSlice();
}

// Game i of the columns the worker sends (`undecided` by game).
function gameAt(games, i, undecided) {
  var files = [];
  for (var at = games.firstSource[i]; at < games.firstSource[i + 1]; at++) {
    files.push(games.sourceFiles[games.sourceList[at]]);
  }
  var others = undecided.get(i);
  return {
    title: games.titles[i], groups: games.groups[i], codes: games.codes[i], bytes: games.bytes[i], sources: files,
    undecided: others ? others[1] : [], why: others ? others[2] : 0,
  };
}

// A game's row: its box, its title with what the box's name leaves out
// (the files merged, the game it may be the same disc as), its counts and
// size, and the files it was read from.
function gameRow(game, i) {
  var row = document.createElement('tr');
  row.setAttribute('role', 'row');
  var tick = row.insertCell();
  tick.setAttribute('role', 'cell');
  var box = document.createElement('input');
  box.type = 'checkbox';
  // Unless every game was unticked while the rows were being made.
  box.checked = allGames.checked || allGames.indeterminate;
  box.id = 'game-' + i;
  box.setAttribute('aria-label', Texts.gameBox(game.title));
  box.addEventListener('change', chosenChanged);
  tick.appendChild(box);
  building.boxes.push(box);
  var title = document.createElement('th');
  title.scope = 'row';
  title.setAttribute('role', 'rowheader');
  title.id = 'game-title-' + i;
  title.textContent = game.title;
  row.appendChild(title);
  var described = [];
  if (game.sources.length > 1) {
    row.classList.add('merged');
    var merged = document.createElement('span');
    merged.className = 'row-note merged-note';
    merged.id = 'game-merged-' + i;
    merged.textContent = Texts.merged(game.sources.length);
    title.appendChild(merged);
    described.push(merged.id, 'game-sources-' + i);
  }
  if (game.undecided.length > 0) {
    row.classList.add('undecided');
    var undecided = document.createElement('span');
    undecided.className = 'row-note undecided-note';
    undecided.id = 'game-undecided-' + i;
    var mark = document.createElement('span');
    mark.className = 'mark';
    mark.textContent = Texts.undecidedMark;
    undecided.appendChild(mark);
    undecided.appendChild(document.createTextNode(' ' + Texts.undecided(game.undecided, game.why)));
    title.appendChild(undecided);
    described.push(undecided.id);
  }
  if (described.length > 0) {
    box.setAttribute('aria-describedby', described.join(' '));
  }
  [game.groups, game.codes].forEach(function (n) {
    var cell = row.insertCell();
    cell.setAttribute('role', 'cell');
    cell.className = 'number detail';
    cell.textContent = String(n);
  });
  var size = row.insertCell();
  size.setAttribute('role', 'cell');
  size.className = 'number';
  size.textContent = Texts.bytes(game.bytes);
  var from = row.insertCell();
  from.setAttribute('role', 'cell');
  from.className = 'sources-cell';
  from.id = 'game-sources-' + i;
  if (game.sources.length > 1) {
    // The files of a merged game one under the other, the first (whose title it has) first.
    var files = document.createElement('ul');
    files.className = 'source-files';
    game.sources.forEach(function (source) {
      var file = document.createElement('li');
      file.textContent = source;
      files.appendChild(file);
    });
    from.appendChild(files);
  } else {
    from.textContent = game.sources[0];
  }
  return row;
}

// Every row is in: the status says what was found, and games ticked or
// unticked while the rows came are planned now.
function rowsMade(m) {
  progressLine.hidden = true;
  building.listing = { failed: m.failed, diagnostics: m.diagnostics, hidden: m.hidden };
  showAllGames(chosenGames());
  var text = m.games.count ? Texts.listed(m.games.count, ConsoleNames[m.machine]) : Texts.noGames;
  text = m.failed ? text + ' ' + Texts.listedWithErrors : text;
  sayBuild(m.changed ? Texts.changedSinceRead(m.changed) + ' ' + text : text);
  // Choices changed while the files were read or the rows made ask for a plan of their own.
  if (m.plan.id !== building.planId) {
    planAgain();
  }
  // Two times from the files chosen: to the table put in, and to it drawn on
  // the screen, which is what a person waits for; the style and layout of a
  // long table come after the first.
  var listedAt = building.listedAt;
  document.body.dataset.listedMs = String(Math.round(performance.now() - listedAt));
  requestAnimationFrame(function () {
    setTimeout(function () {
      document.body.dataset.shownMs = String(Math.round(performance.now() - listedAt));
    }, 0);
  });
  document.body.dataset.listed = String(building.id);
  setBuilding(false);
  if (m.changed) {
    document.body.dataset.built = String(m.id);
    buildStatus.setAttribute('tabindex', '-1');
    buildStatus.focus();
  }
}

function showBytes(bytes) {
  // Over the limit, the bar runs past the limit's mark and shows the colour of too much.
  meter.max = Math.max(bytes, MaxListBytes);
  meter.value = bytes;
  meterText.textContent = Texts.meter(bytes) + (bytes > MaxListBytes ? Texts.over(bytes - MaxListBytes) : '');
  meterText.classList.toggle('over', bytes > MaxListBytes);
  meterText.dataset.bytes = String(bytes);
}

// The files a build would write, each with its games and bytes; what the
// plan leaves out, and why.
function showPlan(plan) {
  if (plan.id !== building.planId) {
    return;
  }
  building.plan = plan;
  showBytes(plan.bytes);
  partRows.textContent = '';
  plan.parts.forEach(function (part) {
    var row = partRows.insertRow();
    var name = document.createElement('th');
    name.scope = 'row';
    name.className = 'part-name';
    name.textContent = part.name;
    row.appendChild(name);
    var games = row.insertCell();
    games.className = 'part-games';
    // Each title whole on a line where it fits.
    part.games.forEach(function (i, n) {
      var title = document.createElement('span');
      title.textContent = building.games.titles[i] + (n + 1 < part.games.length ? '、' : '');
      games.appendChild(title);
    });
    var size = row.insertCell();
    size.className = 'number';
    size.textContent = Texts.bytes(part.bytes) + (part.bytes > MaxListBytes ? Texts.over(part.bytes - MaxListBytes) : '');
    size.classList.toggle('over', part.bytes > MaxListBytes);
  });
  // A game over the limit even alone stops the whole build, which writes all of its files or none.
  var tooLarge = plan.diagnostics.filter(function (d) { return d.kind === 'build-game-too-large'; })
    .map(function (d) { return d.subject; });
  partTable.hidden = plan.parts.length === 0;
  planNote.textContent = tooLarge.length ? Texts.leftOut(tooLarge)
    : plan.parts.length === 0 ? Texts.notPlanned : '';
  planNote.hidden = planNote.textContent === '';
  // Games ticked that may be one disc: said here, where the games are chosen, in the core's words.
  var undecided = plan.diagnostics.filter(function (d) { return d.kind === 'build-games-undecided'; });
  planUndecided.textContent = undecided.map(function (d) { return d.text; }).join(' ');
  planUndecided.hidden = undecided.length === 0;
  planView.hidden = plan.chosen.length === 0;
  updateBuild();
}

// A new plan for the games ticked, the name and the form: the meter and
// the plan follow, and what was built of the old plan is gone.
function planAgain() {
  var choices = planChoices();
  forgetBuilt();
  updateBuild();
  if (building.listing === null) {
    return;  // the files are being read; their games are planned once they are listed
  }
  choices.type = 'plan';
  choices.console = buildConsole();
  choices.chosen = chosenGames();
  sendWithSources(choices);
}

function showAllGames(chosen) {
  allGames.checked = chosen.length === building.boxes.length;
  allGames.indeterminate = chosen.length > 0 && chosen.length < building.boxes.length;
}

function chosenChanged() {
  showAllGames(chosenGames());
  planAgain();
}

// Writes the plan on show, part by part, as it was shown.
function startBuild() {
  if (buildButton.disabled || !planShown()) {
    return;
  }
  building.writing = building.plan;
  setBuilding(true);
  forgetBuilt();
  sayBuild(Texts.building);
  building.id += 1;
  building.listedAt = performance.now();
  sendWithSources({
    type: 'build', id: building.id, console: buildConsole(),
    parts: building.writing.parts.map(function (part) { return { name: part.name, games: part.games }; }),
    plan: {
      id: building.writing.id, name: building.writing.name, split: building.writing.split,
      chosen: building.writing.chosen,
    },
  }, true);
}

function built(m) {
  if (m.id !== building.id) {
    return;
  }
  clearMessages();
  if (m.unreadable) {
    // Nothing is built of a file that can no longer be read; choosing it again reads it.
    m.unreadable.forEach(function (name) {
      messages.add(name, null, { text: Texts.unreadable, severity: 0 });
    });
    messagesPart.hidden = false;
    buildInput.value = '';
    sayBuild(Texts.notBuiltUnreadable);
    document.body.dataset.built = String(m.id);
    setBuilding(false);
    focusBuilt();
    return;
  }
  var plan = building.writing;
  var listing = building.listing;
  // The messages of the whole build, in the order the command line's build gives them; the
  // pairs the rules could not decide on are those among the games chosen, which the plan names.
  var read = listing.diagnostics.filter(function (d) { return d.kind !== 'build-games-undecided'; });
  addMessages(read.concat(plan.diagnostics, m.diagnostics), listing.hidden);
  m.outputs.forEach(function (output) {
    var url = URL.createObjectURL(output.blob);
    building.urls.push(url);
    var item = document.createElement('li');
    item.appendChild(saveLink(url, output.name));
    item.appendChild(editButton(new File([output.blob], output.name), building.machine));
    buildSaves.appendChild(item);
  });
  buildSaves.hidden = m.outputs.length === 0;
  var ok = m.written && !listing.failed && !plan.failed;
  sayBuild(m.outputs.length === 0 ? Texts.notBuilt : ok ? Texts.built(m.outputs.length) : Texts.builtWithErrors);
  document.body.dataset.built = String(m.id);
  setBuilding(false);
  focusBuilt();
}

// A worker that failed, or a job that could not be handed to it, ends the
// job: the page says so and starts a new worker.
function workerFailed(fault) {
  console.error('quvconv: the worker failed: ' + (fault.reason || fault));
  progressLine.hidden = true;
  sayBuild(FaultText);
  end();
  start();
  setBuilding(false);
}

// After a build the focus goes to what it made, or to why it made nothing.
function focusBuilt() {
  var target = buildSaves.querySelector('a') || buildStatus;
  if (target === buildStatus) {
    buildStatus.setAttribute('tabindex', '-1');
  }
  target.focus();
}

// A reloaded page holds no file: whatever the browser kept of the choices goes.
function resetChoices() {
  buildInput.value = '';
  Array.prototype.forEach.call(document.querySelectorAll('#builder input'), function (field) {
    if (field.type === 'radio' || field.type === 'checkbox') {
      field.checked = field.defaultChecked;
    } else if (field.type === 'text') {
      field.value = field.defaultValue;
    }
  });
  pasteText.value = '';
  buildExtension.textContent = buildForm();
}

export function setUpBuilder() {
  resetChoices();
  watch(updateBuild);

  listen('listed', listed);
  listen('planned', showPlan);
  listen('built', built);
  listen('build-crashed', workerFailed);

  buildInput.addEventListener('change', function () {
    chooseSources(buildInput.files);
  });
  Array.prototype.forEach.call(document.querySelectorAll('input[name="build-console"]'), function (radio) {
    radio.addEventListener('change', listSources);
  });
  Array.prototype.forEach.call(document.querySelectorAll('input[name="build-form"]'), function (radio) {
    radio.addEventListener('change', function () {
      buildExtension.textContent = buildForm();
      planAgain();
    });
  });
  buildName.addEventListener('input', planAgain);
  split.addEventListener('change', planAgain);
  allGames.addEventListener('change', function () {
    building.boxes.forEach(function (box) { box.checked = allGames.checked; });
    chosenChanged();
  });
  buildButton.addEventListener('click', startBuild);
  pasteAdd.addEventListener('click', addPasted);
  dropZone(buildDrop, chooseSources);
}
