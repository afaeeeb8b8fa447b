#!/usr/bin/env python3
"""Checks the localization table of Jellomix.

Usage:
    tools/check-localization.py [--dir resources/Localization]
                                [--keys FILE ...] [--scan DIR ...]
                                [--fonts FONT ...] [--strict]

What is checked (each is an error unless noted):
  * every file under --dir is UTF-8 without a byte order mark;
  * it parses as RFC 4180 CSV, and the game's own line-based reader
    (re-implemented below) reads exactly the same cells from it;
  * the header names the ten language codes, each once;
  * every row has one cell per header column and a non-empty key;
  * every language has a non-empty text in every row;
  * every translation keeps exactly the "{n}" placeholders of the
    English text (same indices, same count) and has no stray braces;
  * no key is defined twice (in one file or across files);
  * with --keys (a file with one key per line, '#' starts a comment) and
    --scan (source folders searched for Localize("Key", ...) calls),
    every key asked for exists in the table;
  * with --fonts DISPLAY TEXT CJK (font files, in fallback order), every
    character of every language's texts is drawn by one font of the chain
    (read through fc-query); the font that serves each language is listed.
Warnings (errors with --strict): cells with leading or trailing blanks,
carriage returns, and English texts that differ from the fallback the code
passes for the same key.

The last line reads "localization: N passed, N failed"; the exit code is
0 when nothing failed.
"""

import argparse
import csv
import io
import os
import re
import sys

LANGUAGES = ["enUS", "huHU", "deDE", "esMX", "frFR",
             "itIT", "jaJP", "ptBR", "ruRU", "zhCN"]

# "{0}", "{1}", also with alignment or format: "{0,5}", "{0:D2}".
PLACEHOLDER = re.compile(r"\{(\d+)(?:,[-+]?\d+)?(?::[^{}]*)?\}")
# Localize("Key", "Fallback" ...) in C++ sources; the fallback is optional.
LOCALIZE_CALL = re.compile(
    r'Localize\s*\(\s*"((?:[^"\\]|\\.)+)"\s*(?:,\s*(?:u8)?"((?:[^"\\]|\\.)*)")?')


class Report:
    def __init__(self, strict):
        self.strict = strict
        self.passed = 0
        self.failed = 0
        self.warnings = 0

    def check(self, ok, message):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("ERROR: " + message)
        return ok

    def warn(self, message):
        if self.strict:
            self.check(False, message)
        else:
            self.warnings += 1
            print("warning: " + message)


def read_like_the_game(text):
    """The game's reader: the text is split at line feeds, empty lines are
    dropped, each line is parsed into columns; a quoted column may run on
    over the following lines (joined with a line feed); cells are trimmed
    of carriage returns and line feeds at both ends."""
    lines = [line for line in text.split("\n") if line != ""]
    rows = []
    index = 0
    while index < len(lines):
        line = lines[index]
        index += 1
        columns = []
        pos = 0
        while True:
            if pos < len(line) and line[pos] == '"':
                pos += 1
                value = []
                while True:
                    if pos >= len(line):
                        if index >= len(lines):
                            break
                        line = lines[index]
                        index += 1
                        pos = 0
                        value.append("\n")
                        continue
                    ch = line[pos]
                    if ch == '"':
                        if pos + 1 < len(line) and line[pos + 1] == '"':
                            value.append('"')
                            pos += 2
                            continue
                        pos += 1
                        break
                    value.append(ch)
                    pos += 1
                if pos < len(line) and line[pos] != ",":
                    end = line.find(",", pos)
                    end = len(line) if end < 0 else end
                    value.append(line[pos:end])
                    pos = end
                columns.append("".join(value))
            else:
                end = line.find(",", pos)
                end = len(line) if end < 0 else end
                columns.append(line[pos:end])
                pos = end
            if pos >= len(line):
                break
            pos += 1  # step over the delimiter
            if pos >= len(line):
                columns.append("")  # a line ending in a delimiter
                break
        rows.append([c.strip("\r\n") for c in columns])
    return rows


def placeholders(text):
    return sorted(int(m.group(1)) for m in PLACEHOLDER.finditer(text))


def stray_braces(text):
    rest = PLACEHOLDER.sub("", text)
    return "{" in rest or "}" in rest


def load_table(directory, report):
    """Returns {key: {language: text}} in read order, first definition wins."""
    table = {}
    where = {}
    files = sorted(f for f in os.listdir(directory)
                   if f.lower().endswith((".csv", ".txt")))
    report.check(bool(files), "no .csv file under " + directory)
    for name in files:
        path = os.path.join(directory, name)
        raw = open(path, "rb").read()
        report.check(not raw.startswith(b"\xef\xbb\xbf"),
                     name + ": starts with a byte order mark")
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            report.check(False, name + ": not UTF-8: " + str(error))
            continue
        if "\r" in text:
            report.warn(name + ": contains carriage returns")
        try:
            rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
        except csv.Error as error:
            report.check(False, name + ": CSV does not parse: " + str(error))
            continue
        report.check(True, "")
        rows = [[c.strip("\r\n") for c in r] for r in rows if r]
        game_rows = read_like_the_game(text)
        if not report.check(rows == game_rows,
                            name + ": the game's reader reads other cells than "
                            "a CSV parser (empty line inside a quoted cell?)"):
            for i, (a, b) in enumerate(zip(rows, game_rows)):
                if a != b:
                    print("  first difference at row %d: %r / %r" % (i + 1, a[:2], b[:2]))
                    break
        if not rows:
            report.check(False, name + ": empty file")
            continue
        header = rows[0]
        codes = header[1:]
        report.check(sorted(codes) == sorted(LANGUAGES),
                     "%s: header languages %s, expected %s"
                     % (name, codes, LANGUAGES))
        report.check(len(set(codes)) == len(codes),
                     name + ": a language appears twice in the header")
        for number, row in enumerate(rows[1:], start=2):
            label = "%s row %d" % (name, number)
            if not report.check(len(row) == len(header),
                                "%s: %d cells, header has %d"
                                % (label, len(row), len(header))):
                continue
            key = row[0]
            if not report.check(key != "" and key == key.strip(),
                                label + ": empty key or key with blanks"):
                continue
            label += " (" + key + ")"
            if not report.check(key not in table,
                                "%s: duplicate key, first defined in %s"
                                % (label, where.get(key))):
                continue
            where[key] = label
            texts = dict(zip(codes, row[1:]))
            table[key] = texts
            english = texts.get("enUS", "")
            wanted = placeholders(english)
            for code in LANGUAGES:
                value = texts.get(code, "")
                if not report.check(value != "", "%s: %s is empty" % (label, code)):
                    continue
                if value != value.strip():
                    report.warn("%s: %s has leading or trailing blanks" % (label, code))
                report.check(placeholders(value) == wanted,
                             "%s: %s has placeholders %s, English has %s"
                             % (label, code, placeholders(value), wanted))
                report.check(not stray_braces(value),
                             "%s: %s has a brace that is not a placeholder"
                             % (label, code))
    return table


def unescape(literal):
    """The simple escapes of a C++ string literal."""
    names = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}
    return re.sub(r"\\(.)", lambda m: names.get(m.group(1), m.group(0)), literal)


def wanted_keys(key_files, scan_dirs):
    keys = {}
    for path in key_files:
        for line in open(path, encoding="utf-8"):
            line = line.split("#", 1)[0].strip()
            if line:
                keys.setdefault(line, (path, None))
    for directory in scan_dirs:
        for root, _, files in os.walk(directory):
            for name in files:
                if not name.endswith((".cpp", ".h", ".hpp", ".cc", ".hh", ".ipp")):
                    continue
                path = os.path.join(root, name)
                source = open(path, encoding="utf-8", errors="replace").read()
                for match in LOCALIZE_CALL.finditer(source):
                    key = match.group(1)
                    if "{" in key:  # composed at run time, e.g. "Booster.{0}Title"
                        continue
                    fallback = match.group(2)
                    if fallback is not None:
                        fallback = unescape(fallback)
                    keys.setdefault(key, (path, fallback))
    return keys


def font_charset(path):
    """The set of code points of a font file, from fc-query's charset."""
    import subprocess
    output = subprocess.run(["fc-query", "--index=0", "--format=%{charset}", path],
                            check=True, capture_output=True, text=True).stdout
    points = set()
    for part in output.split():
        first, _, last = part.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def check_fonts(table, fonts, report):
    chain = [(os.path.basename(f), font_charset(f)) for f in fonts]
    for code in LANGUAGES:
        used = set()
        for texts in table.values():
            used.update(ch for ch in texts.get(code, "") if ch not in "\r\n\t")
        served = {name: 0 for name, _ in chain}
        missing = []
        for ch in sorted(used):
            for name, charset in chain:
                if ord(ch) in charset:
                    served[name] += 1
                    break
            else:
                missing.append(ch)
        print("fonts %s: %d characters; %s" % (code, len(used), ", ".join(
            "%s %d" % (name, count) for name, count in served.items())))
        report.check(not missing, "fonts %s: not covered by the chain: %s" % (
            code, " ".join("U+%04X(%s)" % (ord(c), c) for c in missing)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dir", default=os.path.join(here, "..", "resources", "Localization"))
    parser.add_argument("--keys", action="append", default=[],
                        help="file with one key per line that must exist")
    parser.add_argument("--scan", action="append", default=[],
                        help="source folder searched for Localize(\"Key\", ...) calls")
    parser.add_argument("--fonts", nargs="+", default=[],
                        help="font files of the fallback chain, display font first")
    parser.add_argument("--strict", action="store_true", help="warnings fail too")
    args = parser.parse_args()

    report = Report(args.strict)
    table = load_table(args.dir, report)
    keys = wanted_keys(args.keys, args.scan)
    for key, (origin, fallback) in sorted(keys.items()):
        if report.check(key in table, "key %r (asked for in %s) is not in the table"
                        % (key, origin)):
            if fallback is not None and table[key].get("enUS") != fallback:
                report.warn("key %r: English text %r differs from the fallback %r in %s"
                            % (key, table[key].get("enUS"), fallback, origin))
    if args.fonts:
        check_fonts(table, args.fonts, report)
    print("%d keys, %d languages, %d keys asked for, %d warnings"
          % (len(table), len(LANGUAGES), len(keys), report.warnings))
    print("localization: %d passed, %d failed" % (report.passed, report.failed))
    return 0 if report.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
