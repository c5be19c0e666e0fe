// The page's worker: it takes the page's messages one after the other and
// runs each by the job its type names in the table below. The core's module
// script follows this one in the same worker script and finds its hooks on
// `Module`.

import * as build from './build.js';
import * as convert from './convert.js';
import { Module } from './core.js';
import * as editor from './editor.js';
import { warmUp } from './warm-up.js';

// The module would fetch its WebAssembly from the data: URL it carries, a
// request the page's policy refuses; without fetch it decodes the URL itself.
self.fetch = undefined;
self.Module = Module;

// Each message the page sends, by its type, and the job that runs it; a job
// that returns a promise holds the next message until it settles.
var Jobs = {
  'warm-up': warmUp,
  'describe': convert.describe,
  'run': convert.convertFiles,
  'list': build.list,
  'plan': build.planBuild,
  'build': build.build,
  'edit-open': editor.open,
  'edit-check': editor.check,
  'edit-paste': editor.paste,
};

function handle(message) {
  if (Object.prototype.hasOwnProperty.call(Jobs, message.type)) {
    return Jobs[message.type](message);
  }
}

// Messages are handled one after the other, each once the one before has ended.
var handled = Promise.resolve();
function later(message) {
  var next = function () { return handle(message); };
  handled = handled.then(next, next);
}

var ready = false;
var queue = [];

Module.onRuntimeInitialized = function () {
  ready = true;
  var kinds = [];
  Module.quvKind = function (kind) { kinds.push(kind); };
  _QuvListKinds();
  postMessage({ type: 'ready', kinds: kinds });
  var waiting = queue;
  queue = [];
  later({ type: 'warm-up' });
  waiting.forEach(later);
};

// Anything the page's policy refuses here is a fault of the page: tell it.
self.addEventListener('securitypolicyviolation', function (event) {
  postMessage({ type: 'violation', directive: event.effectiveDirective, blocked: event.blockedURI });
});

self.onmessage = function (event) {
  if (ready) {
    later(event.data);
  } else {
    queue.push(event.data);
  }
};
