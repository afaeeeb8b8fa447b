/*
 * Opens addresses and shares text through the platform services, and tells the player with a short
 * notice on the scene's canvas when the text went to the clipboard instead. A notice runs its own
 * routine, which waits, fades it out and destroys it.
 */
#include "presentation/Sharing.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"

#include <algorithm>

namespace Cordelo::Core {

namespace {

Routine ShowThenFade(Notice& notice)
{
    co_await WaitForSeconds(Notice::ShowSeconds);
    GameLoop* loop = GameLoop::Current();
    double faded = 0.0;
    while (faded < Notice::FadeSeconds) {
        co_await NextFrame();
        // Without a loop there is no frame time, so the whole fade is counted at once and the loop
        // ends after this pass.
        faded += loop ? loop->DeltaTime() : Notice::FadeSeconds;
        // The last frame usually overshoots the fade time; the clamp keeps the opacity from
        // dropping below 0.
        notice.opacity = float(1.0 - std::min(faded / Notice::FadeSeconds, 1.0));
    }
    notice.Destroy();
}

std::string CopiedText()
{
    return Localization::LocalizationManager::Instance().Localize("Share.Copied", "Copied to the clipboard");
}

} // namespace

Notice::Notice(std::string message) : Ui::Image("Notice", "UI/Panel")
{
    SetSliced(64.0f, 0.5f);
    color = Color::FromHex(0x3A1450, 0.92f);
    AnchorAt({0.5f, 0.0f}, {760.0f, 120.0f}, {0.0f, 220.0f});
    label = &CreateChild<Ui::Text>("Label", std::move(message));
    label->StretchToParent();
    label->sizeDelta = {-40.0f, -16.0f};
    label->font = "Text";
    label->fontSize = 44.0f;
    label->color = Color::White();
}

Notice* ShowNotice(BaseScene* scene, std::string message)
{
    if (!scene || !scene->canvas) {
        Log::Info("Notice: " + message);
        return nullptr;
    }
    // Searched before the new notice is created, since both carry the name "Notice" and the search
    // could otherwise find the new one.
    if (Node* earlier = scene->canvas->Find("Notice")) {
        earlier->Destroy();
    }
    auto& notice = scene->canvas->CreateChild<Notice>(std::move(message));
    notice.StartRoutine(ShowThenFade(notice));
    // The pointer is good only until the fade ends or a later notice replaces this one.
    return &notice;
}

std::string OpenAddressOr(BaseScene* scene, std::string_view address, std::string_view fallback)
{
    PlatformServices& services = PlatformServices::Instance();
    if (!address.empty() && services.OpenAddress(address)) {
        return std::string(address);
    }
    // A fallback equal to the address is skipped, as that address has just failed.
    if (!fallback.empty() && fallback != address && services.OpenAddress(fallback)) {
        return std::string(fallback);
    }
    // Nothing opened it: the player can still paste the address somewhere.
    const std::string_view wanted = fallback.empty() ? address : fallback;
    if (!wanted.empty() && services.CopyText(wanted)) {
        ShowNotice(scene, CopiedText());
    } else {
        Log::Warning("Open " + std::string(address) + ": no program opened it");
    }
    // Empty means nothing was opened, even if the text was copied.
    return {};
}

ShareOutcome ShareTextFrom(BaseScene* scene, std::string_view title, std::string_view text)
{
    const ShareOutcome outcome = PlatformServices::Instance().ShareText(title, text);
    // The other outcomes show nothing here; the caller learns of them from the return value.
    if (outcome == ShareOutcome::Clipboard) {
        ShowNotice(scene, CopiedText());
    }
    return outcome;
}

} // namespace Cordelo::Core
