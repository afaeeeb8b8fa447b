#!/usr/bin/env python3
"""Checks that a manual page names every option and command the program's --help lists.

Run: python3 tools/check-man-page.py packaging/jellomix.6 build/debug/jellomix

The help is generated from the parser, so it is the list of what the program takes; the manual
page is written by hand and drifts when an option is added. Each option or command missing from
the page is one line on stderr, and the exit code is 1.
"""
import re
import subprocess
import sys

# A name starts two columns in; a description's wrapped lines start further in, under its column.
OPTION = re.compile(r"^  (?:-\w,)?--([a-z][a-z-]*)")
COMMAND = re.compile(r"^  ([a-z][a-z-]*)\s{2,}")


def read_help(program, words):
    """The options and commands of one --help page, as the parser lists them."""
    result = subprocess.run([program, *words, "--help"], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        sys.exit("%s %s--help: exit code %d" % (program, "".join(w + " " for w in words), result.returncode))
    options, commands, section = [], [], None
    for line in result.stdout.splitlines():
        if line and not line[0].isspace():
            section = line.rstrip(":")
            continue
        if section == "Options":
            match = OPTION.match(line)
            if match:
                options.append(match.group(1))
        elif section == "Subcommands":
            match = COMMAND.match(line)
            if match and match.group(1) != "help":
                commands.append(match.group(1))
    return options, commands


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check-man-page.py PAGE PROGRAM")
    page_path, program = sys.argv[1], sys.argv[2]
    with open(page_path, encoding="utf-8") as page_file:
        # roff writes a hyphen as \- ; the page's words are compared with the help's as typed.
        page = page_file.read().replace("\\-", "-")
    options, commands = read_help(program, [])
    missing = ["--%s" % option for option in options if not re.search(r"--%s\b(?!-)" % re.escape(option), page)]
    for command in commands:
        if not re.search(r"^\.B \S+ %s\b" % re.escape(command), page, re.MULTILINE):
            missing.append("the command %s" % command)
        command_options, _ = read_help(program, [command])
        for option in command_options:
            if not re.search(r"--%s\b(?!-)" % re.escape(option), page):
                missing.append("%s --%s" % (command, option))
    for name in missing:
        print("%s: does not name %s, which %s --help lists" % (page_path, name, program), file=sys.stderr)
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
