// The page: chooses files, hands them to the worker, and shows what comes
// back. Every text about a list comes from the core; the page adds only
// the file's name and the line or offset in front of it.
'use strict';
(function () {
  var ProgressAfterMs = 500;
  var DirectionNames = ['.TXT→.BIN', '.BIN→.TXT'];
  var ConsoleNames = ['Playstation', 'Saturn'];
  var Texts = {
    ready: '準備ができました。ファイルを選んでください。',
    chosen: function (n) { return n + '個のファイルを選びました。'; },
    running: '変換中…',
    checking: 'チェック中…',
    finished: '変換が終了しました。',
    checked: 'チェックが終了しました。',
    stopped: '中止しました。',
    stoppedFile: '中止しました。このファイルは変換されていません。',
    noFiles: '変換元ファイルを選択してください。',
    crashed: '内部エラーのため処理を続けられませんでした。',
    noWorker: 'このブラウザーではこのページを使えません（Web Worker を起動できません）。',
    line: function (n) { return n + '行目'; },
    offset: function (n) { return 'オフセット ' + n; },
    download: function (name) { return name + ' を保存'; },
    guide: '説明',
    ok: '変換しました',
    okWarnings: '変換しました（警告あり）',
    refused: '変換していません',
    checkedOk: '問題はありません',
    checkedBad: '問題があります',
    hidden: function (n) { return 'ほかに' + n + '件のメッセージがあります（行についてのメッセージは最初の1000件だけを表示しています）。'; },
    summary: function (all, failed, check) {
      return check ? '問題のないファイル ' + (all - failed) + '個、問題のあるファイル ' + failed + '個。'
        : '変換したファイル ' + (all - failed) + '個、変換していないファイル ' + failed + '個。';
    },
  };

  var form = document.getElementById('form');
  var input = document.getElementById('files');
  var drop = document.getElementById('drop');
  var table = document.getElementById('file-table');
  var rows = document.getElementById('file-rows');
  var start = document.getElementById('start');
  var stop = document.getElementById('stop');
  var checkOnly = document.getElementById('check-only');
  var log = document.getElementById('log');
  var status = document.getElementById('status');
  var progressLine = document.getElementById('progress-line');
  var progress = document.getElementById('progress');
  var progressLabel = document.getElementById('progress-label');
  var directionSummary = document.getElementById('direction-summary');
  var guide = document.getElementById('guide');

  var files = [];      // { file, direction, output, row, resultCell, url }
  var worker = null;
  var workerReady = false;
  var running = null;  // { check, startedAt, timer, current }
  var describeId = 0;

  function setState(state) {
    document.body.dataset.state = state;
  }

  function say(text) {
    status.textContent = text;
  }

  function newWorker() {
    var source = document.getElementById('worker-source').textContent;
    var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    try {
      worker = new Worker(url);
    } catch (e) {
      say(Texts.noWorker);
      return;
    } finally {
      URL.revokeObjectURL(url);
    }
    workerReady = false;
    worker.onmessage = function (event) { onWorkerMessage(event.data); };
    worker.onerror = function (event) {
      event.preventDefault();
    };
  }

  function onWorkerMessage(m) {
    switch (m.type) {
    case 'ready':
      workerReady = true;
      // A worker started anew after a stop says nothing: the page said it was stopped.
      if (!document.body.dataset.readyMs) {
        document.body.dataset.readyMs = String(Math.round(performance.now()));
        setState('ready');
        say(files.length ? Texts.chosen(files.length) : Texts.ready);
      }
      updateStart();
      break;
    case 'described':
      if (m.id === describeId) {
        showFiles(m.files);
      }
      break;
    case 'file-start':
      running.current = m.index;
      setResult(files[m.index], running.check ? Texts.checking : Texts.running);
      progress.value = 0;
      progressLabel.textContent = (running.check ? Texts.checking : Texts.running) + ' ' + files[m.index].file.name +
        ' (' + (m.index + 1) + '/' + files.length + ')';
      break;
    case 'progress':
      progress.value = m.total > 0 ? m.done / m.total : 0;
      break;
    case 'file-end':
      fileEnded(files[m.index], m);
      break;
    case 'crashed':
      addEntry(files[m.index].file.name, null, Texts.crashed, 'error');
      setResult(files[m.index], Texts.refused);
      worker.terminate();
      finish(Texts.crashed);
      newWorker();
      break;
    case 'violation':
      console.error('quvconv: the worker was refused ' + m.directive + ' ' + m.blocked);
      break;
    case 'done':
      running.aborted = m.aborted;
      finish((running.check ? Texts.checked : Texts.finished) + ' ' +
        Texts.summary(files.length, running.failures, running.check));
      break;
    }
  }

  function updateStart() {
    start.disabled = !workerReady || running !== null;
    stop.disabled = running === null;
    input.disabled = running !== null;
  }

  function chooseFiles(list) {
    if (running) {
      return;
    }
    files.forEach(function (f) { if (f.url) { URL.revokeObjectURL(f.url); } });
    files = Array.prototype.map.call(list, function (file) { return { file: file }; });
    rows.textContent = '';
    table.hidden = files.length === 0;
    describeId += 1;
    worker.postMessage({ type: 'describe', id: describeId, names: files.map(function (f) { return f.file.name; }) });
  }

  function showFiles(described) {
    var directions = {};
    files.forEach(function (f, i) {
      f.direction = described[i].direction;
      f.output = described[i].output;
      var row = rows.insertRow();
      var name = document.createElement('th');
      name.scope = 'row';
      name.textContent = f.file.name;
      row.appendChild(name);
      row.insertCell().textContent = f.direction >= 0 ? DirectionNames[f.direction] : '—';
      f.resultCell = row.insertCell();
      f.row = row;
      if (f.direction >= 0) {
        directions[DirectionNames[f.direction]] = true;
      }
    });
    var shown = Object.keys(directions);
    directionSummary.textContent = shown.length ? shown.join(' / ') : 'ファイルの拡張子で決まります（.TXT→.BIN / .BIN→.TXT）。';
    say(files.length ? Texts.chosen(files.length) : Texts.ready);
    updateStart();
  }

  function chosenConsole() {
    return Number(form.elements.console.value);
  }

  function place(d) {
    if (d.line > 0) {
      return Texts.line(d.line);
    }
    if (d.offset >= 0) {
      return Texts.offset(d.offset);
    }
    return null;
  }

  function addEntry(fileName, where, text, severity, kind) {
    var item = document.createElement('li');
    item.className = severity;
    var head = document.createElement('span');
    head.className = 'where';
    head.textContent = fileName + (where ? ' ' + where : '') + ': ';
    item.appendChild(head);
    text.split('\n').forEach(function (line, i) {
      if (i > 0) {
        item.appendChild(document.createElement('br'));
      }
      item.appendChild(document.createTextNode(line));
    });
    if (kind && document.getElementById('kind-' + kind)) {
      var link = document.createElement('a');
      link.href = '#kind-' + kind;
      link.className = 'guide-link';
      link.textContent = Texts.guide;
      link.setAttribute('aria-label', Texts.guide + ': ' + kind);
      item.appendChild(document.createTextNode(' '));
      item.appendChild(link);
    }
    item.dataset.kind = kind || '';
    log.appendChild(item);
    return item;
  }

  var SeverityClass = ['error', 'warning', 'note'];

  function setResult(f, text, link) {
    f.resultCell.textContent = text;
    if (link) {
      f.resultCell.appendChild(document.createTextNode(' '));
      f.resultCell.appendChild(link);
    }
  }

  function fileEnded(f, m) {
    var name = f.file.name;
    m.diagnostics.forEach(function (d) {
      var text = d.subject ? '「' + d.subject + '」: ' + d.text : d.text;
      addEntry(name, place(d), text, SeverityClass[d.severity], d.kind);
    });
    if (m.hidden > 0) {
      addEntry(name, null, Texts.hidden(m.hidden), 'note');
    }
    var machine = m.machine >= 0 ? '（' + ConsoleNames[m.machine] + '）' : '';
    if (m.failed) {
      running.failures += 1;
      // As the window does, a refused line also says that nothing was written.
      if (!running.check && m.diagnostics.some(function (d) { return d.line > 0 && d.severity === 0; })) {
        running.refusedFiles.push(name);
      }
      setResult(f, (running.check ? Texts.checkedBad : Texts.refused) + machine);
      return;
    }
    if (running.check) {
      setResult(f, Texts.checkedOk + machine);
      return;
    }
    f.url = URL.createObjectURL(m.output);
    var link = document.createElement('a');
    link.href = f.url;
    link.download = f.output;
    link.textContent = f.output;
    link.setAttribute('aria-label', Texts.download(f.output));
    var warned = m.diagnostics.some(function (d) { return d.severity === 1; });
    setResult(f, (warned ? Texts.okWarnings : Texts.ok) + machine, link);
  }

  function begin() {
    if (running || !workerReady) {
      return;
    }
    if (files.length === 0) {
      say(Texts.noFiles);
      input.focus();
      return;
    }
    log.textContent = '';
    files.forEach(function (f) {
      if (f.url) {
        URL.revokeObjectURL(f.url);
        f.url = null;
      }
      setResult(f, '');
    });
    running = {
      check: checkOnly.checked, console: chosenConsole(), startedAt: performance.now(), current: 0,
      refusedFiles: [], failures: 0,
    };
    running.timer = setTimeout(function () { progressLine.hidden = false; }, ProgressAfterMs);
    setState('running');
    say(running.check ? Texts.checking : Texts.running);
    updateStart();
    worker.postMessage({
      type: 'run', files: files.map(function (f) { return f.file; }), console: running.console,
      check: running.check,
    });
  }

  function finish(text) {
    var r = running;
    clearTimeout(r.timer);
    progressLine.hidden = true;
    r.refusedFiles.forEach(function (name) {
      addEntry(name, null, r.aborted, 'error');
    });
    document.body.dataset.elapsedMs = String(Math.round(performance.now() - r.startedAt));
    running = null;
    setState('done');
    say(text);
    updateStart();
  }

  function halt() {
    if (!running) {
      return;
    }
    worker.terminate();
    var f = files[running.current];
    addEntry(f.file.name, null, Texts.stoppedFile, 'warning');
    setResult(f, Texts.refused);
    running.aborted = '';
    running.refusedFiles = [];
    finish(Texts.stopped);
    newWorker();
    start.focus();
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    begin();
  });
  stop.addEventListener('click', halt);
  input.addEventListener('change', function () { chooseFiles(input.files); });

  ['dragenter', 'dragover'].forEach(function (type) {
    drop.addEventListener(type, function (event) {
      event.preventDefault();
      drop.classList.add('dropping');
    });
  });
  drop.addEventListener('dragleave', function () { drop.classList.remove('dropping'); });
  drop.addEventListener('drop', function (event) {
    event.preventDefault();
    drop.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files.length) {
      chooseFiles(event.dataTransfer.files);
    }
  });
  // A file dropped beside the frame must not replace the page.
  window.addEventListener('dragover', function (event) { event.preventDefault(); });
  window.addEventListener('drop', function (event) { event.preventDefault(); });

  // A link to the guide opens it first, then goes to the entry.
  document.addEventListener('click', function (event) {
    var link = event.target.closest && event.target.closest('a[href^="#kind-"]');
    if (!link) {
      return;
    }
    event.preventDefault();
    var target = document.getElementById(link.getAttribute('href').slice(1));
    guide.open = true;
    target.setAttribute('tabindex', '-1');
    target.scrollIntoView();
    target.focus();
  });

  newWorker();
}());
