#pragma once
// What the browser entry point tells the page about the running game (WebAssembly builds only),
// as window.jellomix entries. Everything here only reads the game's objects.
//
//   popup    the template path of the popup in front ("Popups/ExitGamePopup"), "" when none
//   buttons  { name: {x, y, width, height} } the screen rectangles, in device pixels, of the
//            buttons a player can press now: those of the popup in front, else the scene's
//   level    while the game scene runs: {number, score, moves, started, finished, settled,
//            swap} - settled when the board takes a move now (no swap, cascade or award under
//            way, no popup in front); swap a move that makes a match, {fromX, fromY, toX, toY} in
//            device pixels from the centre of the piece to drag to the centre of its neighbour,
//            where a press reaches the board (null when there is none); under the tutorial the
//            swap its step shows, or none; null in other scenes
//   tutorial {step, trigger, enabledCells: [[x, y], ...]} of the tutorial overlay in front, or
//            null
//   player   {lives, nextLevel, coins, stars: {level: stars}} as stored (nextLevel 0: no level
//            finished yet)

namespace Cordelo::App::Web {

/// Sends the entries that changed since the last call; called after every frame.
void ReportGameStatus();

} // namespace Cordelo::App::Web
