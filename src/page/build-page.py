#!/usr/bin/env python3
"""Puts the page together as one file that needs nothing beside it: the
template, its style and script, the core's worker script (WebAssembly and
the zip library inside) and the list guide written for the page rendered to
HTML, with a Content Security Policy that lets the page run its own code and
nothing else."""

import argparse
import base64
import hashlib
import html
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


def main():
    parser = argparse.ArgumentParser()
    for name in ("template", "style", "page-script", "worker-script", "zip-script", "zip-licence", "module", "guide",
                 "page-guide", "version", "output"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    template = read(args.template)
    style = read(args.style)
    page_script = raw_text_content(read(args.page_script), args.page_script)
    # The worker's own code first: it sets up Module before the module reads it.
    # The zip library's licence asks for its notice wherever its code goes.
    zip_library = "/*! fflate\n" + read(args.zip_licence).replace("*/", "* /") + "*/\n" + read(args.zip_script)
    worker = raw_text_content("\n".join([read(args.worker_script), zip_library, read(args.module)]), "the worker script")
    guide, kinds = render_guide(page_guide(args.guide, args.page_guide), args.guide)

    csp = "; ".join([
        "default-src 'none'",
        f"script-src {sha256_source(page_script)} 'wasm-unsafe-eval'",
        f"style-src {sha256_source(style)}",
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
