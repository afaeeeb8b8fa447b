#pragma once
// Where the running game stands, as JSON, for the page of the browser build (window.jellomix) and
// for the report a headless run writes (jellomix --headless --report FILE). Both take their
// entries from here, so a script that drives one reads the same fields from the other. Everything
// here only reads the game's objects.
//
//   scene    the name of the scene loaded ("GameScene")
//   popup    the template path of the popup in front ("Popups/ExitGamePopup"), "" when none
//   popups   the template paths of every open popup, front to back
//   buttons  { name: {x, y, width, height} } the screen rectangles, in device pixels, of the
//            buttons a player can press now: those of the popup in front, else the scene's
//   level    while the game scene runs: {number, score, limitType ("Moves" or "Time"), limit,
//            moves (what is left of the limit: moves or seconds), stars (what the score earns
//            now), goals: [{goal, complete}], started, finished, settled, swap} - settled when
//            the board takes a move now (no swap, cascade or award under way, no popup in front);
//            swap a move that makes a match, {fromX, fromY, toX, toY} in device pixels from the
//            centre of the piece to drag to the centre of its neighbour, where a press reaches
//            the board (null when there is none); under the tutorial the swap its step shows, or
//            none; boosterMode, whether an in-level booster is armed; boosterBar
//            {Lollipop: "3", Bomb: "more", ...} what the HUD's booster buttons show; piece {x, y}
//            a candy a tap would reach; null in other scenes
//   tutorial {step, trigger, enabledCells: [[x, y], ...]} of the tutorial overlay in front, or
//            null
//   player   {lives, nextLevel, coins, boosters: {name: owned}, stars: {level: stars}} as the
//            game reads them (nextLevel 0: no level finished yet)
//   widgets  [{name, path, kind, x, y, width, height}] every widget shown (active, not faded
//            out), in drawing order; a text adds {text, fits}, fits null when the renderer lays
//            out no text
//   store    { key: number or text } every value of the progress store as it is held

#include <nlohmann/json.hpp>

namespace Cordelo::Core {
class BaseScene;
class GameLoop;
class Popup;
} // namespace Cordelo::Core

namespace Cordelo::App {

nlohmann::json DescribePopups(const Core::BaseScene* scene);
nlohmann::json DescribeButtons(const Core::BaseScene* scene);
nlohmann::json DescribeLevel(const Core::BaseScene* scene);
nlohmann::json DescribeTutorial(const Core::Popup* popup);
nlohmann::json DescribePlayer();
nlohmann::json DescribeWidgets(Core::GameLoop& loop);
nlohmann::json DescribeStore();

/// Every entry above for the scene now loaded, as one document.
nlohmann::json DescribeGame(Core::GameLoop& loop);

} // namespace Cordelo::App
