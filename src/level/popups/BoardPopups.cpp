#include "level/popups/BoardPopups.h"

#include "presentation/LocalizationManager.h"

namespace Cordelo::Game::Popups {

// ---- RegenLevelPopup ---------------------------------------------------------------------------

void RegenLevelPopup::OnCreate()
{
    Popup::OnCreate();
    text = WidgetAs<Core::Ui::Text>("Text");
}

void RegenLevelPopup::OnStart()
{
    Popup::OnStart();
    StartRoutine(AnimateText());
    StartRoutine(CloseAfterDelay());
}

Core::Routine RegenLevelPopup::AnimateText()
{
    const std::string message = Localization::LocalizationManager::Instance().Localize("Game.Regenerate", "Regenerating level");
    // One dot, two, and two again: the third stage repeats the second, it never shows three.
    static constexpr const char* Stages[] = {".", "..", ".."};
    for (int round = 0; round < DotRounds; ++round) {
        for (const char* dots : Stages) {
            if (text) {
                text->text = message + dots;
            }
            co_await Core::WaitForSeconds(DotTime);
        }
    }
}

Core::Routine RegenLevelPopup::CloseAfterDelay()
{
    co_await Core::WaitForSeconds(ShowTime);
    // The dots routine is the popup's own, so it ends when the popup goes.
    Close();
}

// ---- SpecialCandiesAwardPopup ------------------------------------------------------------------

void SpecialCandiesAwardPopup::OnStart()
{
    Popup::OnStart();
    StartRoutine(CloseAfterDelay());
}

Core::Routine SpecialCandiesAwardPopup::CloseAfterDelay()
{
    co_await Core::WaitForSeconds(ShowTime);
    Close();
}

// ---- Registration ------------------------------------------------------------------------------

void RegisterBoardPopups()
{
    Core::RegisterPopupClass<RegenLevelPopup>("RegenLevelPopup");
    Core::RegisterPopupClass<SpecialCandiesAwardPopup>("SpecialCandiesAwardPopup");
}

} // namespace Cordelo::Game::Popups
