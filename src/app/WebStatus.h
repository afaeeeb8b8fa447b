#pragma once
// What the browser entry point tells the page about the running game (WebAssembly builds only),
// as window.jellomix entries: popup, popups, buttons, level, tutorial and player, as
// app/GameStatus.h describes them (the headless report holds the same entries and more; the
// scene's name comes from the entry point).

namespace Cordelo::App::Web {

/// Sends the entries that changed since the last call.
void ReportGameStatus();
/// Makes those entries ones the page reads when it wants them (Web::DescribeStatusOnRead): the
/// frames no longer describe the game for a page that does not look.
void ReportGameStatusOnRead();

} // namespace Cordelo::App::Web
