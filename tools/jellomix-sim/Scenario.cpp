// Sections: reading scenarios; running scenarios.

#include "Scenario.h"

#include "GameReport.h"
#include "board/BoardNotation.h"
#include "board/Booster.h"
#include "data/FileUtils.h"
#include "data/JsonSerializer.h"
#include "data/PreferenceKeys.h"
#include "engine/JsonText.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace Cordelo::Game::Common {

using nlohmann::json;

namespace {

// Gives "(3, 4)" for x 3 and y 4, the form used in the messages about cells.
std::string CellText(BoardCell cell)
{
    // Appended piece by piece: gcc 12 warns wrongly (-Wrestrict) about "(" + std::string at -O3.
    std::string text = "(";
    text += std::to_string(cell.x);
    text += ", ";
    text += std::to_string(cell.y);
    text += ")";
    return text;
}

} // namespace

// ---- Reading scenarios ---------------------------------------------------------------------------------

std::optional<Level> ReadLevelValue(std::string_view location, const json& value, std::string& error, ColourRule colours)
{
    // Both forms of level end in the same reader and fill this one result, so the fault handling
    // below serves them both.
    JsonResult<Level> read;
    if (value.is_string()) {
        const std::string path = value.get<std::string>();
        const auto text = Core::Resources::LoadText(path);
        if (!text) {
            error = std::string(location) + ": no level resource " + Core::QuotedForMessage(path);
            return std::nullopt;
        }
        // Faults are reported under the resource's own path here, since that is the file to
        // correct, and not under the place that named it.
        read = JsonSerializer{}.ReadLevel(path, *text, colours);
    } else if (value.is_object()) {
        // ReadLevel takes text, so the object is written out and parsed again. An inline level
        // thus passes the same checks as a level file.
        read = JsonSerializer{}.ReadLevel(location, value.dump(), colours);
    } else {
        error = std::string(location) + ": expected a resource path such as \"Levels/1\" or a level object";
        return std::nullopt;
    }
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    return std::move(read.value);
}

// Loads the shipped configuration on each call, lays the overrides over its JSON and only then
// reads it into the typed form, so an overridden value goes through the same checks as one in the
// file. Null overrides mean the configuration as shipped.
std::optional<GameConfiguration> ReadConfiguration(std::string_view location, const json* overrides, std::string& error)
{
    const auto text = Core::Resources::LoadText(GameConfigurationPath);
    if (!text) {
        error = std::string(GameConfigurationPath) + ": the resource is missing or unreadable";
        return std::nullopt;
    }
    std::string fault;
    auto parsedDocument = Core::ParseJson(*text, fault);
    if (!parsedDocument || !parsedDocument->is_object()) {
        error = std::string(GameConfigurationPath) + ": " + (parsedDocument ? "not a JSON object" : "invalid JSON " + fault);
        return std::nullopt;
    }
    json& document = *parsedDocument;
    if (overrides) {
        if (!overrides->is_object()) {
            error = std::string(location) + ": expected an object of configuration keys";
            return std::nullopt;
        }
        for (const auto& [key, value] : overrides->items()) {
            // Only keys the file has: a misspelt key would otherwise be ignored without a word.
            if (!document.contains(key)) {
                error = std::string(location) + "." + Core::EscapedForMessage(key) + ": not a key of the game configuration";
                return std::nullopt;
            }
            // Replaces the whole value of the key. An override of a list or object has to give all
            // of it; nothing is merged below the top level.
            document[key] = value;
        }
    }
    // Faults carry the caller's location, because a bad value may come from the overrides as well
    // as from the resource.
    auto read = JsonSerializer{}.ReadGameConfiguration(location, document.dump());
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    return std::move(read.value);
}

namespace {

// The numbers are read as 64-bit and bounded before the cast, so they fit an int: 1000001 is
// refused. A small negative such as -1 passes, and the caller's bounds check can then name the
// cell in its message.
bool ReadCell(const json& value, BoardCell& cell)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        return false;
    }
    const auto x = value[0].get<std::int64_t>();
    const auto y = value[1].get<std::int64_t>();
    if (x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) {
        return false;
    }
    cell = {static_cast<int>(x), static_cast<int>(y)};
    return true;
}

// A list of rows becomes one text with a line break after each row, the same notation as a single
// string. An empty list gives an empty text, not a failure; ParseBoard then decides about it.
std::optional<std::string> ReadBoardText(const json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_array()) {
        std::string text;
        for (const json& row : value) {
            if (!row.is_string()) {
                return std::nullopt;
            }
            text += row.get<std::string>() + "\n";
        }
        return text;
    }
    return std::nullopt;
}

} // namespace

// Reads the parts in the order they depend on each other: the board before the level, because it
// may supply the cells, and the actions last, because they are checked against the board's size
// and the tutorial setting. The first fault ends the reading, so the result holds either a
// complete scenario or one message.
ScenarioRead ReadScenario(std::string_view label, std::string_view text)
{
    ScenarioRead read;
    const std::string name(label);
    // Builds a fresh result with just the error, so no half-read scenario goes out with it.
    auto fail = [&](const std::string& fault) {
        ScenarioRead refused;
        refused.error = name + ": " + fault;
        return refused;
    };
    std::string fault;
    auto parsedDocument = Core::ParseJson(text, fault);
    if (!parsedDocument) {
        return fail("not valid JSON " + fault);
    }
    json& document = *parsedDocument;
    if (!document.is_object()) {
        return fail("expected a JSON object with \"level\" and \"actions\"");
    }
    for (const auto& [key, value] : document.items()) {
        (void)value;
        static constexpr std::string_view Known[] = {"level", "configuration", "seed", "board", "start", "owned", "armed", "tutorial", "actions", "comment"};
        // A misspelt key would otherwise pass without a word: "action" instead of "actions" would
        // run the scenario with no actions at all.
        if (std::find(std::begin(Known), std::end(Known), key) == std::end(Known)) {
            return fail("unknown key " + Core::QuotedForMessage(key));
        }
    }
    if (!document.contains("level")) {
        return fail("level: missing; give a resource path such as \"Levels/1\" or a level object");
    }

    Scenario scenario;
    scenario.label = name;
    // Stays empty when the document has no "board"; the tests below use that to tell whether the
    // cells come from the level or from the notation.
    std::optional<ParsedBoard> parsed;
    if (document.contains("board")) {
        const auto boardText = ReadBoardText(document["board"]);
        if (!boardText) {
            return fail("board: expected the board notation as a string or a list of row strings");
        }
        parsed = ParseBoard(*boardText);
        if (!*parsed) {
            return fail("board: " + parsed->error);
        }
    }
    // A copy, so the placeholders below do not change the document.
    json levelValue = document["level"];
    // Only an inline level needs placeholders. A level named by its path is read with its own
    // cells, which the board then replaces further down.
    if (parsed && levelValue.is_object()) {
        // The board gives the cells; empty placeholders of its size let the level be read.
        const auto cells = static_cast<std::size_t>(parsed->level->width) * static_cast<std::size_t>(parsed->level->height);
        // A board of 3 x 2 gives 6 null tiles and 6 times "None", which matches the width and
        // height set here.
        levelValue["width"] = parsed->level->width;
        levelValue["height"] = parsed->level->height;
        levelValue["tiles"] = json(cells, nullptr);
        levelValue["elements"] = json(cells, "None");
    }
    std::string error;
    // A scenario sets up the board on purpose, a cascade from few colours included.
    auto level = ReadLevelValue(name + ": level", levelValue, error, ColourRule::AnyNumber);
    if (!level) {
        // Passed on without fail, as the location given to ReadLevelValue already begins with the
        // label.
        read.error = error;
        return read;
    }
    // Size, tiles and elements are replaced together, since the lists are only right for the size
    // they were made for. Goals, limit, colours and the rest stay the level's.
    if (parsed) {
        level->width = parsed->level->width;
        level->height = parsed->level->height;
        level->tiles = std::move(parsed->level->tiles);
        level->elements = std::move(parsed->level->elements);
    }
    // Checked after the board is in place, because an inline level may get its cells from there.
    if (level->width <= 0 || level->height <= 0) {
        return fail("level: the level has no cells; give its tiles or a \"board\"");
    }
    if (level->availableCandies.empty()) {
        return fail("level: availableCandies is empty; refill needs at least one colour");
    }
    scenario.level = std::move(*level);

    auto configuration = ReadConfiguration(name + ": configuration",
                                           document.contains("configuration") ? &document["configuration"] : nullptr, error);
    if (!configuration) {
        read.error = error;
        return read;
    }
    scenario.configuration = std::move(*configuration);

    if (document.contains("seed")) {
        const json& seed = document["seed"];
        // The second half takes a signed number that is not negative. -1, 7.5 and strings are
        // refused.
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0)) {
            return fail("seed: expected a whole number, 0 or more");
        }
        scenario.seed = seed.get<std::uint64_t>();
    }
    if (document.contains("start")) {
        if (!document["start"].is_boolean()) {
            return fail("start: expected true or false");
        }
        // Without a "start" key the scenario's default stays in force; the same goes for the seed
        // and the tutorial flag.
        scenario.start = document["start"].get<bool>();
    }

    if (document.contains("owned")) {
        const json& owned = document["owned"];
        if (!owned.is_object()) {
            return fail("owned: expected an object of booster names and counts, such as {\"Bomb\": 2}");
        }
        for (const auto& [key, value] : owned.items()) {
            const auto type = FindMember<BoosterType>(key);
            if (!type) {
                return fail("owned: unknown booster \"" + key + "\"");
            }
            // Read as 64-bit first. The upper limit also makes sure that the int taken below holds
            // the value.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 1000000) {
                return fail("owned." + key + ": expected a whole number from 0 to 1000000");
            }
            scenario.owned.emplace_back(*type, value.get<int>());
        }
    }
    if (document.contains("armed")) {
        const json& armed = document["armed"];
        if (!armed.is_array()) {
            return fail("armed: expected a list of pre-level boosters, such as [\"ExtraMoves\"]");
        }
        for (std::size_t i = 0; i < armed.size(); ++i) {
            const std::string where = "armed[" + std::to_string(i) + "]";
            // An entry that is not a string counts as an unknown booster, so one message covers
            // both.
            const auto type = armed[i].is_string() ? FindMember<BoosterType>(armed[i].get<std::string>()) : std::nullopt;
            if (!type) {
                return fail(where + ": expected ExtraMoves, ComboClear or SweetStart");
            }
            if (IsInLevelBooster(*type)) {
                return fail(where + ": " + armed[i].get<std::string>() +
                            " is used during the level; give it in \"owned\" and use it with a booster action");
            }
            // A name listed twice is stored twice, and RunScenario activates it for each entry.
            scenario.armed.push_back(*type);
        }
    }
    if (document.contains("tutorial")) {
        if (!document["tutorial"].is_boolean()) {
            return fail("tutorial: expected true or false");
        }
        scenario.tutorial = document["tutorial"].get<bool>();
    }

    // Actions may be left out: the scenario is then set up and reported as it stands.
    const json actions = document.contains("actions") ? document["actions"] : json::array();
    if (!actions.is_array()) {
        return fail("actions: expected a list");
    }
    // The same text, such as "9 x 9", serves all out-of-board messages below.
    const std::string size = std::to_string(scenario.level.width) + " x " + std::to_string(scenario.level.height);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string where = "actions[" + std::to_string(i) + "]";
        const json& entry = actions[i];
        // Handled ahead of the other actions because a booster entry has two or three keys, while
        // the check further down insists on exactly one.
        if (entry.is_object() && entry.contains("booster")) {
            ScenarioAction action;
            action.kind = ScenarioAction::Kind::Booster;
            // Hides the scenario's `name` inside this block. The fail lambda refers to the outer
            // one, so messages still begin with the label.
            const json& name = entry["booster"];
            const auto type = name.is_string() ? FindMember<BoosterType>(name.get<std::string>()) : std::nullopt;
            // Pre-level boosters are refused here and belong in "armed". An unknown name and a
            // value that is not a string end in the same message.
            if (!type || !IsInLevelBooster(*type)) {
                return fail(where + ".booster: expected Lollipop, Bomb, ColorBomb or Switch");
            }
            action.booster = *type;
            const bool isSwitch = *type == BoosterType::Switch;
            // One list for two uses: the keys an entry may have, and from index 1 on the cells
            // that must be read. Asking for "at" on a Switch is thus an unknown key, and leaving
            // out "to" a missing cell.
            const std::vector<std::string> keys = isSwitch ? std::vector<std::string>{"booster", "from", "to"}
                                                           : std::vector<std::string>{"booster", "at"};
            for (const auto& [key, value] : entry.items()) {
                (void)value;
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                    return fail(where + ": unknown key \"" + key + "\" for the " + name.get<std::string>() +
                                (isSwitch ? "; give \"from\" and \"to\"" : "; give \"at\""));
                }
            }
            // Index 0 is "booster" itself. For a Switch, k = 1 fills `from` and k = 2 fills `to`;
            // for the others "at" lands in `from` and `to` keeps its default, which is where
            // RunScenario looks for them.
            for (std::size_t k = 1; k < keys.size(); ++k) {
                BoardCell& cell = k == 1 ? action.from : action.to;
                if (!entry.contains(keys[k]) || !ReadCell(entry[keys[k]], cell)) {
                    return fail(where + "." + keys[k] + ": expected a cell [x, y] with whole numbers");
                }
                if (cell.x < 0 || cell.y < 0 || cell.x >= scenario.level.width || cell.y >= scenario.level.height) {
                    return fail(where + "." + keys[k] + ": cell " + CellText(cell) + " is outside the " + size + " board");
                }
            }
            // Only the same cell twice is refused. Whether the board takes the two cells is left
            // to the run, where it shows as the action's outcome.
            if (isSwitch && action.from == action.to) {
                return fail(where + ": cell " + CellText(action.from) + " is switched with itself");
            }
            scenario.actions.push_back(action);
            continue;
        }
        // Exactly one key, so an entry such as {"swap": ..., "wait": 1} is refused instead of one
        // half being dropped, and the order of the branches below does not matter.
        if (!entry.is_object() || entry.size() != 1) {
            return fail(where + ": expected one of {\"swap\": [[x1, y1], [x2, y2]]}, {\"wait\": seconds}, {\"settle\": true}, {\"rest\": seconds}, {\"booster\": name, \"at\": [x, y]}, {\"tap\": \"continue\" or \"skip\"}");
        }
        ScenarioAction action;
        if (entry.contains("swap")) {
            const json& swap = entry["swap"];
            action.kind = ScenarioAction::Kind::Swap;
            if (!swap.is_array() || swap.size() != 2 || !ReadCell(swap[0], action.from) || !ReadCell(swap[1], action.to)) {
                return fail(where + ".swap: expected [[x1, y1], [x2, y2]] with whole numbers");
            }
            for (const BoardCell cell : {action.from, action.to}) {
                if (cell.x < 0 || cell.y < 0 || cell.x >= scenario.level.width || cell.y >= scenario.level.height) {
                    return fail(where + ".swap: cell " + CellText(cell) + " is outside the " + size + " board");
                }
            }
            // Cells that lie apart pass here. A scenario may try a swap the board does not accept,
            // and the result then records that outcome.
            if (action.from.x == action.to.x && action.from.y == action.to.y) {
                return fail(where + ".swap: cell " + CellText(action.from) + " is swapped with itself");
            }
        } else if (entry.contains("wait")) {
            const json& wait = entry["wait"];
            action.kind = ScenarioAction::Kind::Wait;
            // Zero is a valid wait, while a rest below has to be above zero. An infinite time is
            // refused in both, as the virtual clock would have no point to stop at.
            if (!wait.is_number() || wait.get<double>() < 0.0 || !std::isfinite(wait.get<double>())) {
                return fail(where + ".wait: expected a number of seconds, 0 or more");
            }
            action.seconds = wait.get<double>();
        } else if (entry.contains("rest")) {
            const json& rest = entry["rest"];
            action.kind = ScenarioAction::Kind::Rest;
            if (!rest.is_number() || rest.get<double>() <= 0.0 || !std::isfinite(rest.get<double>())) {
                return fail(where + ".rest: expected a number of seconds above 0");
            }
            action.seconds = rest.get<double>();
        } else if (entry.contains("settle")) {
            // Only the literal true is taken: false, 1 and "true" are different JSON values and
            // are refused.
            if (entry["settle"] != json(true)) {
                return fail(where + ".settle: expected true");
            }
            action.kind = ScenarioAction::Kind::Settle;
        } else if (entry.contains("tap")) {
            const json& tap = entry["tap"];
            action.kind = ScenarioAction::Kind::Tap;
            // Compared as JSON values, so a number or an object fails the same test as a wrong
            // word.
            if (tap != json("continue") && tap != json("skip")) {
                return fail(where + ".tap: expected \"continue\" or \"skip\"");
            }
            // RunScenario uses the tutorial controller for a tap without testing for null. This
            // check keeps that valid: with the flag set, the run either creates the controller or
            // ends before the first action.
            if (!scenario.tutorial) {
                return fail(where + ".tap: the tutorial's buttons need \"tutorial\": true");
            }
            action.skip = tap == json("skip");
        } else {
            // The entry has exactly one key at this point, so begin() points at it.
            return fail(where + ": unknown action " + Core::QuotedForMessage(entry.begin().key()) + "; expected swap, wait, settle, rest or tap");
        }
        scenario.actions.push_back(action);
    }
    read.scenario = std::move(scenario);
    return read;
}

// ---- Running scenarios -----------------------------------------------------------------------------------

namespace {

/// The tutorial's state for the result: the step in front, what ends it and the cells the board
/// takes, or that it has ended.
json TutorialJson(const Tutorial::TutorialController& tutorial)
{
    // These three keys are there in any state; the step's details follow only while the tutorial
    // is running.
    json state = {{"chain", Tutorial::TutorialResourcePath(tutorial.LevelId())},
                  {"finished", tutorial.Finished()},
                  {"completed", tutorial.Completed()}};
    // Step() is asked for only while a step is in front. After the end, "step", "trigger" and
    // "enabledCells" are missing from the result.
    if (!tutorial.Finished()) {
        const TutorialStep& step = tutorial.Step();
        json cells = json::array();
        for (const TutorialCell& cell : step.enabledTiles) {
            cells.push_back({cell.x, cell.y});
        }
        state["step"] = tutorial.CurrentStep();
        state["trigger"] = std::string(MemberName(step.stepTrigger));
        state["enabledCells"] = std::move(cells);
        // A step without a text leaves the key out, so its absence tells a plain step from one
        // with a dialog. The value is the text's key, not the translated words.
        if (!step.bodyKey.empty()) {
            state["text"] = step.bodyKey;
        }
    }
    return state;
}

} // namespace

// Sets up the player's boosters, seeds and loads the game, attaches the tutorial if asked for,
// then plays the actions in order and collects one entry for each. The scenario is taken by value
// because its configuration and level are moved into the game. A refused action does not stop the
// run; it is recorded and the next one follows.
ScenarioRun RunScenario(Scenario scenario)
{
    ScenarioRun run;
    // Declared before the tutorial controller, which is built on this game's board. Locals are
    // destroyed in reverse order, so the controller goes first.
    HeadlessGame game;
    // The owned counts and armed boosters are the player's before the level is built: extra
    // moves acts as it is built, the starting candies when play begins.
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // The store is shared by the whole process, so every booster is set to zero before the
    // scenario's counts go in. Without this, counts from an earlier run would show up here and in
    // the "boosters" of the result.
    for (const auto& member : EnumInfo<BoosterType>::members) {
        WriteBoosterCount(store, member.value, 0);
    }
    for (const auto& [type, count] : scenario.owned) {
        WriteBoosterCount(store, type, count);
    }
    // Armed boosters are shared state as well; clearing them first leaves exactly those the
    // scenario names.
    BoosterData::Clear();
    for (BoosterType type : scenario.armed) {
        BoosterData::Activate(type);
    }
    // Seeded before Load, so random numbers drawn while the board is built also follow from the
    // scenario's seed.
    SeedGame(scenario.seed);
    std::string error;
    game.SetConfiguration(std::move(scenario.configuration));
    // Kept because the level is moved away by Load and its id is still needed to find the
    // tutorial.
    const int levelId = scenario.level.id;
    if (!game.Load(std::move(scenario.level), error)) {
        run.error = scenario.label + ": level: " + error;
        return run;
    }
    // The overlay's part that plays on the board: its steps, restriction and completion.
    std::unique_ptr<Tutorial::TutorialController> tutorial;
    if (scenario.tutorial) {
        const std::string path = Tutorial::TutorialResourcePath(levelId);
        auto chain = Tutorial::LoadTutorialChain(levelId);
        if (!chain) {
            run.error = scenario.label + ": tutorial: level " + std::to_string(levelId) + " has no chain that reads (" + path + ")";
            return run;
        }
        // Needs the loaded board, so it cannot be done while the scenario is read. An empty text
        // means that the chain fits.
        if (const std::string fault = Tutorial::CheckChainAgainstBoard(path, *chain, game.Board()); !fault.empty()) {
            run.error = scenario.label + ": tutorial: " + fault;
            return run;
        }
        tutorial = std::make_unique<Tutorial::TutorialController>(game.Board(), std::move(*chain), levelId);
        // The overlay closes at the chain's end, and closing it completes the level's start.
        Tutorial::TutorialController* playing = tutorial.get();
        tutorial->onFinished.Add([playing] { playing->Complete(); });
        // Set ahead of Start, so the game already knows when play begins that a tutorial is open.
        game.SetTutorialPending(true);
    }
    // With "start": false the actions meet a board on which play has not begun. The tutorial's
    // controller then exists but has not been started either.
    if (scenario.start) {
        game.Start();
        if (tutorial) {
            tutorial->Start();
        }
    }
    json actions = json::array();
    for (const ScenarioAction& action : scenario.actions) {
        json done;
        switch (action.kind) {
        case ScenarioAction::Kind::Swap:
            done["swap"] = {{action.from.x, action.from.y}, {action.to.x, action.to.y}};
            // For swaps, boosters and taps the time is taken before the action, so it says when
            // the player acted. For wait, settle and rest it is taken afterwards and says when the
            // pause ended.
            done["time"] = RoundedTime(game.Loop().Time());
            // The swap is not waited for. The next action follows at the same virtual time unless
            // a wait, settle or rest stands in between, which lets a scenario act on a moving
            // board.
            done["outcome"] = SwapOutcomeName(game.Swap(action.from, action.to));
            break;
        case ScenarioAction::Kind::Wait:
            game.Wait(action.seconds);
            done["wait"] = action.seconds;
            done["time"] = RoundedTime(game.Loop().Time());
            break;
        case ScenarioAction::Kind::Settle:
            done["settle"] = true;
            // A false here is only recorded, and the same holds for rest. ReplayGame, in contrast,
            // gives up when the board does not come to rest.
            done["still"] = game.Settle();
            done["time"] = RoundedTime(game.Loop().Time());
            break;
        case ScenarioAction::Kind::Rest:
            done["rest"] = action.seconds;
            done["still"] = game.Rest(action.seconds);
            done["time"] = RoundedTime(game.Loop().Time());
            break;
        case ScenarioAction::Kind::Booster:
            done["booster"] = MemberName(action.booster);
            // Written back under the keys the scenario file uses, so that an entry of the result
            // can be read against its action.
            if (action.booster == BoosterType::Switch) {
                done["from"] = {action.from.x, action.from.y};
                done["to"] = {action.to.x, action.to.y};
            } else {
                done["at"] = {action.from.x, action.from.y};
            }
            done["time"] = RoundedTime(game.Loop().Time());
            // Both cells are passed for every booster; those with a single target have it in
            // `from`.
            done["outcome"] = BoosterOutcomeName(game.UseBooster(action.booster, action.from, action.to));
            break;
        case ScenarioAction::Kind::Tap: {
            done["tap"] = action.skip ? "skip" : "continue";
            done["time"] = RoundedTime(game.Loop().Time());
            // Step and end are noted before the tap, because whether the button did anything is
            // judged by comparing them afterwards.
            const int before = tutorial->CurrentStep();
            const bool wasFinished = tutorial->Finished();
            // Continue is only on a text step's dialog; skip is there until the overlay closes.
            if (action.skip) {
                tutorial->Skip();
            } else {
                tutorial->Continue();
            }
            // A tap counts when the tutorial was still open and either ended or moved to another
            // step. Going from step 1 to 2 is accepted; a continue that leaves it at step 1 is
            // refused, and so is any tap after the end.
            const bool pressed = !wasFinished && (tutorial->Finished() || tutorial->CurrentStep() != before);
            done["outcome"] = pressed ? "accepted" : "refused";
            break;
        }
        }
        if (tutorial) {
            // Null once the tutorial has ended, so the list shows after which action that
            // happened.
            done["tutorialStep"] = tutorial->Finished() ? json(nullptr) : json(tutorial->CurrentStep());
        }
        actions.push_back(std::move(done));
    }
    // Taken after the last action without settling first. A scenario that wants the board at rest
    // in its result has to end with a settle or rest.
    json result = ResultJson(game);
    result["actions"] = std::move(actions);
    json owned = json::object();
    // Lists every booster, those at zero too, with the count left after the actions. With "Bomb":
    // 2 owned, the number here shows how many of them remain.
    for (const auto& member : EnumInfo<BoosterType>::members) {
        owned[std::string(member.name)] = ReadBoosterCount(store, member.value);
    }
    result["boosters"] = std::move(owned);
    result["boosterMode"] = game.BoosterMode();
    // Leaves no armed booster behind for a later game in the same process.
    BoosterData::Clear();
    if (tutorial) {
        result["tutorial"] = TutorialJson(*tutorial);
    }
    run.result = std::move(result);
    return run;
}

} // namespace Cordelo::Game::Common
