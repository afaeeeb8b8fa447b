#pragma once
// Scenarios: a level, a configuration, a seed, an optional starting board and a list of actions,
// read from JSON; RunScenario plays one on the headless game and reports as JSON.
//
// Errors in a scenario are data errors: a one-line message naming the file and the fault
// ("scenario.json: actions[2].swap: cell (9, 3) is outside the 9 x 9 board"), never a crash.

#include "data/GameConfiguration.h"
#include "data/JsonSerializer.h"
#include "data/Level.h"
#include "level/HeadlessGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

/// One step of a scenario.
struct ScenarioAction {
    enum class Kind { Swap, Wait, Settle, Rest, Booster, Tap };
    Kind kind = Kind::Settle;
    BoardCell from; ///< the swap's dragged cell, the booster's pressed cell
    BoardCell to;
    double seconds = 0.0;
    BoosterType booster = BoosterType::Lollipop;
    /// Tap: true for the tutorial's skip button, false for its continue button.
    bool skip = false;
};

/// A scenario as read from its file; the level and configuration are already checked.
struct Scenario {
    std::string label;
    Level level;
    GameConfiguration configuration;
    std::uint64_t seed = 1;
    bool start = true;
    /// Boosters owned before the level, by kind; kinds not named own none.
    std::vector<std::pair<BoosterType, int>> owned;
    /// Pre-level boosters armed for the level (extra moves, combo clear, sweet start).
    std::vector<BoosterType> armed;
    /// Play the level's tutorial (Tutorials/<level id>) as a first-time player meets it.
    bool tutorial = false;
    std::vector<ScenarioAction> actions;
};

/// A scenario, or the one-line reason it was refused.
struct ScenarioRead {
    std::optional<Scenario> scenario;
    std::string error;
    explicit operator bool() const { return scenario.has_value(); }
};

/// Reads a scenario document; `label` (the file name) starts every error message. Level and
/// configuration come from resources when named by path.
ScenarioRead ReadScenario(std::string_view label, std::string_view text);

/// A played scenario's result document, or the reason it could not be played.
struct ScenarioRun {
    std::optional<nlohmann::json> result;
    std::string error;
    explicit operator bool() const { return result.has_value(); }
};

/// Plays a scenario on a fresh game and reports the final state.
ScenarioRun RunScenario(Scenario scenario);

/// Reads a level given in a document as a resource path ("Levels/2") or an inline object;
/// `location` labels errors ("scenario.json: level").
std::optional<Level> ReadLevelValue(std::string_view location, const nlohmann::json& value, std::string& error,
                                    ColourRule colours = ColourRule::EnoughToSettle);
/// The game configuration file with `overrides` (an object of configuration keys) applied.
std::optional<GameConfiguration> ReadConfiguration(std::string_view location, const nlohmann::json* overrides,
                                                   std::string& error);

} // namespace Cordelo::Game::Common
