#!/usr/bin/env python3
"""Checks that the browser build holds none of jellomix-sim's code.

The scenario reader and runner, the bots, the state hash, the result documents and their diff
are the tool's library under tools/jellomix-sim/; the page must not carry them. Without building
anything, this configures the project as the browser build does (EMSCRIPTEN on, the browser
libraries stood in for by empty folders, the host compiler) and reads through CMake's file API
every target the page `jellomix` is made of. Prints one line per fault and exits 1 when there is
any:

- a source of those targets outside src/ ("the browser build compiles tools/jellomix-sim/...");
- a header folder or library of the tool among those targets' settings;
- a file of src/ that includes one of the tool's headers ("Scenario.h"), or declares a name the
  tool's headers declare (RunScenario, CompareWithExpected ...): the tool's code copied back
  into the game.

    tools/check-browser-sources.py --scratch DIR [--source DIR] [--cmake CMAKE] [--generator G]
        [--cxx COMPILER]
"""

import argparse
import json
import pathlib
import re
import shutil
import subprocess
import sys

TOOL = "tools/jellomix-sim"

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A type or a function declared at the start of a line: "struct Scenario", "ScenarioRun
# RunScenario(", "std::optional<Level> Tools::ReadLevelValue(". A call ("RunScenario(x);",
# "return RunScenario(x)", "auto run = RunScenario(x)") has no type word before the name.
TYPE_DECLARATION = r"^\s*(?:template\s*<[^>]*>\s*)?(?:struct|class|enum\s+class|enum|using)\s+{name}\b"
FUNCTION_DECLARATION = (r"^\s*(?!(?:return|co_return|co_yield|co_await|throw|case|else|delete|new|goto)\b)"
                        r"[\w:<>,*&]+(?:\s+[\w:<>,*&]+)*[\s*&]+(?:\w+::)*{name}\s*\(")


def tool_names(tool: pathlib.Path) -> dict[str, str]:
    """The types and free functions the tool's headers declare, each with its header."""
    names = {}
    for header in sorted(tool.glob("*.h")):
        for line in header.read_text(encoding="utf-8", errors="replace").splitlines():
            declared = re.match(r"^(?:struct|class|enum\s+class|enum)\s+(\w+)", line) or \
                re.match(r"^(?!\s)(?!(?:namespace|using|return|typedef)\b)[\w:<>,*&]+(?:\s+[\w:<>,*&]+)*[\s*&]+(\w+)\s*\(", line)
            if declared:
                names.setdefault(declared.group(1), f"{TOOL}/{header.name}")
    return names


def configure(source: pathlib.Path, scratch: pathlib.Path, cmake: str, generator: str, cxx: str | None) -> pathlib.Path:
    """Configures the browser build's graph into `scratch`; returns the file API's reply folder."""
    libraries = scratch / "browser-libraries"
    (libraries / "include" / "SDL2").mkdir(parents=True, exist_ok=True)
    (libraries / "lib").mkdir(parents=True, exist_ok=True)
    (libraries / ".complete").touch()
    build = scratch / "browser-graph"
    shutil.rmtree(build, ignore_errors=True)
    query = build / ".cmake" / "api" / "v1" / "query"
    query.mkdir(parents=True)
    (query / "codemodel-v2").touch()
    command = [cmake, "-S", str(source), "-B", str(build), "-G", generator, "-DEMSCRIPTEN=ON", "-DCMAKE_BUILD_TYPE=Release",
               f"-DJELLOMIX_WEB_DEPS={libraries}", "-DJELLOMIX_BUILD_TESTS=OFF", "-DJELLOMIX_BUILD_BENCH=OFF",
               "-DJELLOMIX_BUILD_APP=OFF"]
    if cxx:
        command.append(f"-DCMAKE_CXX_COMPILER={cxx}")
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"check-browser-sources: the browser build does not configure:\n{run.stdout}{run.stderr}")
    return build / ".cmake" / "api" / "v1" / "reply"


def page_targets(reply: pathlib.Path) -> list[dict]:
    """The page's target and every target it depends on, as the file API describes them."""
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    codemodel = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    targets = {entry["id"]: entry for entry in codemodel["configurations"][0]["targets"]}
    page = [entry["id"] for entry in targets.values() if entry["name"] == "jellomix"]
    if not page:
        sys.exit("check-browser-sources: the browser build has no target jellomix")
    seen, found, waiting = set(), [], page
    while waiting:
        target_id = waiting.pop()
        if target_id in seen:
            continue
        seen.add(target_id)
        target = json.loads((reply / targets[target_id]["jsonFile"]).read_text())
        found.append(target)
        waiting.extend(dependency["id"] for dependency in target.get("dependencies", []))
    return found


def within(path: str, source: pathlib.Path) -> str:
    """A path of the file API as it reads from the source folder ("src/app/WebMain.cpp")."""
    candidate = pathlib.Path(path)
    if candidate.is_absolute():
        try:
            return candidate.resolve().relative_to(source.resolve()).as_posix()
        except ValueError:
            return candidate.as_posix()
    return candidate.as_posix()


def check_targets(targets: list[dict], source: pathlib.Path) -> tuple[list[str], list[pathlib.Path]]:
    faults, compiled = [], []
    for target in targets:
        name = target["name"]
        for entry in target.get("sources", []):
            relative = within(entry["path"], source)
            if relative.endswith((".cpp", ".h", ".c", ".cc")):
                if relative.startswith("src/"):
                    compiled.append(source / relative)
                else:
                    faults.append(f"the browser build compiles {relative} (target {name}): only src/ belongs in the page")
        for group in target.get("compileGroups", []):
            for include in group.get("includes", []):
                relative = within(include["path"], source)
                if relative.startswith("tools/"):
                    faults.append(f"the browser target {name} looks for headers in {relative}")
        for fragment in target.get("link", {}).get("commandFragments", []):
            if fragment.get("role") == "libraries" and re.search(r"jellomix[-_]sim|(^|/)tools/", within(fragment["fragment"], source)):
                faults.append(f"the browser target {name} links {fragment['fragment']}")
    return faults, compiled


def check_code(files: list[pathlib.Path], source: pathlib.Path) -> list[str]:
    tool = source / TOOL
    headers = {header.name for header in tool.glob("*.h")}
    names = tool_names(tool)
    declarations = [(name, header, re.compile(TYPE_DECLARATION.format(name=name))) for name, header in names.items()]
    declarations += [(name, header, re.compile(FUNCTION_DECLARATION.format(name=name))) for name, header in names.items()]
    faults = []
    for path in files:
        relative = path.relative_to(source).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            quoted = QUOTED.match(line)
            if quoted:
                included = quoted.group(1)
                if "jellomix-sim/" in included or ("/" not in included and included in headers and not (path.parent / included).exists()):
                    faults.append(f"{relative}:{number}: includes {included} of {TOOL}: the browser build holds no scenario code")
                continue
            code = line.split("//", 1)[0]
            for name, header, pattern in declarations:
                if name in code and pattern.search(code):
                    faults.append(f"{relative}:{number}: declares {name}, which {header} declares: the tool's code belongs "
                                  f"in {TOOL}, not in the browser build")
    return faults


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--scratch", type=pathlib.Path, required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="Ninja")
    parser.add_argument("--cxx")
    arguments = parser.parse_args()
    source = arguments.source.resolve()
    reply = configure(source, arguments.scratch, arguments.cmake, arguments.generator, arguments.cxx)
    targets = page_targets(reply)
    faults, compiled = check_targets(targets, source)
    # Headers are not compiled on their own; any of src/ may reach the page through an include.
    headers = [path for path in sorted((source / "src").rglob("*")) if path.suffix in {".h", ".hpp", ".inl"}]
    faults += check_code(sorted(set(compiled)) + headers, source)
    shutil.rmtree(arguments.scratch / "browser-graph", ignore_errors=True)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-browser-sources: {len(faults)} fault(s): scenario code in the browser build", file=sys.stderr)
        return 1
    print(f"check-browser-sources: the page's {len(targets)} targets compile {len(set(compiled))} files of src/ and none of {TOOL}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
