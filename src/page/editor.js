// The list editor: a text list opened (or a .bin as its conversion writes
// it, a cheat file as its import writes it, or a new one; codes pasted from
// a page are added to it as a game), checked by the core in the worker a moment after each
// change, its messages marked on their lines and listed below with the
// log's words and 説明 links, and saved as the .txt it is and the .bin it
// converts to. The editing itself is CodeMirror's, carried by the page
// before its own script as QuvEditorLibrary.

import { ConsoleNames, saveLink } from './controls.js';
import { guideLink, kindText } from './guide.js';
import { FaultText, end, idle, listen, send, start, watch } from './link.js';
import { SeverityClass, SeverityWords, messageLog, place } from './log.js';

var CheckAfterMs = 200;
var MaxListBytes = 32768;
var NewListName = 'quvlist';
var Texts = {
  editor: 'リストの編集',
  messages: 'リストのメッセージ',
  line: function (n) { return n + '行目'; },
  openIn: 'エディターで開く',
  opened: function (name) { return name + ' を開きました。'; },
  notOpened: function (name) { return name + ' を開けませんでした。'; },
  unreadable: 'ファイルが変更されたため読めません。もう一度選んでください。',
  imported: function (n) { return '取り込みについての' + n + '件のメッセージを「取り込みのメッセージ」に表示しました。'; },
  newList: function (machine) { return machine + ' の新しいリストです。'; },
  chooseConsole: '新しいリストを作るには、対象ゲーム機で PlayStation か Saturn を選んでください。',
  checking: '確認中…',
  clean: '問題はありません。',
  counts: function (errors, warnings) { return 'エラー ' + errors + '件、警告 ' + warnings + '件。'; },
  first: function (where, text) { return '最初のメッセージ: ' + (where ? where + ' ' : '') + text; },
  hidden: function (n) { return 'ほかに' + n + '件のメッセージがあります。'; },
  unencodable: function (c) {
    return '「' + c + '」はシフトJIS（コードページ932）にない文字のため、リストに保存できません。ほかの文字に書き換えてください。';
  },
  noBin: 'エラーがあるため .bin は保存できません。エラーを直すと保存できます。',
  noSave: 'シフトJISにない文字があるため保存できません。その文字を書き換えると保存できます。',
  pasteNoTitle: 'ゲームのタイトルを入力してください。',
  pasteNoCodes: 'コードを貼り付けてください。',
  pasteNoConsole: '貼り付けたコードを加えるには、対象ゲーム機で PlayStation か Saturn を選んでください。',
  pasted: function (title) { return '「' + title + '」をリストの最後に加えました。'; },
  notPasted: '貼り付けたコードからゲームを作れませんでした（「取り込みのメッセージ」を見てください）。',
  size: function (bytes) { return bytes === null ? '— / 32,768 Byte' : bytes.toLocaleString('en-US') + ' / 32,768 Byte'; },
};
var LintSeverity = ['error', 'warning', 'info'];

var section = document.getElementById('editor');
var fileInput = document.getElementById('edit-file');
var newButton = document.getElementById('edit-new');
var area = document.getElementById('edit-area');
var statusLine = document.getElementById('edit-status');
var messageList = document.getElementById('edit-messages');
var meter = document.getElementById('edit-meter');
var meterText = document.getElementById('edit-meter-text');
var saves = document.getElementById('edit-saves');
var importPart = document.getElementById('edit-import-messages');
var importLog = messageLog(document.getElementById('edit-log-list'));
var pasteTitle = document.getElementById('edit-paste-title');
var pasteText = document.getElementById('edit-paste-text');
var pasteAdd = document.getElementById('edit-paste-add');
var pasteNote = document.getElementById('edit-paste-note');

var view = null;
var name = NewListName;
var version = 0;     // of the text: one more with each change
var sent = -1;       // the version last sent to be checked, while its check runs
var checkedVersion = 0;  // the empty editor the page starts with has nothing to check
var checkedMachine = -1;  // the console the last check read the list as
var timer = null;
var openId = 0;
var urls = [];

function chosenConsole() {
  return Number(section.querySelector('input[name="edit-console"]:checked').value);
}

// The status is read out as it changes: what stays the same is not said again at each key.
function say(text) {
  if (statusLine.textContent !== text) {
    statusLine.textContent = text;
  }
}

// The policy's nonce, which the editor's style elements carry.
function styleNonce() {
  var policy = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
  var found = policy && /'nonce-([^']+)'/.exec(policy.content);
  return found ? found[1] : '';
}

function createView() {
  var L = QuvEditorLibrary;
  view = new L.EditorView({
    parent: area,
    state: L.EditorState.create({
      doc: '',
      extensions: [
        L.EditorView.cspNonce.of(styleNonce()),
        L.lineNumbers(), L.highlightActiveLineGutter(), L.highlightSpecialChars(), L.history(), L.drawSelection(),
        L.highlightActiveLine(), L.lintGutter(),
        L.keymap.of(L.defaultKeymap.concat(L.historyKeymap)),
        L.EditorView.contentAttributes.of({
          'aria-label': Texts.editor, tabindex: '0', spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off',
        }),
        L.EditorView.updateListener.of(function (update) {
          if (update.docChanged) {
            changed();
          }
        }),
      ],
    }),
  });
}

function changed() {
  version += 1;
  clearSaves();
  clearTimeout(timer);
  timer = setTimeout(check, CheckAfterMs);
}

// One check at a time: a change made while one runs is checked once it has answered.
function check() {
  timer = null;
  if (sent >= 0 || !idle() || checkedVersion === version) {
    return;
  }
  sent = version;
  send({
    type: 'edit-check', id: version, text: view.state.doc.toString(), name: name, console: chosenConsole(),
    modified: Date.now(),
  });
}

function clearSaves() {
  urls.forEach(function (url) { URL.revokeObjectURL(url); });
  urls = [];
  saves.textContent = '';
}

function showText(text, fileName) {
  name = fileName.replace(/\.[^.]*$/, '') || NewListName;
  importLog.clear();
  importPart.hidden = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The offsets in the editor of a message's line, or of each place on it
// that holds one of the characters it names.
function ranges(d, doc) {
  if (!(d.line > 0) || d.line > doc.lines) {
    return [];
  }
  var line = doc.line(d.line);
  if (d.kind === 'char-unshowable' && d.subject) {
    var found = [];
    Array.from(line.text).reduce(function (at, c) {
      if (d.subject.indexOf(c) >= 0) {
        found.push({ from: line.from + at, to: line.from + at + c.length });
      }
      return at + c.length;
    }, 0);
    if (found.length) {
      return found;
    }
  }
  return [{ from: line.from, to: line.to }];
}

function messageText(d) {
  return d.subject && d.kind !== 'char-unshowable' ? '「' + d.subject + '」: ' + d.text : d.text;
}

function lineButton(line) {
  var button = document.createElement('button');
  button.type = 'button';
  button.className = 'line-link';
  button.textContent = Texts.line(line);
  button.addEventListener('click', function () {
    if (line <= view.state.doc.lines) {
      var at = view.state.doc.line(line).from;
      view.dispatch({ selection: { anchor: at }, scrollIntoView: true });
    }
    view.focus();
  });
  return button;
}

function messageItem(d) {
  var item = document.createElement('li');
  item.className = SeverityClass[d.severity];
  var message = document.createElement('p');
  message.className = 'message';
  if (d.line > 0) {
    message.appendChild(lineButton(d.line));
    message.appendChild(document.createTextNode(' '));
  }
  var severity = document.createElement('span');
  severity.className = 'severity';
  severity.textContent = SeverityWords[d.severity];
  message.appendChild(severity);
  message.appendChild(document.createTextNode(' '));
  var text = document.createElement('span');
  text.className = 'text';
  text.textContent = messageText(d);
  message.appendChild(text);
  var link = guideLink(d.kind);
  if (link) {
    message.appendChild(document.createTextNode(' '));
    message.appendChild(link);
  }
  item.appendChild(message);
  return item;
}

function showChecked(m) {
  // The count of games and the list's size are the meter's; the rest are messages.
  var size = null;
  var shown = m.diagnostics.filter(function (d) {
    if (d.kind === 'list-size') {
      size = d.value;
    }
    return d.kind !== 'list-size' && d.kind !== 'games-read';
  });
  m.unencodable.forEach(function (u) {
    shown.push({ kind: '', severity: 0, line: u.line, column: u.column, character: u.character, text: Texts.unencodable(u.character) });
  });
  shown.sort(function (a, b) { return (a.line > 0 ? a.line : Infinity) - (b.line > 0 ? b.line : Infinity); });
  var doc = view.state.doc;
  var marks = [];
  shown.forEach(function (d) {
    var places = d.character ? [{ from: doc.line(d.line).from + d.column - 1, to: doc.line(d.line).from + d.column - 1 + d.character.length }]
      : ranges(d, doc);
    places.forEach(function (p) {
      marks.push({ from: p.from, to: p.to, severity: LintSeverity[d.severity], message: messageText(d) });
    });
  });
  view.dispatch(QuvEditorLibrary.setDiagnostics(view.state, marks));
  messageList.textContent = '';
  shown.forEach(function (d) { messageList.appendChild(messageItem(d)); });
  if (m.hidden > 0) {
    messageList.appendChild(messageItem({ severity: 2, text: Texts.hidden(m.hidden) }));
  }
  meter.value = size === null ? meter.value : Math.min(size, MaxListBytes);
  meterText.textContent = Texts.size(size);
  meterText.classList.toggle('over', size !== null && size > MaxListBytes);
  var errors = shown.filter(function (d) { return d.severity === 0; }).length;
  var warnings = shown.filter(function (d) { return d.severity === 1; }).length;
  var first = shown.filter(function (d) { return d.severity < 2; })[0];
  say(first ? Texts.counts(errors, warnings) + ' ' + Texts.first(place(first) || '', messageText(first)) : Texts.clean);
  section.dataset.checked = String(m.id);
}

function offer(blob, fileName) {
  var url = URL.createObjectURL(blob);
  urls.push(url);
  var item = document.createElement('li');
  item.appendChild(saveLink(url, fileName));
  saves.appendChild(item);
}

function showSaves(m, unencodable) {
  clearSaves();
  if (unencodable) {
    saves.appendChild(noteItem(Texts.noSave));
    return;
  }
  offer(m.txt, name + '.txt');
  if (m.bin) {
    offer(m.bin, name + '.bin');
  } else {
    saves.appendChild(noteItem(Texts.noBin));
  }
}

function noteItem(text) {
  var item = document.createElement('li');
  item.className = 'refused';
  item.textContent = text;
  return item;
}

// Opens `file` in the editor: a .txt, a .bin as its conversion writes it, a
// .cht (for the console chosen) as the import writes it. A list another
// section read as `machine` (a console, or -1) is read so here too.
export function openInEditor(file, machine) {
  if (machine >= 0) {
    section.querySelector('input[name="edit-console"][value="' + machine + '"]').checked = true;
  }
  openId += 1;
  say(Texts.checking);
  send({ type: 'edit-open', id: openId, file: file, console: chosenConsole() });
  section.scrollIntoView();
}

// A button that opens `file`, read as `machine`, in the editor, for a row of another section.
export function editButton(file, machine) {
  var button = document.createElement('button');
  button.type = 'button';
  button.className = 'edit-open';
  button.textContent = Texts.openIn;
  button.addEventListener('click', function () { openInEditor(file, machine); });
  return button;
}

// Codes pasted from a page, made into a game by the core's import (as a
// listing, titled as given, for the console chosen or the one the list is
// read as) and added at the end of the list: nothing written is replaced.
function addPasted() {
  var title = pasteTitle.value.trim();
  var text = pasteText.value;
  var machine = chosenConsole() >= 0 ? chosenConsole() : checkedMachine;
  var problem = !title ? Texts.pasteNoTitle : !text.trim() ? Texts.pasteNoCodes : machine < 0 ? Texts.pasteNoConsole : '';
  pasteNote.textContent = problem;
  pasteNote.hidden = problem === '';
  if (problem) {
    (!title ? pasteTitle : !text.trim() ? pasteText : section.querySelector('input[name="edit-console"]')).focus();
    return;
  }
  openId += 1;
  say(Texts.checking);
  send({ type: 'edit-paste', id: openId, title: title, text: text, console: machine });
}

// The games of an imported list after what the editor holds, or the whole
// list, header and all, in an empty editor.
function appendGames(list, title) {
  var doc = view.state.doc.toString();
  if (doc.trim() === '') {
    showText(list, title.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_') + '.txt');
    return;
  }
  var games = list.replace(/^(?:#[^\n]*\n|[ \t]*\n)*/, '');
  // One blank line between the last game and the new one, as the import writes games apart.
  var insert = (doc.endsWith('\n\n') ? '' : doc.endsWith('\n') ? '\n' : '\n\n') + games;
  view.dispatch({
    changes: { from: doc.length, insert: insert },
    selection: { anchor: doc.length + insert.length - games.length },
    scrollIntoView: true,
  });
}

function newList() {
  var machine = chosenConsole();
  if (machine < 0) {
    say(Texts.chooseConsole);
    return;
  }
  showText('#--- ' + ConsoleNames[machine] + ' ---\n#\n', NewListName);
  say(Texts.newList(ConsoleNames[machine]));
}

export function setUpEditor() {
  createView();
  meterText.textContent = Texts.size(0);
  listen('edit-opened', function (m) {
    if (m.id !== openId) {
      return;
    }
    if (m.text === null) {
      messageList.textContent = '';
      m.diagnostics.forEach(function (d) {
        messageList.appendChild(messageItem(d.text ? d : { kind: d.kind, severity: 0, text: kindText(d.kind) }));
      });
      say(m.unreadable ? Texts.unreadable : Texts.notOpened(m.name));
      fileInput.value = '';
      return;
    }
    showText(m.text, m.name);
    section.dataset.opened = String(version);
    say(Texts.opened(m.name) + (m.diagnostics.length ? ' ' + Texts.imported(m.diagnostics.length) : ''));
    // What the import of a cheat file left out or changed, beside the list it made.
    importLog.clear();
    importLog.addAll(m.diagnostics, 0, m.name, true);
    importPart.hidden = m.diagnostics.length === 0;
  });
  listen('edit-pasted', function (m) {
    if (m.id !== openId) {
      return;
    }
    if (m.text !== null) {
      appendGames(m.text, m.name);
      pasteTitle.value = '';
      pasteText.value = '';
    }
    // What the import made of the paste: lines it skipped, codes it left out.
    importLog.clear();
    importLog.addAll(m.diagnostics, 0, m.name, true);
    importPart.hidden = m.diagnostics.length === 0;
    say(m.text === null ? Texts.notPasted
      : Texts.pasted(m.name) + (m.diagnostics.length ? ' ' + Texts.imported(m.diagnostics.length) : ''));
  });
  listen('edit-checked', function (m) {
    sent = -1;
    checkedVersion = m.id;
    checkedMachine = m.machine;
    if (m.id === version) {
      showChecked(m);
      section.dataset.unencodable = String(m.unencodable.length);
    } else {
      check();
    }
  });
  listen('edit-saves', function (m) {
    if (m.id === version) {
      showSaves(m, section.dataset.unencodable !== '0');
    }
  });
  // A worker ended by a stop or a fault answers no more: the text is checked anew by the next one.
  watch(function () {
    if (!idle()) {
      return;
    }
    sent = -1;
    if (checkedVersion !== version && timer === null) {
      check();
    }
  });
  listen('edit-crashed', function (m) {
    console.error('quvconv: the editor\'s job failed: ' + m.reason);
    say(FaultText);
    end();
    start();
  });
  fileInput.addEventListener('change', function () {
    if (fileInput.files.length) {
      openInEditor(fileInput.files[0], -1);
    }
  });
  newButton.addEventListener('click', newList);
  pasteAdd.addEventListener('click', addPasted);
  // The list is read as the console chosen: it is checked again.
  section.querySelectorAll('input[name="edit-console"]').forEach(function (radio) {
    radio.addEventListener('change', changed);
  });
}
