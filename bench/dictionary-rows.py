#!/usr/bin/env python3
"""Prints how well a made dictionary covers a held-out word list.

usage: dictionary-rows.py DICTIONARY LIST [LIST ...]
DICTIONARY is a made .mdb (read with mdb-export) or the .tsv it was made
from; LIST is one of tests/dictionary/quality/*.txt (word, Tab, acceptable
Czech words separated by |). For each list it prints the share of words
with an acceptable translation among their rows, the share whose first row
is acceptable, and the words that did not match, with their first rows, to
be judged by hand.
"""
import csv, io, re, subprocess, sys


def rows_of(path):
    if path.endswith('.mdb'):
        text = subprocess.run(['mdb-export', path, 'Slovicka'], capture_output=True, text=True, check=True).stdout
        for rec in csv.DictReader(io.StringIO(text)):
            yield rec['Universal'], rec['Czech'], rec.get('Note') or ''
    else:
        for line in open(path, encoding='utf-8'):
            if line.startswith('#') or '\t' not in line:
                continue
            f = line.rstrip('\n').split('\t')
            yield f[0], f[1], f[2] if len(f) > 2 else ''


def variants(czech):
    c = re.sub(r'\([^)]*\)', ' ', czech.lower())
    parts = [p.strip() for p in re.split(r'[,;]', c)] + [' '.join(c.split())]
    return {' '.join(p.split()) for p in parts if p.strip()}


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    by_word = {}
    for universal, czech, note in rows_of(sys.argv[1]):
        by_word.setdefault(universal, []).append((czech, note))
    for list_path in sys.argv[2:]:
        words = [l.rstrip('\n').split('\t') for l in open(list_path, encoding='utf-8') if l.strip()]
        any_ok = first_ok = 0
        misses = []
        for word, accept in words:
            ok = {a.strip().lower() for a in accept.split('|')}
            rows = by_word.get(word, [])
            hits = [bool(variants(c) & ok) for c, _ in rows]
            any_ok += any(hits)
            first_ok += bool(hits and hits[0])
            if not (hits and hits[0]):
                misses.append((word, any(hits), [c for c, _ in rows[:4]], len(rows)))
        n = len(words)
        print(f'{list_path}: {n} words, acceptable among rows {any_ok} ({100 * any_ok / n:.0f} %), '
              f'first row acceptable {first_ok} ({100 * first_ok / n:.0f} %)')
        for word, anywhere, first, count in misses:
            print(f'   {"first row" if anywhere else "no match "}  {word}: {count} rows: {" | ".join(first)}')


sys.exit(main())
