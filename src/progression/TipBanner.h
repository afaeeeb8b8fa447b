#pragma once
// The banner of this game: a slim strip of our own with a gameplay tip that changes every few
// seconds, shown in landscape only, where the advertising facade asks for it. A scene says where
// the banner may go with an empty widget named "BannerSlot" in its safe area (the map's grass
// beside the road, the game's top row beside the pause button), so the banner never covers the
// board or the HUD; a scene without a slot shows none.

#include "engine/Node.h"
#include "progression/AdManager.h"

#include <string>
#include <vector>

namespace Cordelo::Core {
class GameLoop;
}

namespace Cordelo::Game::UI {

class TipBanner final : public Core::Node, public Common::BannerService {
public:
    /// Seconds each tip stays.
    static constexpr double TipSeconds = 6.0;
    /// Localization keys and English texts of the tips, in turn.
    struct Tip {
        const char* key;
        const char* text;
    };
    static const std::vector<Tip>& Tips();

    /// Creates it under the loop's persistent root and installs it as the facade's banner service;
    /// a second call returns the first.
    static TipBanner& Create(Core::GameLoop& loop);
    static TipBanner* current;

    TipBanner();
    ~TipBanner() override;

    void ShowBanner() override { wanted = true; }
    void HideBanner() override { wanted = false; }
    bool Wanted() const { return wanted; }
    /// Puts the strip into the current scene's slot while wanted and in landscape, and turns the tips.
    void Update(float deltaTime) override;
    /// The strip in the current scene, or null.
    Core::Node* Strip() const;
    int TipIndex() const { return tipIndex; }

private:
    bool wanted = false;
    int tipIndex = 0;
    double tipTime = 0.0;
};

} // namespace Cordelo::Game::UI
