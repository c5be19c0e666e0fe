#!/usr/bin/env python3
"""Puts the page together as one file that needs nothing beside it: the
template, its style and script, the core's worker script (WebAssembly
inside) and the list guide rendered to HTML, with a Content Security Policy
that lets the page run its own code and nothing else."""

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


def render_guide(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    body = markdown.markdown(source, extensions=["fenced_code"], output_format="html")
    # The page is the document: the guide's headings go one level down.
    body = re.sub(r"<(/?)h([1-5])\b", lambda m: f"<{m.group(1)}h{int(m.group(2)) + 1}", body)
    # One entry per diagnostic kind, headed by its name: the page links each
    # message there. Whatever kinds the guide holds when the page is built.
    kinds = []

    def entry(match):
        kinds.append(match.group(2))
        return f'<h{match.group(1)} id="kind-{match.group(2)}"><code>{match.group(2)}</code></h{match.group(1)}>'

    body = re.sub(r"<h([2-6])><code>([a-z0-9-]+)</code></h\1>", entry, body)
    if not kinds:
        fail(f"{path} has no entry headed by a diagnostic's name")
    # Other files of the tree are not in the page: their links stay as text.
    body = re.sub(r'<a href="(?![a-z]+:|#)[^"]*">(.*?)</a>', r"\1", body)
    return body, kinds


def main():
    parser = argparse.ArgumentParser()
    for name in ("template", "style", "page-script", "worker-script", "module", "guide", "version", "output"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    template = read(args.template)
    style = read(args.style)
    page_script = raw_text_content(read(args.page_script), args.page_script)
    # The worker's own code first: it sets up Module before the module reads it.
    worker = raw_text_content(read(args.worker_script) + "\n" + read(args.module), "the worker script")
    guide, kinds = render_guide(args.guide)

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
        "VERSION": html.escape(args.version),
    }

    missing = [name for name in parts if f"@{name}@" not in template]
    if missing:
        fail(f"{args.template} has no place for {', '.join(missing)}")
    page = re.sub("@(" + "|".join(parts) + ")@", lambda m: parts[m.group(1)], template)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    print(f"build-page: {args.output}: {len(page.encode('utf-8'))} bytes, guide entries for {len(kinds)} kinds")


if __name__ == "__main__":
    main()
