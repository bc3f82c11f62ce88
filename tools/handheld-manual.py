#!/usr/bin/env python3
"""Writes the handheld's manual (a gmenu2x .man.txt) from its template.

  handheld-manual.py README TEMPLATE VERSION

@VERSION@ in the template becomes VERSION and @BUTTONS@ the rows of the
README's controls table that name the handheld's buttons: each action, then
its buttons indented, wrapped for the handheld's screen. Prints the manual.
"""
import re
import sys
import textwrap

WIDTH = 50  # characters a line of the handheld's manual viewer shows


def plain(cell):
    """A table cell without its Markdown: code spans and escapes."""
    return re.sub(r'\\(.)', r'\1', cell.replace('`', '')).strip()


def controls_rows(readme):
    """(action, buttons) of the controls table's rows with handheld buttons."""
    section = re.search(r'^## Controls\n(.*?)^## ', readme, re.M | re.S)
    if not section:
        raise SystemExit('handheld-manual.py: the README has no "## Controls" section')
    rows = []
    for line in section.group(1).splitlines():
        cells = [plain(c) for c in re.split(r'(?<!\\)\|', line.strip())[1:-1]]
        if len(cells) != 3 or cells[0] in ('action', '') or set(cells[0]) <= set('-'):
            continue
        if cells[2]:
            rows.append((cells[0], cells[2]))
    if not rows:
        raise SystemExit('handheld-manual.py: the controls table names no handheld buttons')
    return rows


def buttons_text(rows):
    lines = []
    for action, buttons in rows:
        lines += textwrap.wrap(action, WIDTH)
        lines += textwrap.wrap(buttons, WIDTH, initial_indent='  ', subsequent_indent='  ')
    return '\n'.join(lines)


def main(argv):
    if len(argv) != 4:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    readme, template, version = open(argv[1]).read(), open(argv[2]).read(), argv[3]
    manual = template.replace('@VERSION@', version).replace('@BUTTONS@', buttons_text(controls_rows(readme)))
    too_long = [line for line in manual.splitlines() if len(line) > WIDTH]
    if too_long:
        raise SystemExit(f'handheld-manual.py: lines longer than {WIDTH} characters: {too_long}')
    sys.stdout.write(manual)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
