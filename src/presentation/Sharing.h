#pragma once
// The game's way out to the world around it, on top of the platform services: addresses with a
// fallback, shared texts, and the short notice that tells the player a text went to the clipboard.
//
//   OpenAddressOr(scene, "market://details?id=" + packageId, config.urlWebsite);
//   ShareTextFrom(scene, config.shortName, text);   // "Copied to the clipboard" when it went there

#include "engine/PlatformServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Cordelo::Core {

class BaseScene;

/// A short line near the bottom of the scene's canvas, in front of everything, that fades away.
class Notice final : public Ui::Image {
public:
    /// Seconds it stays fully shown, then the seconds it fades.
    static constexpr double ShowSeconds = 2.0;
    static constexpr double FadeSeconds = 0.4;

    explicit Notice(std::string message);
    Ui::Text* label = nullptr;
};

/// Shows the notice on the scene's canvas, replacing one still shown; nothing without a canvas.
Notice* ShowNotice(BaseScene* scene, std::string message);

/// Opens `address`; when no program takes it, opens `fallback` instead (the store page falls back
/// to the website); when neither opens, copies `address` to the clipboard and says so. Returns the
/// address that opened, or empty.
std::string OpenAddressOr(BaseScene* scene, std::string_view address, std::string_view fallback = {});

/// Hands the text to the share sheet or the clipboard; the clipboard gets the localized notice
/// "Share.Copied" ("Copied to the clipboard").
ShareOutcome ShareTextFrom(BaseScene* scene, std::string_view title, std::string_view text);

} // namespace Cordelo::Core
