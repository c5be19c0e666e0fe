#!/usr/bin/env python3
"""The manual page quvconv-cli(1) in Markdown, from the program's own rows.

    cli-man-page.py QUVCONV-CLI PAGE.md

`quvconv-cli --help-rows` gives every command with its description, usage
and options, in the order and words of its help, as JSON: the help and the
page are made from the same option rows, so they cannot tell different
stories. pandoc then makes it a page with docs/man-page.lua.
"""

import json
import re
import subprocess
import sys
from pathlib import Path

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


def Term(entry, required):
    """An entry's name: options in code, as typed, and their value in
    italics; an argument's name in italics, as the help shows it."""
    names, value = entry['names'], entry['value']
    if names[0].startswith('-'):
        return ', '.join('`' + name + '`' for name in names) + (' *' + Escaped(value) + '*' if value else '')
    term = '*' + Escaped(names[0]) + '*'
    if entry['repeatable']:
        term += ' ' + Escaped('...')
    if entry['required']:
        term += ' ' + Escaped(required)
    return term


def Sections(command, required, out, heading):
    """The command's arguments and options."""
    for section in command['sections']:
        out.append(heading(section['label']))
        for entry in section['entries']:
            help = entry['help']
            out.append(Term(entry, required) + ('\n:   ' + Escaped(help) if help else '') + '\n')


def Description(command):
    """The command's description in the lines its help shows."""
    return command['description'].split('\n') if command['description'] else []


def Lines(lines):
    """Lines kept apart as the help keeps them."""
    return '\\\n'.join(Escaped(line) for line in Joined(lines)) + '\n'


def Rows(program):
    run = subprocess.run([program, '--help-rows'], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if run.returncode != 0:
        raise ValueError(program + ' --help-rows: exit status ' + str(run.returncode) + '\n'
                         + run.stderr.decode(errors='replace'))
    return json.loads(run.stdout.decode())


def Page(program):
    rows = Rows(program)
    required = rows['required']
    root, commands = rows['commands'][0], rows['commands'][1:]

    summary = Joined(Description(root))[0].rstrip('。') if root['description'] else rows['program']
    out = ['<!-- man: ' + rows['program'] + '(1): ' + summary + ' -->\n']
    out.append('## 書式\n')
    out.append('\\\n'.join('`' + command['usage'] + '`' for command in rows['commands']) + '\n')
    out.append('## 説明\n')
    out.append(Lines(Description(root)))
    Sections(root, required, out, lambda label: '## ' + Escaped(label) + '\n')
    if commands:
        out.append('## コマンド\n')
    for command in commands:
        out.append('### ' + command['name'] + '\n')
        out.append('`' + command['usage'] + '`\n')
        if command['description']:
            out.append(Lines(Description(command)))
        Sections(command, required, out, lambda label: '**' + Escaped(label) + '**\n')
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
    except (OSError, ValueError, KeyError, IndexError) as error:
        sys.exit(program + ': ' + str(error))
    # Written whole or not at all, so that a failed run leaves no page behind to build on.
    partial = page.with_name(page.name + '.partial')
    partial.write_text(text, encoding='utf-8')
    partial.replace(page)


if __name__ == '__main__':
    main()
