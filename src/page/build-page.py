#!/usr/bin/env python3
"""Puts the page together as one file that needs nothing beside it: the
template, its style, its script (the editor library and the page's modules,
each bundled by esbuild), the worker script (the worker's modules bundled by
esbuild, then the core's module with its WebAssembly inside) and the list guide
written for the page rendered to HTML, with a Content Security Policy that
lets the page run its own code and nothing else."""

import argparse
import base64
import hashlib
import html
import json
import os
import re
import sys

import markdown


def fail(message):
    sys.exit(f"build-page: {message}")


def sha256_source(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


def raw_text_content(text, what):
    """Text for a <script> or <style> element, which ends at the first
    "</script" or "</style" whatever stands around it."""
    # Inside JavaScript's strings and regular expressions "<\/" means "</".
    text = re.sub(r"</(script|style)", r"<\\/\1", text, flags=re.IGNORECASE)
    if "<!--" in text:
        fail(f"{what} holds '<!--', which would change how the page is read")
    return text


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


PART = re.compile(r"^<!-- part: ([a-z0-9-]+) -->\n(.*?)^<!-- end -->\n", re.MULTILINE | re.DOTALL)


def page_guide(guide_path, parts_path):
    """The guide with the page's own parts in place of the other front ends'
    (the rules and the entries are the same): each part of the guide between
    "<!-- part: NAME -->" and "<!-- end -->" gives way to the page's part of
    that name, where the page has one."""
    with open(guide_path, encoding="utf-8") as f:
        guide = f.read()
    with open(parts_path, encoding="utf-8") as f:
        page_parts = dict(PART.findall(f.read()))
    guide_parts = {name for name, _ in PART.findall(guide)}
    unknown = sorted(set(page_parts) - guide_parts)
    if unknown:
        fail(f"{parts_path}: the guide has no part {', '.join(unknown)}")
    for name, text in page_parts.items():
        # An entry's heading is shared: the page links every message to it.
        if re.search(r"^#+ `", text, re.MULTILINE):
            fail(f"{parts_path}: part {name} holds an entry's heading")
    return PART.sub(lambda m: page_parts.get(m.group(1), m.group(2)), guide)


def label_examples(entry):
    """An entry's two examples are the wrong line and its correction."""
    blocks = re.findall(r"<pre><code>.*?</code></pre>", entry, flags=re.DOTALL)
    if len(blocks) != 2:
        return entry
    for block, (name, label) in zip(blocks, (("wrong", "誤"), ("right", "正"))):
        entry = entry.replace(block, f'<figure class="example {name}"><figcaption>{label}</figcaption>{block}</figure>', 1)
    return entry


def render_guide(source, path):
    body = markdown.markdown(source, extensions=["fenced_code"], output_format="html")
    # The page is the document: the guide's headings go one level down.
    body = re.sub(r"<(/?)h([1-5])\b", lambda m: f"<{m.group(1)}h{int(m.group(2)) + 1}", body)
    # One entry per diagnostic kind, headed by its name: the page links each
    # message there. Whatever kinds the guide holds when the page is built.
    kinds = []

    def entry(match):
        kinds.append(match.group(2))
        # The page heads it with the message's own text once its worker has told it.
        return f'<h{match.group(1)} id="kind-{match.group(2)}" class="entry"><code>{match.group(2)}</code></h{match.group(1)}>'

    body = re.sub(r"<h([2-6])><code>([a-z0-9-]+)</code></h\1>", entry, body)
    if not kinds:
        fail(f"{path} has no entry headed by a diagnostic's name")
    # An entry's "表示" shows the message as another front end prints it; the
    # page heads the entry with the message instead.
    body = re.sub(r"<p>表示：.*?</p>\n?", "", body)
    pieces = re.split(r'(?=<h[2-6] id="kind-)|(?=<h[2-6]>)', body)
    body = "".join(label_examples(piece) if piece.startswith("<h") and 'id="kind-' in piece[:40] else piece
                   for piece in pieces)
    # Other files of the tree are not in the page: their links stay as text.
    body = re.sub(r'<a href="(?![a-z]+:|#)[^"]*">(.*?)</a>', r"\1", body)
    return body, kinds


def bundle_with_notices(script_path, base):
    """A script esbuild bundled, headed by the licence of every npm package
    esbuild put code of in it (as its metafile beside it names them): the
    packages ask for their notices wherever their code goes."""
    meta_path = os.path.splitext(script_path)[0] + ".json"
    with open(meta_path, encoding="utf-8") as f:
        outputs = json.load(f)["outputs"]
    inputs = {path for output in outputs.values() for path, used in output["inputs"].items() if used["bytesInOutput"] > 0}
    packages = set()
    for path in inputs:
        parts = path.split("/")
        if "node_modules" not in parts:
            continue
        at = len(parts) - 1 - parts[::-1].index("node_modules")
        packages.add("/".join(parts[:at + (3 if parts[at + 1].startswith("@") else 2)]))
    notices = []
    for package in sorted(packages):
        folder = os.path.join(base, package)
        with open(os.path.join(folder, "package.json"), encoding="utf-8") as f:
            about = json.load(f)
        licences = [name for name in os.listdir(folder) if re.fullmatch(r"(LICEN[CS]E|COPYING)(\.md|\.txt)?", name, re.I)]
        if not licences:
            fail(f"{folder} has no licence file to go with its code")
        text = read(os.path.join(folder, licences[0])).replace("*/", "* /")
        notices.append(f"/*! {about['name']} {about['version']} ({about.get('license', '')})\n{text}*/\n")
    return "".join(notices) + read(script_path)


def main():
    parser = argparse.ArgumentParser()
    for name in ("template", "style", "editor-library", "page-script", "worker-script", "packages", "module",
                 "table-notice", "guide", "page-guide", "version", "output"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    template = read(args.template)
    style = read(args.style)
    # The editor library's styles are <style> elements CodeMirror adds as the
    # editor starts: the policy lets in those that carry its nonce (which the
    # editor module reads from the policy), a value the page's content gives,
    # so that the same sources still give the same page.
    library = bundle_with_notices(args.editor_library, args.packages)
    page_script = raw_text_content(library + "\n" + bundle_with_notices(args.page_script, args.packages),
                                   "the page's script")
    nonce = base64.b64encode(hashlib.sha256((style + page_script).encode("utf-8")).digest()[:18]).decode("ascii")
    # The worker's own code first: it sets up Module before the module reads it.
    # The core carries the disc catalogue's serial table, shared under CC BY-SA:
    # its attribution and the licence's address go with it (the notice up to
    # the licence's own text, which the address stands for).
    notice = read(args.table_notice).split("\nAttribution-ShareAlike 4.0 International\n")[0].strip()
    core = "/*! " + notice.replace("*/", "* /") + "\n*/\n" + read(args.module)
    worker = raw_text_content("\n".join([bundle_with_notices(args.worker_script, args.packages), core]),
                              "the worker script")
    guide, kinds = render_guide(page_guide(args.guide, args.page_guide), args.guide)

    csp = "; ".join([
        "default-src 'none'",
        f"script-src {sha256_source(page_script)} 'wasm-unsafe-eval'",
        f"style-src {sha256_source(style)} 'nonce-{nonce}'",
        "worker-src blob:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    parts = {
        "CSP": html.escape(csp, quote=True),
        "STYLE": style,
        "PAGE_SCRIPT": page_script,
        "WORKER_SOURCE": worker,
        "GUIDE": guide,
        "VERSION": "",
    }

    missing = [name for name in parts if f"@{name}@" not in template]
    if missing:
        fail(f"{args.template} has no place for {', '.join(missing)}")

    def fill(parts):
        return re.sub("@(" + "|".join(parts) + ")@", lambda m: parts[m.group(1)], template)

    # The page names itself by the project's version and a hash of all it
    # holds: the same sources always give the same page, byte for byte, and a
    # user can say which page they have.
    content = hashlib.sha256(fill(parts).encode("utf-8")).hexdigest()[:12]
    parts["VERSION"] = html.escape(f"{args.version}+{content}")
    page = fill(parts)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    print(f"build-page: {args.output}: {len(page.encode('utf-8'))} bytes, guide entries for {len(kinds)} kinds")


if __name__ == "__main__":
    main()
