// The page: chooses files, hands them to the worker, and shows what comes
// back. Every text about a list comes from the core; the page adds the
// file's name, the line or offset and what the line says in front of it,
// and hints that name its own controls.
'use strict';
(function () {
  var ProgressAfterMs = 500;
  var DirectionNames = ['.TXT→.BIN', '.BIN→.TXT'];
  var ConsoleNames = ['Playstation', 'Saturn'];
  var SeverityClass = ['error', 'warning', 'note'];
  var SeverityWords = ['エラー', '警告', '情報'];
  // A line longer than this is cut for the log; the editor shows the rest.
  var ShownLineLength = 200;
  var Texts = {
    ready: '準備ができました。ファイルを選んでください。',
    chosen: function (n) { return n + '個のファイルを選びました。'; },
    running: '変換中…',
    checking: 'チェック中…',
    finished: '変換が終了しました。',
    checked: 'チェックが終了しました。',
    stopped: '中止しました。',
    stoppedFile: '中止しました。このファイルは変換されていません。',
    notRun: '中止したため変換していません',
    crashed: '内部エラーのため処理を続けられませんでした。',
    noWorker: 'このブラウザーではこのページを使えません（Web Worker を起動できません）。',
    line: function (n) { return n + '行目'; },
    offset: function (n) { return 'オフセット ' + n; },
    lineContent: function (n) { return n + '行目の内容: '; },
    emptyLine: '（空の行）',
    save: '保存',
    guide: '説明',
    back: 'メッセージに戻る',
    ok: '変換しました',
    okWarnings: '変換しました（警告あり）',
    refused: '変換していません',
    refusedWhenChosen: '変換できません: ',
    changed: 'ファイルが変更されたため読めません。もう一度選んでください。',
    checkedOk: '問題はありません',
    checkedBad: '問題があります',
    hidden: function (n) { return 'ほかに' + n + '件のメッセージがあります（行についてのメッセージは最初の1000件だけを表示しています）。'; },
    listing: '読み込み中…',
    noGames: 'ゲームが見つかりませんでした。',
    listed: function (games, machine) { return games + '本のゲームが見つかりました（' + machine + '）。入れるゲームを選んで「リストを作る」を押してください。'; },
    listedWithErrors: '読めなかったファイルがあります（メッセージを見てください）。',
    gameBox: function (title) { return title + ' を入れる'; },
    bytes: function (n) { return n.toLocaleString('en-US') + ' Byte'; },
    meter: function (n) { return n.toLocaleString('en-US') + ' / 32,768 Byte'; },
    over: function (n) { return '（' + n.toLocaleString('en-US') + ' Byte 多すぎます）'; },
    building: '作成中…',
    built: function (n) { return n > 1 ? n + '個のファイルに分けて作りました。' : 'リストを作りました。'; },
    builtWithErrors: '作りましたが、読めなかったファイルかゲームがあります（メッセージを見てください）。',
    notBuilt: 'リストを作れませんでした（メッセージを見てください）。',
    summary: function (done, notDone, check) {
      return check ? '問題のないファイル ' + done + '個、問題のあるファイル ' + notDone + '個。'
        : '変換したファイル ' + done + '個、変換していないファイル ' + notDone + '個。';
    },
  };

  var form = document.getElementById('form');
  var input = document.getElementById('files');
  var drop = document.getElementById('drop');
  var results = document.getElementById('results');
  var resultsHeading = document.getElementById('results-heading');
  var rows = document.getElementById('file-rows');
  var saveAllLine = document.getElementById('save-all-line');
  var saveAll = document.getElementById('save-all');
  var start = document.getElementById('start');
  var stop = document.getElementById('stop');
  var checkOnly = document.getElementById('check-only');
  var log = document.getElementById('log-list');
  var status = document.getElementById('status');
  var progressLine = document.getElementById('progress-line');
  var progress = document.getElementById('progress');
  var progressLabel = document.getElementById('progress-label');
  var guide = document.getElementById('guide');

  var files = [];      // { file, direction, output, row, resultCell, url, ended }
  var kinds = {};      // kind id → { severity, text }, from the core
  var worker = null;
  var workerReady = false;
  var running = null;  // { check, startedAt, timer, current, refusedFiles, failures, converted }
  var describeId = 0;
  var entryCount = 0;
  var zipUrl = null;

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

  // The guide's entries are headed by the messages themselves, as the core words them.
  function headGuide() {
    Object.keys(kinds).forEach(function (kind) {
      var heading = document.getElementById('kind-' + kind);
      if (heading) {
        heading.textContent = kinds[kind].text.replace(/\n/g, ' ');
      }
    });
  }

  function onWorkerMessage(m) {
    switch (m.type) {
    case 'ready':
      workerReady = true;
      // A worker started anew after a stop says nothing: the page said it was stopped.
      if (!document.body.dataset.readyMs) {
        m.kinds.forEach(function (k) { kinds[k.kind] = k; });
        headGuide();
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
      addEntry(files[m.index].file.name, null, { text: Texts.crashed, severity: 0 });
      setResult(files[m.index], Texts.refused);
      files[m.index].ended = true;
      running.failures += 1;
      worker.terminate();
      workerReady = false;
      finish(Texts.crashed);
      newWorker();
      break;
    case 'listed':
      listed(m);
      break;
    case 'measured':
      measured(m);
      break;
    case 'built':
      built(m);
      break;
    case 'build-crashed':
      console.error('quvconv: the worker failed: ' + m.reason);
      building.busy = false;
      sayBuild(Texts.crashed);
      worker.terminate();
      workerReady = false;
      newWorker();
      updateBuild();
      break;
    case 'violation':
      console.error('quvconv: the worker was refused ' + m.directive + ' ' + m.blocked);
      break;
    case 'done':
      running.aborted = m.aborted;
      finish((running.check ? Texts.checked : Texts.finished) + ' ' +
        Texts.summary(running.converted, running.failures, running.check));
      break;
    case 'zipped':
      if (m.run === describeId && running === null) {
        zipUrl = URL.createObjectURL(m.zip);
        saveAll.href = zipUrl;
        saveAll.download = m.name;
        saveAllLine.hidden = false;
      }
      break;
    }
  }

  function convertible() {
    return files.some(function (f) { return f.direction >= 0; });
  }

  // 変換開始 works only when the worker is ready and there is something to convert.
  function updateStart() {
    start.disabled = !workerReady || running !== null || building.busy || !convertible();
    stop.disabled = running === null;
    input.disabled = running !== null;
    updateBuild();
  }

  function forgetResults() {
    files.forEach(function (f) {
      if (f.url) {
        URL.revokeObjectURL(f.url);
        f.url = null;
      }
    });
    if (zipUrl) {
      URL.revokeObjectURL(zipUrl);
      zipUrl = null;
    }
    saveAllLine.hidden = true;
    saveAll.removeAttribute('href');
  }

  function chooseFiles(list) {
    if (running) {
      return;
    }
    forgetResults();
    files = Array.prototype.map.call(list, function (file) { return { file: file }; });
    rows.textContent = '';
    results.hidden = files.length === 0;
    describeId += 1;
    updateStart();
    worker.postMessage({ type: 'describe', id: describeId, names: files.map(function (f) { return f.file.name; }) });
  }

  function guideLink(kind) {
    if (!kind || !document.getElementById('kind-' + kind)) {
      return null;
    }
    var link = document.createElement('a');
    link.href = '#kind-' + kind;
    link.className = 'guide-link';
    link.textContent = Texts.guide;
    return link;
  }

  function showFiles(described) {
    files.forEach(function (f, i) {
      f.direction = described[i].direction;
      f.output = described[i].output;
      var row = rows.insertRow();
      var name = document.createElement('th');
      name.scope = 'row';
      name.textContent = f.file.name;
      row.appendChild(name);
      var direction = row.insertCell();
      direction.className = 'direction';
      direction.textContent = f.direction >= 0 ? DirectionNames[f.direction] : '—';
      f.resultCell = row.insertCell();
      f.row = row;
      // A file of another kind is refused as soon as it is chosen, with the core's reason.
      if (f.direction < 0) {
        setResult(f, Texts.refusedWhenChosen + kinds['wrong-extension'].text, guideLink('wrong-extension'), 'refused');
      }
    });
    say(files.length ? Texts.chosen(files.length) : Texts.ready);
    document.body.dataset.chosen = String(describeId);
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

  // The line a message names, as an editor shows it: its number, then its text.
  function sourceLine(number, text) {
    var pre = document.createElement('pre');
    pre.className = 'source-line';
    var spoken = document.createElement('span');
    spoken.className = 'visually-hidden';
    spoken.textContent = Texts.lineContent(number);
    pre.appendChild(spoken);
    var gutter = document.createElement('span');
    gutter.className = 'gutter';
    gutter.setAttribute('aria-hidden', 'true');
    gutter.textContent = String(number);
    pre.appendChild(gutter);
    var code = document.createElement('code');
    if (text.length === 0) {
      code.className = 'empty-line';
      code.textContent = Texts.emptyLine;
    } else {
      code.textContent = text.length > ShownLineLength ? text.slice(0, ShownLineLength) + '…' : text;
    }
    pre.appendChild(code);
    return pre;
  }

  // One message: the file's name and place, the word for its severity, the
  // core's text, a link to the guide, and the line it names.
  function addEntry(fileName, where, d) {
    var item = document.createElement('li');
    item.className = SeverityClass[d.severity];
    item.id = 'message-' + (++entryCount);
    item.tabIndex = -1;
    var message = document.createElement('p');
    message.className = 'message';
    var head = document.createElement('span');
    head.className = 'where';
    head.textContent = fileName + (where ? ' ' + where : '') + ':';
    if (fileName || where) {
      message.appendChild(head);
      message.appendChild(document.createTextNode(' '));
    }
    var severity = document.createElement('span');
    severity.className = 'severity';
    severity.textContent = SeverityWords[d.severity];
    message.appendChild(severity);
    message.appendChild(document.createTextNode(' '));
    var text = document.createElement('span');
    text.className = 'text';
    (d.subject ? '「' + d.subject + '」: ' + d.text : d.text).split('\n').forEach(function (line, i) {
      if (i > 0) {
        text.appendChild(document.createElement('br'));
      }
      text.appendChild(document.createTextNode(line));
    });
    message.appendChild(text);
    var link = guideLink(d.kind);
    if (link) {
      message.appendChild(document.createTextNode(' '));
      message.appendChild(link);
    }
    item.appendChild(message);
    if (typeof d.lineText === 'string') {
      item.appendChild(sourceLine(d.line, d.lineText));
    }
    item.dataset.kind = d.kind || '';
    log.appendChild(item);
    return item;
  }

  function setResult(f, text, link, className) {
    f.resultCell.textContent = '';
    var line = document.createElement('span');
    line.textContent = text;
    if (className) {
      line.className = className;
    }
    f.resultCell.appendChild(line);
    if (link) {
      f.resultCell.appendChild(document.createTextNode(' '));
      f.resultCell.appendChild(link);
    }
  }

  function fileEnded(f, m) {
    var name = f.file.name;
    f.ended = true;
    m.diagnostics.forEach(function (d) {
      addEntry(name, place(d), d);
    });
    if (m.hidden > 0) {
      addEntry(name, null, { text: Texts.hidden(m.hidden), severity: 2 });
    }
    var machine = m.machine >= 0 ? '（' + ConsoleNames[m.machine] + '）' : '';
    if (m.unreadable) {
      running.failures += 1;
      setResult(f, Texts.changed, null, 'refused');
      // Choosing the very same file again must be seen as a choice.
      input.value = '';
      return;
    }
    if (m.failed) {
      running.failures += 1;
      // As the window does, a refused line also says that nothing was written.
      if (!running.check && m.diagnostics.some(function (d) { return d.line > 0 && d.severity === 0; })) {
        running.refusedFiles.push(name);
      }
      setResult(f, (running.check ? Texts.checkedBad : Texts.refused) + machine, null, 'refused');
      return;
    }
    running.converted += 1;
    if (running.check) {
      setResult(f, Texts.checkedOk + machine);
      return;
    }
    f.url = URL.createObjectURL(m.output);
    var link = document.createElement('a');
    link.href = f.url;
    link.download = f.output;
    link.className = 'save';
    link.textContent = Texts.save + '（' + f.output + '）';
    var warned = m.diagnostics.some(function (d) { return d.severity === 1; });
    setResult(f, (warned ? Texts.okWarnings : Texts.ok) + machine, null);
    f.resultCell.appendChild(document.createElement('br'));
    f.resultCell.appendChild(link);
  }

  function begin() {
    if (running || !workerReady || !convertible()) {
      return;
    }
    log.textContent = '';
    forgetResults();
    files.forEach(function (f) {
      f.ended = f.direction < 0;
      if (!f.ended) {
        setResult(f, '');
      }
    });
    running = {
      check: checkOnly.checked, console: chosenConsole(), startedAt: performance.now(), current: 0,
      refusedFiles: [], failures: 0, converted: 0,
    };
    running.timer = setTimeout(function () { progressLine.hidden = false; }, ProgressAfterMs);
    setState('running');
    say(running.check ? Texts.checking : Texts.running);
    updateStart();
    worker.postMessage({
      type: 'run', id: describeId, console: running.console, check: running.check,
      files: files.map(function (f) { return f.direction >= 0 ? f.file : null; }),
    });
  }

  function finish(text) {
    var r = running;
    clearTimeout(r.timer);
    progressLine.hidden = true;
    r.refusedFiles.forEach(function (name) {
      addEntry(name, null, { text: r.aborted, severity: 0 });
    });
    document.body.dataset.elapsedMs = String(Math.round(performance.now() - r.startedAt));
    running = null;
    setState('done');
    say(text);
    updateStart();
    resultsHeading.focus();
  }

  function halt() {
    if (!running) {
      return;
    }
    worker.terminate();
    workerReady = false;
    var f = files[running.current];
    addEntry(f.file.name, null, { text: Texts.stoppedFile, severity: 1 });
    setResult(f, Texts.refused, null, 'refused');
    f.ended = true;
    var notRun = 1;
    files.forEach(function (other) {
      if (!other.ended) {
        setResult(other, Texts.notRun, null, 'refused');
        notRun += 1;
      }
    });
    running.aborted = '';
    running.refusedFiles = [];
    finish(Texts.stopped + ' ' + Texts.summary(running.converted, running.failures + notRun, running.check));
    newWorker();
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    begin();
  });
  stop.addEventListener('click', halt);
  input.addEventListener('change', function () {
    if (input.files.length) {
      chooseFiles(input.files);
    }
  });

  // Files dropped on `zone` are chosen as if picked with its file input.
  function dropZone(zone, choose) {
    ['dragenter', 'dragover'].forEach(function (type) {
      zone.addEventListener(type, function (event) {
        event.preventDefault();
        zone.classList.add('dropping');
      });
    });
    zone.addEventListener('dragleave', function () { zone.classList.remove('dropping'); });
    zone.addEventListener('drop', function (event) {
      event.preventDefault();
      zone.classList.remove('dropping');
      if (event.dataTransfer && event.dataTransfer.files.length) {
        choose(event.dataTransfer.files);
      }
    });
  }
  dropZone(drop, chooseFiles);
  // A file dropped beside the frame must not replace the page.
  window.addEventListener('dragover', function (event) { event.preventDefault(); });
  window.addEventListener('drop', function (event) { event.preventDefault(); });

  function focusTarget(target) {
    target.setAttribute('tabindex', '-1');
    target.scrollIntoView();
    target.focus();
  }

  // A link to the guide opens it first, then goes to the entry, which then
  // leads back to the message the reader came from.
  document.addEventListener('click', function (event) {
    var link = event.target.closest && event.target.closest('a[href^="#kind-"], a[href^="#message-"]');
    if (!link) {
      return;
    }
    event.preventDefault();
    var target = document.getElementById(link.getAttribute('href').slice(1));
    if (!target) {
      return;
    }
    if (target.id.indexOf('kind-') === 0) {
      guide.open = true;
      var from = link.closest('li[id^="message-"]');
      var back = target.nextElementSibling && target.nextElementSibling.classList.contains('back')
        ? target.nextElementSibling : null;
      if (from) {
        if (!back) {
          back = document.createElement('p');
          back.className = 'back';
          back.appendChild(document.createElement('a'));
          target.parentNode.insertBefore(back, target.nextSibling);
        }
        back.firstChild.href = '#' + from.id;
        back.firstChild.textContent = Texts.back;
      } else if (back) {
        back.remove();
      }
    }
    focusTarget(target);
  });

  // Building the one list that goes on the device: the files chosen are
  // read into the games they hold, the user ticks the games to take, the
  // meter follows the bytes of their list, and the build offers the list
  // (or its parts) to save. The games and their sizes come from the core.
  var buildInput = document.getElementById('build-files');
  var buildDrop = document.getElementById('build-drop');
  var buildStatus = document.getElementById('build-status');
  var buildGames = document.getElementById('build-games');
  var gameRows = document.getElementById('game-rows');
  var allGames = document.getElementById('all-games');
  var meter = document.getElementById('meter');
  var meterText = document.getElementById('meter-text');
  var buildName = document.getElementById('build-name');
  var buildExtension = document.getElementById('build-extension');
  var split = document.getElementById('split');
  var buildButton = document.getElementById('build');
  var buildSaves = document.getElementById('build-saves');
  var MaxListBytes = 32768;
  var building = {
    files: [], sources: 0, id: 0, busy: false, games: [], boxes: [], machine: -1, urls: [], measureId: 0,
  };

  function sayBuild(text) {
    buildStatus.textContent = text;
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

  function updateBuild() {
    var idle = workerReady && running === null && !building.busy;
    buildInput.disabled = building.busy;
    buildButton.disabled = !idle || chosenGames().length === 0;
  }

  function forgetBuilt() {
    building.urls.forEach(function (url) { URL.revokeObjectURL(url); });
    building.urls = [];
    buildSaves.textContent = '';
    buildSaves.hidden = true;
  }

  // Reads the chosen files (again, when the console choice changes) into the table of their games.
  function listSources() {
    if (building.files.length === 0) {
      return;
    }
    building.id += 1;
    building.busy = true;
    forgetBuilt();
    log.textContent = '';
    gameRows.textContent = '';
    building.games = [];
    building.boxes = [];
    buildGames.hidden = true;
    sayBuild(Texts.listing);
    updateStart();
    building.listedAt = performance.now();
    worker.postMessage({
      type: 'list', id: building.id, sources: building.sources, files: building.files, console: buildConsole(),
    });
  }

  function chooseSources(list) {
    if (building.busy || list.length === 0) {
      return;
    }
    building.files = Array.prototype.slice.call(list);
    building.sources += 1;
    listSources();
  }

  function showDiagnostics(m) {
    m.diagnostics.forEach(function (d) {
      addEntry(d.file || '', place(d), d);
    });
    if (m.hidden > 0) {
      addEntry('', null, { text: Texts.hidden(m.hidden), severity: 2 });
    }
  }

  function listed(m) {
    if (m.id !== building.id) {
      return;
    }
    building.busy = false;
    building.machine = m.machine;
    building.games = m.games;
    showDiagnostics(m);
    m.games.forEach(function (game, i) {
      var row = gameRows.insertRow();
      var tick = row.insertCell();
      var box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = true;
      box.id = 'game-' + i;
      box.setAttribute('aria-label', Texts.gameBox(game.title));
      box.addEventListener('change', chosenChanged);
      tick.appendChild(box);
      building.boxes.push(box);
      var title = document.createElement('th');
      title.scope = 'row';
      title.textContent = game.title;
      row.appendChild(title);
      [game.groups, game.codes].forEach(function (n) {
        var cell = row.insertCell();
        cell.className = 'number detail';
        cell.textContent = String(n);
      });
      var size = row.insertCell();
      size.className = 'number';
      size.textContent = Texts.bytes(game.bytes);
      var from = row.insertCell();
      from.className = 'sources-cell';
      from.textContent = game.sources.join('、');
    });
    allGames.checked = true;
    buildGames.hidden = m.games.length === 0;
    var text = m.games.length ? Texts.listed(m.games.length, ConsoleNames[m.machine]) : Texts.noGames;
    sayBuild(m.failed ? text + ' ' + Texts.listedWithErrors : text);
    showBytes(m.bytes);
    document.body.dataset.listedMs = String(Math.round(performance.now() - building.listedAt));
    document.body.dataset.listed = String(building.id);
    updateStart();
  }

  function showBytes(bytes) {
    // Over the limit, the bar runs past the limit's mark and shows the colour of too much.
    meter.max = Math.max(bytes, MaxListBytes);
    meter.value = bytes;
    meterText.textContent = Texts.meter(bytes) + (bytes > MaxListBytes ? Texts.over(bytes - MaxListBytes) : '');
    meterText.classList.toggle('over', bytes > MaxListBytes);
    meterText.dataset.bytes = String(bytes);
  }

  // The meter follows the ticked games, measured by the core where they would lie.
  function chosenChanged() {
    var chosen = chosenGames();
    allGames.checked = chosen.length === building.boxes.length;
    allGames.indeterminate = chosen.length > 0 && chosen.length < building.boxes.length;
    building.measureId += 1;
    worker.postMessage({
      type: 'measure', id: building.measureId, sources: building.sources, files: building.files,
      console: buildConsole(), chosen: chosen,
    });
    forgetBuilt();
    updateBuild();
  }

  function measured(m) {
    if (m.id === building.measureId) {
      showBytes(m.bytes);
    }
  }

  function outputName() {
    // A name typed with its extension keeps it once; the kind of list comes from the choice beside it.
    var base = buildName.value.trim().replace(/\.(bin|txt)$/i, '').replace(/[\\/\u0000-\u001f]/g, '_') || 'quvlist';
    return base + buildForm();
  }

  function startBuild() {
    var chosen = chosenGames();
    if (buildButton.disabled || chosen.length === 0) {
      return;
    }
    building.busy = true;
    forgetBuilt();
    log.textContent = '';
    sayBuild(Texts.building);
    updateStart();
    // Every game is every game; otherwise the games by their numbers in the table.
    var games = chosen.length === building.boxes.length ? [] : chosen.map(function (i) { return String(i + 1); });
    building.id += 1;
    worker.postMessage({
      type: 'build', id: building.id, sources: building.sources, files: building.files, console: buildConsole(),
      games: games, name: outputName(), split: split.checked,
    });
  }

  function built(m) {
    if (m.id !== building.id) {
      return;
    }
    building.busy = false;
    showDiagnostics(m);
    m.outputs.forEach(function (output) {
      var url = URL.createObjectURL(output.blob);
      building.urls.push(url);
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = url;
      link.download = output.name;
      link.className = 'save';
      link.textContent = Texts.save + '（' + output.name + '）';
      item.appendChild(link);
      buildSaves.appendChild(item);
    });
    buildSaves.hidden = m.outputs.length === 0;
    sayBuild(m.outputs.length === 0 ? Texts.notBuilt : m.ok ? Texts.built(m.outputs.length) : Texts.builtWithErrors);
    document.body.dataset.built = String(m.id);
    updateStart();
  }

  buildInput.addEventListener('change', function () {
    chooseSources(buildInput.files);
  });
  Array.prototype.forEach.call(document.querySelectorAll('input[name="build-console"]'), function (radio) {
    radio.addEventListener('change', listSources);
  });
  Array.prototype.forEach.call(document.querySelectorAll('input[name="build-form"]'), function (radio) {
    radio.addEventListener('change', function () {
      buildExtension.textContent = buildForm();
      forgetBuilt();
    });
  });
  allGames.addEventListener('change', function () {
    building.boxes.forEach(function (box) { box.checked = allGames.checked; });
    chosenChanged();
  });
  buildButton.addEventListener('click', startBuild);
  dropZone(buildDrop, chooseSources);

  newWorker();
}());
