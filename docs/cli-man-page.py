#!/usr/bin/env python3
"""The manual page quvconv-cli(1) in Markdown, from the program's own help.

    cli-man-page.py QUVCONV-CLI PAGE.md

The page says what `quvconv-cli --help` and each command's `--help` say, so
that the page and the help cannot tell different stories; pandoc then makes
it a page with docs/man-page.lua. Only the general form of CLI11's help is
relied on: a description, the usage line, then sections ("引数:",
"オプション:" or any other) of entries, each an indented name and its text in
a second column, and a footer.
"""

import re
import subprocess
import sys
from collections import Counter
from pathlib import Path

# The label of the usage line, as the program gives it to CLI11.
USAGE_LABEL = '使い方'
# A section of the root's help whose label says so lists the commands; while
# the root's help has none, these are the commands.
COMMANDS_SECTION = re.compile(r'コマンド|command', re.IGNORECASE)
COMMANDS = ['import', 'export', 'list', 'build']

# What the help does not say, in Markdown.
EXIT_STATUSES = [
    ('0', 'うまく終わりました（警告はあってもかまいません）。'),
    ('1', 'エラーがありました（受け付けられないファイル、読み書きの失敗など）。'
          'ファイルごとに処理するときは、ほかのファイルは処理されます。'
          '`--check` では、エラーのあるリストがありました。'),
    ('2', '指定の誤りです（使い方は `--help` で表示します）。'),
    ('130', '`Ctrl-C` で止めました。処理中のファイルはそこまでで終わり、'
            '残りのファイルは処理しません。'),
]
SEE_ALSO = [
    ('quvconv-list', '5', 'テキストリストの書き方と、各メッセージの意味と直し方'),
    ('quvconv', '1', '同じ変換をするウィンドウのプログラム'),
]


class Help:
    def __init__(self, text):
        self.description = []  # lines
        self.usage = None
        self.sections = []  # (label, [[first line, continuation lines...]])
        entries = None
        for line in text.replace('\r\n', '\n').split('\n'):
            if self.usage is None:
                if line.startswith(USAGE_LABEL + ':'):
                    self.usage = line[len(USAGE_LABEL) + 1:].strip()
                elif line.strip():
                    self.description.append(line.strip())
            elif re.match(r'\S.*:\s*$', line):
                entries = []
                self.sections.append((line.strip()[:-1], entries))
            elif entries is not None and re.match(r'\s\s\S', line):
                entries.append([line])
            elif entries is not None and entries and re.match(r'\s\s\s', line):
                entries[-1].append(line)
            elif line.strip():
                entries = None  # the footer
        if self.usage is None:
            raise ValueError('no line "' + USAGE_LABEL + ': ..."')

    def entries(self):
        """(label, [(name, text)]) of every section: the text stands in a column
        of its own, at the same byte (CLI11 pads by bytes) in every entry."""
        starts = Counter()
        for _, entries in self.sections:
            for entry in entries:
                first = entry[0].encode()
                starts.update(m.end() for m in re.finditer(rb'\S {2,}(?=\S)', first))
                starts.update(len(line.encode()) - len(line.encode().lstrip()) for line in entry[1:])
        column = max(starts, key=lambda start: (starts[start], start)) if starts else 0
        out = []
        for label, entries in self.sections:
            pairs = []
            for entry in entries:
                first = entry[0].encode()
                if column and len(first) > column and first[column - 1:column] == b' ':
                    name, text = first[:column].decode().strip(), [first[column:].decode().strip()]
                else:
                    name, text = entry[0].strip(), []
                pairs.append((name, ' '.join(Joined(text + [line.strip() for line in entry[1:]]))))
            out.append((label, pairs))
        return out


def Joined(lines):
    """The lines as sentences: Japanese is wrapped between two words with no
    space, so a line that ends inside a sentence (on a kana or a kanji, not
    on "。" or on a Latin word) goes on in the next, with the space that sets
    a Latin word apart from Japanese (none before a number, as in "1つ")."""
    out = []
    for line in lines:
        if out and not out[-1][-1].isascii() and out[-1][-1] not in '。）」':
            space = ' ' if line[0].isascii() and line[0].isalpha() else ''
            out[-1] += space + line
        else:
            out.append(line)
    return out


def Escaped(text):
    """Text that Markdown shows as it is."""
    return re.sub(r'([!-/:-@\[-`{-~])', r'\\\1', text)


def Term(name):
    """An entry's name: options in code, as typed; a value's or an argument's name in italics."""
    first, _, rest = name.partition(' ')
    if first.startswith('-'):
        term = ', '.join('`' + flag + '`' for flag in first.split(','))
    else:
        term = '*' + Escaped(first) + '*'
    value, _, more = rest.strip().partition(' ')
    if value and first.startswith('-') and re.match(r'[A-Z]', value):
        term += ' *' + Escaped(value) + '*' + (' ' + Escaped(more.strip()) if more.strip() else '')
    elif rest.strip():
        term += ' ' + Escaped(re.sub(r'\s+', ' ', rest.strip()))
    return term


def IsCommandList(label, pairs):
    return COMMANDS_SECTION.search(label) and not any(name.startswith('-') for name, _ in pairs)


def Sections(help, out, heading):
    """The help's arguments and options; its list of commands gives way to
    the commands' own sections."""
    for label, pairs in help.entries():
        if not pairs or IsCommandList(label, pairs):
            continue
        out.append(heading(label))
        for name, text in pairs:
            out.append(Term(name) + ('\n:   ' + Escaped(text) if text else '') + '\n')


def Lines(lines):
    """Lines kept apart as the help keeps them."""
    return '\\\n'.join(Escaped(line) for line in Joined(lines)) + '\n'


def HelpOf(program, *command):
    run = subprocess.run([program, *command, '--help'], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         check=False)
    if run.returncode != 0:
        raise ValueError(' '.join([program, *command, '--help']) + ': exit status ' + str(run.returncode) + '\n'
                         + run.stderr.decode(errors='replace'))
    return Help(run.stdout.decode())


def Commands(root):
    for label, pairs in root.entries():
        if pairs and IsCommandList(label, pairs):
            return [name.split()[0] for name, _ in pairs]
    return COMMANDS


def Page(program):
    root = HelpOf(program)
    name = root.usage.split()[0]
    commands = [(command, HelpOf(program, command)) for command in Commands(root)]
    for command, help in commands:
        # A command the program does not know would show the root's help.
        if help.usage.split()[:2] != [name, command]:
            raise ValueError(name + ' ' + command + ' --help does not describe ' + command + ': ' + help.usage)

    summary = Joined(root.description)[0].rstrip('。') if root.description else name
    out = ['<!-- man: ' + name + '(1): ' + summary + ' -->\n']
    out.append('## 書式\n')
    out.append('\\\n'.join('`' + help.usage + '`' for help in [root] + [help for _, help in commands]) + '\n')
    out.append('## 説明\n')
    out.append(Lines(root.description))
    Sections(root, out, lambda label: '## ' + Escaped(label) + '\n')
    if commands:
        out.append('## コマンド\n')
    for command, help in commands:
        out.append('### ' + command + '\n')
        out.append('`' + help.usage + '`\n')
        if help.description:
            out.append(Lines(help.description))
        Sections(help, out, lambda label: '**' + Escaped(label) + '**\n')
    out.append('## 終了ステータス\n')
    for status, meaning in EXIT_STATUSES:
        out.append('`' + status + '`\n:   ' + meaning + '\n')
    out.append('## 関連項目\n')
    out.append('\\\n'.join('`' + page + '`(' + section + ')：' + Escaped(what) for page, section, what in SEE_ALSO)
               + '\n')
    return '\n'.join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: cli-man-page.py QUVCONV-CLI PAGE.md')
    program, page = sys.argv[1], Path(sys.argv[2])
    try:
        text = Page(program)
    except (OSError, ValueError) as error:
        sys.exit(program + ': ' + str(error))
    # Written whole or not at all, so that a failed run leaves no page behind to build on.
    partial = page.with_name(page.name + '.partial')
    partial.write_text(text, encoding='utf-8')
    partial.replace(page)


if __name__ == '__main__':
    main()
