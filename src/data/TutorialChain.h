#pragma once
// A level's tutorial as data: the steps the host walks the player through, read from the JSON
// resource "Tutorials/<level id>" by the same reader as the level files (docs/tutorial-format.md).

#include "data/Enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

/// A board cell named by a tutorial step: x the column from the left, y the row from the top.
struct TutorialCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TutorialCell&) const = default;
};

/// One step of a chain. The field names are the keys of the file.
struct TutorialStep {
    /// Localization key of the step's text, and the text shown when the table lacks the key.
    std::string bodyKey;
    std::string bodyValue;
    /// Also reveal the HUD's header (limit, score, goals).
    bool maskHeader = false;
    /// Index from 0 of the in-level booster button to reveal and point at; negative for none.
    std::int32_t maskBooster = -1;
    TutorialMaskType maskType = TutorialMaskType::None;
    TutorialStepTrigger stepTrigger = TutorialStepTrigger::Tap;
    /// The cells revealed when maskType is Custom.
    std::vector<TutorialCell> maskedTiles;
    /// The only cells the player may touch. Match and Combo: the cell to drag, then the cell to
    /// drag it onto; BoosterUse: one cell (two for the switch). Empty: no cell at all.
    std::vector<TutorialCell> enabledTiles;
};

/// The steps of one level's tutorial, played from the first.
struct TutorialChain {
    std::vector<TutorialStep> steps;
};

} // namespace Cordelo::Game::Common
