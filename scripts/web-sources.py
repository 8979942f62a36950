#!/usr/bin/env python3
"""Prints deb-src entries (deb822) for every enabled deb entry of the machine's apt sources, so
source packages come from the same archives as the installed binaries."""
import glob
import re

out = []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for stanza in re.split(r'\n\s*\n', open(path).read()):
        lines = [l for l in stanza.splitlines() if l.strip() and not l.lstrip().startswith('#')]
        fields = {}
        for l in lines:
            if ':' in l and not l[0].isspace():
                k, v = l.split(':', 1)
                fields[k.strip().lower()] = v.strip()
        if 'deb' not in fields.get('types', '').split() or fields.get('enabled', 'yes').lower() == 'no':
            continue
        out.append('\n'.join('Types: deb-src' if l.lower().startswith('types:') else l for l in lines))
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        text = open(path).read()
    except OSError:
        continue
    for l in text.splitlines():
        m = re.match(r'\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)', l)
        if not m:
            continue
        entry = ['Types: deb-src', 'URIs: ' + m.group(2), 'Suites: ' + m.group(3)]
        if m.group(4):
            entry.append('Components: ' + m.group(4).split('#')[0].strip())
        signed = re.search(r'signed-by=([^\s\]]+)', m.group(1) or '')
        if signed:
            entry.append('Signed-By: ' + signed.group(1))
        out.append('\n'.join(entry))
print('\n\n'.join(out))
