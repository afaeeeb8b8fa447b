#!/usr/bin/env python3
"""Level files from compact designs, and the bot tuning of their limits and stars.

    levelmaker.py build [N ...]          writes resources/Levels/N.json from the designs
    levelmaker.py tune N [N ...]         searches each level's limit for its target win rate,
                                         then sets its stars from the bots' winning scores
    levelmaker.py stars N [N ...]        only the stars, for the limit as it is

The designs are tools/level-maker/designs/*.txt (docs/level-design.md describes them). Tuning
plays the level with jellomix-sim (build/release) and writes the limit and stars it found back
into the design, then rebuilds the level file; the design stays the one source of the level.
"""

import fcntl
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DESIGNS = os.path.join(HERE, "designs")
LEVELS = os.path.join(ROOT, "resources", "Levels")
SIM = os.environ.get("JELLOMIX_SIM", os.path.join(ROOT, "build", "release", "tools", "jellomix-sim", "jellomix-sim"))
NS = "Cordelo.Game.Common."

COLOURS = {"B": "Blue", "G": "Green", "O": "Orange", "P": "Purple", "R": "Red", "Y": "Yellow"}
BLOCKERS = {"ch": "Chocolate", "ub": "Unbreakable", "li": "Licorice", "lk": "Lock"}
FRUIT = {"fc": "Cherry", "fw": "Watermelon", "fa": "Apple", "fs": "Strawberry", "k": "Key"}
LAYERS = {"h": "Honey", "i": "Ice", "I": "Ice2", "s": "Syrup1", "S": "Syrup2"}
PROPERTIES = {"t": "BonusTime", "5": "Countdown5", "10": "Countdown10", "15": "Countdown15"}
CHANCES = {"collectable": "collectableChance", "licorice": "licoriceChance", "key": "keyChance",
           "bonusTime": "bonusTimeChance", "countdown5": "countdown5Chance",
           "countdown10": "countdown10Chance", "countdown15": "countdown15Chance"}


class DesignError(Exception):
    pass


def cell(token, where):
    """One board-notation token as a level-file cell and its layer."""
    piece, _, prop = token.partition("+")
    piece, _, layer = piece.partition(":")
    element = "None"
    if layer:
        if layer not in LAYERS:
            raise DesignError("%s: unknown layer ':%s'" % (where, layer))
        element = LAYERS[layer]
    prop_name = "None"
    if prop:
        if prop not in PROPERTIES:
            raise DesignError("%s: unknown property '+%s'" % (where, prop))
        prop_name = PROPERTIES[prop]
    if piece == ".":
        tile = None
    elif piece == "#":
        tile = {"$type": NS + "HoleTile", "property": "None"}
    elif piece == "?":
        tile = {"$type": NS + "CandyTile", "property": prop_name, "type": "RandomCandy"}
    elif piece in COLOURS:
        tile = {"$type": NS + "CandyTile", "property": prop_name, "type": COLOURS[piece] + "Candy"}
    elif len(piece) == 2 and piece[0] in COLOURS and piece[1] in "-|@":
        kind = {"-": "HorizontalStriped", "|": "VerticalStriped", "@": "Wrapped"}[piece[1]]
        tile = {"$type": NS + "SpecialCandyTile", "property": "None", "type": COLOURS[piece[0]] + "Candy" + kind}
    elif piece == "*":
        tile = {"$type": NS + "SpecialCandyTile", "property": "None", "type": "ColorBomb"}
    elif re.fullmatch(r"[mc][1-5]", piece):
        kind = "Marshmallow" if piece[0] == "m" else "Cupcake"
        tile = {"$type": NS + "SpecialBlockTile", "property": "None", "type": kind + piece[1]}
    elif piece in BLOCKERS:
        tile = {"$type": NS + "SpecialBlockTile", "property": "None", "type": BLOCKERS[piece]}
    elif piece in FRUIT:
        tile = {"$type": NS + "CollectableTile", "property": "None", "type": FRUIT[piece]}
    else:
        raise DesignError("%s: unknown piece '%s'" % (where, piece))
    if prop and (tile is None or tile["$type"] != NS + "CandyTile"):
        raise DesignError("%s: only a plain candy carries a property" % where)
    return tile, element


def goal(text, where):
    words = text.split()
    kind = words[0] if words else ""
    try:
        if kind == "score":
            return {"$type": NS + "ReachScoreGoal", "score": int(words[1])}
        if kind == "candy":
            return {"$type": NS + "CollectCandyGoal", "candyType": words[1], "amount": int(words[2])}
        if kind == "layer":
            return {"$type": NS + "CollectElementGoal", "elementType": words[1], "amount": int(words[2])}
        if kind == "block":
            return {"$type": NS + "CollectSpecialBlockGoal", "specialBlockType": words[1], "amount": int(words[2])}
        if kind == "fruit":
            return {"$type": NS + "CollectCollectableGoal", "collectableType": words[1], "amount": int(words[2])}
        if kind == "chocolate":
            return {"$type": NS + "DestroyAllChocolateGoal"}
    except (IndexError, ValueError):
        pass
    raise DesignError("%s: goal '%s' is not 'score N', 'candy Colour N', 'layer Type N', "
                      "'block Type N', 'fruit Type N' or 'chocolate'" % (where, text))


def read_designs():
    """Every design block of every file: {number: (file, first line, fields, board rows)}."""
    designs = {}
    for name in sorted(os.listdir(DESIGNS)):
        if not name.endswith(".txt"):
            continue
        path = os.path.join(DESIGNS, name)
        current = None
        with open(path, encoding="utf-8") as handle:
            fcntl.flock(handle, fcntl.LOCK_SH)
            for number, line in enumerate(handle, 1):
                text = line.rstrip("\n")
                header = re.match(r"^== (\d+) (.*)$", text)
                if header:
                    current = {"file": path, "number": int(header.group(1)), "name": header.group(2).strip(), "fields": {}, "board": []}
                    designs[int(header.group(1))] = current
                    continue
                if current is None or not text.strip() or text.lstrip().startswith(";"):
                    continue
                if text.startswith("  "):
                    current["board"].append(text.split())
                    continue
                key, sep, value = text.partition(":")
                if not sep:
                    raise DesignError("%s:%d: expected 'key: value' or a board row indented by two spaces" % (path, number))
                current["fields"][key.strip()] = value.strip()
    return designs


def level_json(number, design):
    where = "%s: level %d" % (os.path.relpath(design["file"], ROOT), number)
    fields = design["fields"]
    rows = design["board"]
    if not rows:
        raise DesignError(where + ": no board")
    width = len(rows[0])
    tiles, elements = [], []
    for y, row in enumerate(rows):
        if len(row) != width:
            raise DesignError("%s: board row %d has %d cells, expected %d" % (where, y + 1, len(row), width))
        for x, token in enumerate(row):
            tile, element = cell(token, "%s: row %d, column %d" % (where, y + 1, x + 1))
            tiles.append(tile)
            elements.append(element)
    limit = fields.get("limit", "").split()
    if len(limit) != 2 or limit[1] not in ("moves", "seconds"):
        raise DesignError(where + ": limit is not 'N moves' or 'N seconds'")
    colours = fields.get("colours", "").split()
    if any(c not in COLOURS for c in colours) or len(colours) < 3:
        raise DesignError(where + ": colours must be three or more of B G O P R Y")
    weights = [round(1.0 / len(colours), 4)] * len(colours)
    weights[-1] = round(1.0 - sum(weights[:-1]), 4)
    stars = [int(s) for s in fields.get("stars", "0 0 0").split()]
    level = {
        "id": number,
        "name": design["name"],
        "width": width,
        "height": len(rows),
        "tiles": tiles,
        "elements": elements,
        "limitType": "Moves" if limit[1] == "moves" else "Time",
        "limit": int(limit[0]),
        "goals": [goal(g.strip(), where) for g in fields.get("goals", "").split(",") if g.strip()],
        "availableCandies": [{"color": COLOURS[c], "weight": w} for c, w in zip(colours, weights)],
        "score1": stars[0],
        "score2": stars[1],
        "score3": stars[2],
        "awardSpecialCandies": True,
        "awardedSpecialCandyType": "Wrapped" if fields.get("award", "striped") == "wrapped" else "Striped",
    }
    for part in fields.get("chances", "").split(","):
        if not part.strip():
            continue
        key, _, value = part.strip().partition(" ")
        if key not in CHANCES:
            raise DesignError("%s: unknown chance '%s'" % (where, key))
        level[CHANCES[key]] = int(value)
    return level


def write_level(number, design):
    level = level_json(number, design)
    with open(os.path.join(LEVELS, "%d.json" % number), "w", encoding="utf-8") as handle:
        json.dump(level, handle, indent=2)
        handle.write("\n")
    return level


def set_field(design, key, value):
    """Rewrites one field of a design in its file, under a lock: several tunings may run at once."""
    path = design["file"]
    with open(path, "r+", encoding="utf-8") as handle:
        fcntl.flock(handle, fcntl.LOCK_EX)
        lines = handle.readlines()
        start = next(i for i, line in enumerate(lines) if line.startswith("== %s " % design["number"]))
        index = start + 1
        while index < len(lines) and not lines[index].startswith("== "):
            if lines[index].startswith(key + ":"):
                lines[index] = "%s: %s\n" % (key, value)
                break
            index += 1
        else:
            lines.insert(start + 1, "%s: %s\n" % (key, value))
        handle.seek(0)
        handle.truncate()
        handle.writelines(lines)
    design["fields"][key] = value


def check(number, games=200):
    env = dict(os.environ, JELLOMIX_RESOURCES=os.path.join(ROOT, "resources"))
    run = subprocess.run([SIM, "levels", "--from", str(number), "--to", str(number), "--games", str(games),
                          "--seed", "7", "--jobs", "1"], capture_output=True, text=True, env=env)
    document = json.loads(run.stdout)
    return document["levels"][0]


def target_win_rate(number, design):
    """The greedy bot's win rate a level is tuned to (docs/levels.md, The difficulty curve): a
    line from 0.9 at level 11 to 0.45 at level 100, in a saw: a world's first three levels and a
    level that introduces something easier, every fifth level harder, the last of a world hard
    (0.32 to 0.42). A "target:" field overrides it."""
    if "target" in design["fields"]:
        return float(design["fields"]["target"])
    base = 0.9 - 0.45 * (number - 11) / 89.0
    place = (number - 1) % 20 + 1
    if place == 20:
        return min(0.42, max(0.32, base - 0.22))
    if place <= 3:
        base += 0.08
    elif place % 5 == 0:
        base -= 0.1
    elif place % 5 == 4:
        base -= 0.03
    elif place % 5 == 1:
        base += 0.03
    if "introduces" in design["fields"]:
        base += 0.08
    return max(0.32, min(0.96, base))


def tune(number, designs, only_stars=False):
    design = designs[number]
    unit = design["fields"]["limit"].split()[1]
    target = target_win_rate(number, design)
    if not only_stars:
        set_field(design, "stars", "100 200 300")
        limit = int(design["fields"]["limit"].split()[0])
        tried = {}

        def rate(value):
            if value not in tried:
                set_field(design, "limit", "%d %s" % (value, unit))
                write_level(number, design)
                tried[value] = check(number)["greedy"]["winRate"]
            return tried[value]

        step = 5 if unit == "seconds" else 1
        # The win rate rises with the limit: walk towards the target, then keep the closest.
        value = limit
        for _ in range(40):
            r = rate(value)
            if r < target:
                nxt = value + step * (2 if target - r > 0.15 else 1)
            else:
                nxt = value - step * (2 if r - target > 0.15 else 1)
            if nxt < step:
                break
            if nxt in tried:
                break
            value = nxt
        best = min(tried, key=lambda v: (abs(tried[v] - target), v))
        set_field(design, "limit", "%d %s" % (best, unit))
    write_level(number, design)
    result = check(number)
    stars = result.get("suggestedStars", [100, 200, 300])
    set_field(design, "stars", "%d %d %d" % tuple(stars))
    write_level(number, design)
    final = check(number)
    print("level %d: %s, target %.2f, greedy %.3f, random %.3f, stars %s%s" % (
        number, design["fields"]["limit"], target, final["greedy"]["winRate"], final["random"]["winRate"],
        design["fields"]["stars"], "" if not final["faults"] else "  FAULTS: " + "; ".join(final["faults"])))


def restar_file(number):
    """The stars of a level file that has no design (levels 1 to 10): only score1 to score3 change."""
    path = os.path.join(LEVELS, "%d.json" % number)
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    stars = check(number).get("suggestedStars")
    for index, value in enumerate(stars, 1):
        text, count = re.subn(r'("score%d"\s*:\s*)\d+' % index, r"\g<1>%d" % value, text)
        if count != 1:
            raise DesignError("%s: no single score%d to set" % (path, index))
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)
    final = check(number)
    print("level %d: stars %s%s" % (number, stars, "" if not final["faults"] else "  FAULTS: " + "; ".join(final["faults"])))


def main(argv):
    if len(argv) < 2 or argv[1] not in ("build", "tune", "stars"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        designs = read_designs()
        numbers = [int(a) for a in argv[2:]] or sorted(designs)
        for number in numbers:
            if number not in designs and argv[1] != "stars":
                raise DesignError("level %d has no design" % number)
        for number in numbers:
            if number not in designs:
                restar_file(number)
            elif argv[1] == "build":
                write_level(number, designs[number])
            else:
                tune(number, designs, only_stars=argv[1] == "stars")
    except DesignError as error:
        print("levelmaker: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
