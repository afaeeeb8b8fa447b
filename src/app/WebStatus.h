#pragma once
// What the browser entry point tells the page about the running game (WebAssembly builds only),
// as window.jellomix entries: popup, popups, buttons, level, tutorial and player, as
// app/GameStatus.h describes them (the headless report holds the same entries and more; the
// scene's name comes from the entry point).

namespace Cordelo::App::Web {

/// Sends the entries that changed since the last call; called after every frame.
void ReportGameStatus();

} // namespace Cordelo::App::Web
