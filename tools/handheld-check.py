#!/usr/bin/env python3
"""Checks the files a handheld's menu reads from the release, by its own rules.

  handheld-check.py link FILE [--card ROOT]
  handheld-check.py desktop FILE [--image ROOT]

link: a gmenu2x link. Its parser reads key=value lines and stops at the first
key it does not know, so every later line is lost; the keys it knows are
title, description, icon, exec, params, workdir, manual, clock, selectordir
and selectorfilter. The link must open the file selector on a folder,
filtered to extensions, and pass the chosen file with [selFullPath]; its
paths are the handheld's (/usr/local is the card's local/ folder), and with
--card ROOT (the unpacked card) each must name what is there.

desktop: an OPK's default.PLATFORM.desktop (PLATFORM a320 or gcw0):
[Desktop Entry] with Type=Application, Name, Comment, Exec (a program of the
image, relative to it, with %f for the file), Icon (a PNG of the image named
without its extension) and Categories; optionally X-OD-Manual, MimeType and
X-OD-Filter. With --image ROOT (the unpacked image) the files named must be
there.

Both must have Unix line ends. Prints one line per fault, FILE:LINE: what,
and exits 1 when there is any.
"""
import os
import re
import struct
import sys

LINK_KEYS = ('title', 'description', 'icon', 'exec', 'params', 'workdir', 'manual', 'clock',
             'selectordir', 'selectorfilter')
LINK_REQUIRED = ('title', 'icon', 'exec', 'params', 'workdir', 'manual', 'clock', 'selectordir',
                 'selectorfilter')
# The clocks gmenu2x sets for a link on the A320, in MHz.
CLOCK_RANGE = (200, 430)
CARD_MOUNT = '/usr/local/'  # where the handheld sees the card's local/ folder

DESKTOP_REQUIRED = ('Type', 'Name', 'Comment', 'Exec', 'Icon', 'Categories')
DESKTOP_OPTIONAL = ('X-OD-Manual', 'MimeType', 'X-OD-Filter')
PLATFORMS = ('a320', 'gcw0')
ICON_SIZE = (32, 32)

EXTENSION_LIST = re.compile(r'^\.[A-Za-z0-9]+(,\.[A-Za-z0-9]+)*$')
MIME_LIST = re.compile(r'^([a-z]+/[A-Za-z0-9.+-]+;)+$')


class Faults:
    def __init__(self, path):
        self.path = path
        self.count = 0

    def __call__(self, line, text):
        print(f'{self.path}:{line}: {text}')
        self.count += 1


def read_lines(path, fault):
    """The file's lines, numbered from 1, after the checks of its bytes."""
    data = open(path, 'rb').read()
    if b'\r' in data:
        fault(data[:data.index(b'\r')].count(b'\n') + 1, 'carriage return: the line ends must be Unix ones (LF)')
    if data and not data.endswith(b'\n'):
        fault(data.count(b'\n') + 1, 'the last line has no line end')
    try:
        text = data.decode('utf-8')
    except UnicodeDecodeError as error:
        fault(data[:error.start].count(b'\n') + 1, 'not UTF-8 text')
        text = data.decode('utf-8', 'replace')
    lines = text.replace('\r', '').split('\n')
    if lines[-1] == '':
        lines.pop()
    return list(enumerate(lines, start=1))


def png_size(path):
    """(width, height) of a PNG file, or None when it is not one."""
    with open(path, 'rb') as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        return None
    return struct.unpack('>II', head[16:24])


def check_icon(fault, line, path):
    if not os.path.isfile(path):
        fault(line, f'the icon {path} is not there')
        return
    size = png_size(path)
    if size is None:
        fault(line, f'the icon {path} is not a PNG image')
    elif size != ICON_SIZE:
        fault(line, f'the icon {path} is {size[0]}x{size[1]}, not {ICON_SIZE[0]}x{ICON_SIZE[1]}')


def check_link(path, card):
    fault = Faults(path)
    values = {}
    for number, line in read_lines(path, fault):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        if '=' not in line:
            fault(number, f"'{line}' is no key=value line: gmenu2x stops reading the link here")
            break
        key, value = (part.strip() for part in line.split('=', 1))
        if key not in LINK_KEYS:
            fault(number, f"unknown key '{key}': gmenu2x stops reading the link here")
            break
        if key in values:
            fault(number, f"'{key}' is given twice")
        values[key] = (number, value)
    for key in LINK_REQUIRED:
        if key not in values:
            fault(0, f"no '{key}'")

    def value(key):
        return values.get(key, (0, ''))

    number, clock = value('clock')
    if 'clock' in values and not (clock.isdigit() and CLOCK_RANGE[0] <= int(clock) <= CLOCK_RANGE[1]):
        fault(number, f"clock '{clock}' is no whole number of MHz from {CLOCK_RANGE[0]} to {CLOCK_RANGE[1]}")
    number, params = value('params')
    if 'params' in values and '[selFullPath]' not in params:
        fault(number, 'params does not pass the chosen file ([selFullPath])')
    number, extensions = value('selectorfilter')
    if 'selectorfilter' in values and not EXTENSION_LIST.match(extensions):
        fault(number, f"selectorfilter '{extensions}' is not a list of extensions such as .p,.81")
    for key, kind in (('exec', 'file'), ('icon', 'file'), ('manual', 'file'), ('workdir', 'folder'),
                      ('selectordir', 'folder')):
        if key not in values:
            continue
        number, where = values[key]
        if not where.startswith(CARD_MOUNT):
            fault(number, f"{key} '{where}' is not a path on the card ({CARD_MOUNT}...)")
            continue
        if key == 'manual' and not where.endswith('.man.txt'):
            fault(number, f"manual '{where}' is not a .man.txt file")
        if card is None:
            continue
        there = os.path.join(card, 'local', where[len(CARD_MOUNT):])
        if key == 'icon':
            check_icon(fault, number, there)
        elif kind == 'folder' and not os.path.isdir(there):
            fault(number, f"{key} '{where}' is no folder of the card")
        elif kind == 'file' and not os.path.isfile(there):
            fault(number, f"{key} '{where}' is no file of the card")
        elif key == 'exec' and not os.access(there, os.X_OK):
            fault(number, f"exec '{where}' cannot be executed")
    return fault.count


def check_desktop(path, image):
    fault = Faults(path)
    name = os.path.basename(path)
    match = re.match(r'^default\.(.+)\.desktop$', name)
    if not match or match.group(1) not in PLATFORMS:
        fault(0, f"the name is not default.PLATFORM.desktop with PLATFORM one of {', '.join(PLATFORMS)}")
    lines = read_lines(path, fault)
    values = {}
    header_seen = False
    for number, line in lines:
        if not line.strip() or line.startswith('#'):
            continue
        if not header_seen:
            header_seen = True
            if line != '[Desktop Entry]':
                fault(number, "the first line is not '[Desktop Entry]'")
            if line.startswith('['):
                continue
        if line.startswith('['):
            fault(number, f"a second group '{line}': the menu reads only [Desktop Entry]")
            continue
        if '=' not in line:
            fault(number, f"'{line}' is no key=value line")
            continue
        key, value = line.split('=', 1)
        if key != key.strip() or value != value.strip():
            fault(number, f"spaces around '{key.strip()}' or its value")
        key = key.strip()
        if key not in DESKTOP_REQUIRED + DESKTOP_OPTIONAL:
            fault(number, f"unknown key '{key}'")
        if key in values:
            fault(number, f"'{key}' is given twice")
        values[key] = (number, value.strip())
    for key in DESKTOP_REQUIRED:
        if key not in values:
            fault(0, f"no '{key}'")

    number, kind = values.get('Type', (0, 'Application'))
    if kind != 'Application':
        fault(number, f"Type is '{kind}', not 'Application'")
    number, command = values.get('Exec', (0, ''))
    words = command.split()
    if 'Exec' in values:
        if not words or words[0].startswith('/'):
            fault(number, f"Exec '{command}' does not name a program of the image by a relative path")
        elif image is not None and not (os.path.isfile(os.path.join(image, words[0])) and
                                        os.access(os.path.join(image, words[0]), os.X_OK)):
            fault(number, f"Exec names '{words[0]}', which is no program of the image")
        if words.count('%f') != 1:
            fault(number, f"Exec '{command}' does not pass the file as %f")
    number, icon = values.get('Icon', (0, ''))
    if 'Icon' in values:
        if not icon or '.' in icon or '/' in icon:
            fault(number, f"Icon '{icon}' is not an image name without its extension")
        elif image is not None:
            check_icon(fault, number, os.path.join(image, icon + '.png'))
    number, categories = values.get('Categories', (0, ''))
    if 'Categories' in values and not re.match(r'^([A-Za-z0-9_-]+;)+$', categories):
        fault(number, f"Categories '{categories}' is not a list such as emulators;")
    if 'X-OD-Manual' in values:
        number, manual = values['X-OD-Manual']
        if manual.startswith('/') or not manual:
            fault(number, f"X-OD-Manual '{manual}' is not a file of the image")
        elif image is not None and not os.path.isfile(os.path.join(image, manual)):
            fault(number, f"X-OD-Manual names '{manual}', which the image does not hold")
    if 'MimeType' in values:
        number, types = values['MimeType']
        if not MIME_LIST.match(types):
            fault(number, f"MimeType '{types}' is not a list such as application/x-type;")
    if 'X-OD-Filter' in values:
        number, extensions = values['X-OD-Filter']
        if not EXTENSION_LIST.match(extensions):
            fault(number, f"X-OD-Filter '{extensions}' is not a list of extensions such as .p,.81")
    return fault.count


def main(argv):
    if len(argv) not in (3, 5) or argv[1] not in ('link', 'desktop') or \
            (len(argv) == 5 and argv[3] != {'link': '--card', 'desktop': '--image'}[argv[1]]):
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    root = argv[4] if len(argv) == 5 else None
    check = check_link if argv[1] == 'link' else check_desktop
    return 1 if check(argv[2], root) else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
