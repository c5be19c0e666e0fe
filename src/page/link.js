// The page's one worker, which both forms share: started from the worker
// script the page carries, replaced when a stop or a fault ends it, and
// given one job at a time. Its replies go to the handlers listening for
// their type; `idle` tells every form whether it may start a job now.

// What a form says when the worker failed and was replaced.
export const FaultText = '内部エラーのため処理を続けられませんでした。';

var worker = null;
var workers = 0;  // how many were started: what one was given, the next has not
var ready = false;
var handlers = {};  // reply type → [handler]
var busy = {};      // form → whether its job runs
var watchers = [];

function dispatch(m) {
  (handlers[m.type] || []).forEach(function (handler) { handler(m); });
}

function changed() {
  watchers.forEach(function (watcher) { watcher(); });
}

// `handler` gets each reply of the worker of this type. A worker that
// cannot be started is told as the reply "no-worker".
export function listen(type, handler) {
  (handlers[type] = handlers[type] || []).push(handler);
}

// `watcher` runs whenever the worker becomes ready or ends, or a form's job starts or ends.
export function watch(watcher) {
  watchers.push(watcher);
}

// `transfer`: buffers the worker takes over (the page keeps none of them).
export function send(message, transfer) {
  worker.postMessage(message, transfer || []);
}

// Which worker the page has now, among those it started.
export function workerNumber() {
  return workers;
}

export function start() {
  var source = document.getElementById('worker-source').textContent;
  var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  try {
    worker = new Worker(url);
  } catch (e) {
    dispatch({ type: 'no-worker' });
    return;
  } finally {
    URL.revokeObjectURL(url);
  }
  ready = false;
  workers += 1;
  worker.onmessage = function (event) {
    var m = event.data;
    ready = ready || m.type === 'ready';
    dispatch(m);
    if (m.type === 'ready') {
      changed();
    }
  };
  worker.onerror = function (event) {
    event.preventDefault();
  };
}

// Ends the worker at once, whatever it is doing; start() gives a new one.
export function end() {
  worker.terminate();
  ready = false;
  changed();
}

export function setBusy(form, running) {
  busy[form] = running;
  changed();
}

// Whether a form may start a job: the worker is ready and no form's job runs.
export function idle() {
  return ready && !Object.keys(busy).some(function (form) { return busy[form]; });
}
