#include "GameTour.h"

#include "app/GameRegistration.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhoneMargins.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"
#include "presentation/Popup.h"
#include "engine/ui/Image.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "level/popups/StartGamePopup.h"
#include "progression/PuzzleMatchManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

namespace Cordelo::Tools {

namespace {

/// The scene each popup is opened from in play; a popup not listed is a map popup.
std::string SceneOf(std::string_view popup)
{
    static const std::array<std::string_view, 11> inLevel = {
        "Popups/WinPopup",           "Popups/LosePopup",          "Popups/NoMovesOrTimePopup", "Popups/InGameSettingsPopup",
        "Popups/ExitGamePopup",      "Popups/LevelGoalsPopup",    "Popups/RegenLevelPopup",    "Popups/SpecialCandiesAwardPopup",
        "Popups/TutorialPopup",      "Popups/BuyBoostersPopup",   "Popups/InLevelSettingsPopup"};
    static const std::array<std::string_view, 6> atHome = {"Popups/SettingsPopup", "Popups/InfoPopup",   "Popups/RatingPopup",
                                                           "Popups/AlertPopup",    "Popups/DialogPopup", "Popups/QuitPopup"};
    if (std::find(inLevel.begin(), inLevel.end(), popup) != inLevel.end()) {
        return "GameScene";
    }
    if (std::find(atHome.begin(), atHome.end(), popup) != atHome.end()) {
        return "HomeScene";
    }
    return "LevelScene";
}

} // namespace

void RegisterTheGameOnce()
{
    if (!Core::SceneRegistry::IsRegistered("HomeScene")) {
        Game::RegisterGameScenesAndPopups();
    }
}

std::vector<TourStop> TourStops()
{
    std::vector<TourStop> stops = {{"HomeScene", "HomeScene", ""}, {"LevelScene", "LevelScene", ""}, {"GameScene", "GameScene", ""}};
    for (const std::string& path : Core::Resources::ListText("Popups")) {
        // The loading popup is a scene change's cover, not a screen of its own.
        if (path == "Popups/LoadingPopup") {
            continue;
        }
        stops.push_back({path, SceneOf(path), path});
    }
    return stops;
}

bool OpenedStop::Open(const TourStop& stop, const std::string& language, Core::ScreenSize screen)
{
    RegisterTheGameOnce();
    Core::Platform::ResetToHeadless(screen);
    // Real fonts and pictures: the check measures text as a player's screen lays it out.
    Core::Platform::SetRenderer(Core::Sdl::CreateOffscreenRenderer(screen));
    Core::Ui::UiSystem::Instance().Reset();
    // A fresh player part of the way along the map, the same on every run.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
    Core::Random::SetSeed(20261224);
    Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 24, 10, 0, 0));
    auto& localization = Localization::LocalizationManager::Instance();
    localization.Reset();
    localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages());
    localization.SetLanguage(language);

    loop = std::make_unique<Core::GameLoop>();
    Core::ConnectLoopToPlatform(*loop);
    loop->Step(0.0);
    Game::StartRunServices(*loop);
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt("next_level", 4);
    store.SetInt("level_stars_1", 3);
    store.SetInt("level_stars_2", 2);
    store.SetInt("level_stars_3", 1);
    if (Game::Common::PuzzleMatchManager::instance) {
        Game::Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
    }
    auto draw = std::move(loop->onDraw);
    loop->onDraw = nullptr;
    if (!Core::SceneRegistry::Load(stop.scene)) {
        fault = "the scene " + stop.scene + " does not open";
        loop->onDraw = std::move(draw);
        return false;
    }
    // Level popups open over a level in play: the goals reminder has gone.
    loop->AdvanceBy(stop.scene == "GameScene" ? 3.5 : 1.0);
    if (!stop.popup.empty()) {
        Core::BaseScene* scene = Core::BaseScene::Current();
        if (!scene) {
            fault = "no scene to open " + stop.popup + " on";
            loop->onDraw = std::move(draw);
            return false;
        }
        // The start popup shows a level as a level button would open it.
        std::function<void(Core::Popup*)> fill;
        if (stop.popup == "Popups/StartGamePopup") {
            fill = [](Core::Popup* popup) {
                if (auto* start = dynamic_cast<Game::Popups::StartGamePopup*>(popup)) {
                    start->LoadLevelData(4);
                }
            };
        }
        scene->OpenPopup<Core::Popup>(stop.popup, fill, true, 0.0);
        loop->AdvanceBy(1.5);
        if (!scene->IsPopupOpen()) {
            fault = stop.popup + " does not open";
            loop->onDraw = std::move(draw);
            return false;
        }
    }
    loop->onDraw = std::move(draw);
    return true;
}

void OpenedStop::Draw()
{
    loop->Step(loop->frameStep);
}

OpenedStop::~OpenedStop()
{
    loop.reset();
    Core::WallClock::SetFixed(std::nullopt);
    Core::Ui::UiSystem::Instance().Reset();
}

// ---- The layout check ----------------------------------------------------------------------

namespace {

bool Visible(const Core::Node& node)
{
    return node.IsActiveInHierarchy() && node.opacity > 0.01f;
}

bool InsideScroller(const Core::Node& node)
{
    for (const Core::Node* up = node.Parent(); up; up = up->Parent()) {
        if (dynamic_cast<const Core::Ui::ScrollView*>(up)) {
            return true;
        }
    }
    return false;
}

/// The part of a text's box its ink covers, as the renderer aligns it.
Core::PixelRect InkOf(const Core::Ui::Text& text, const Core::TextMeasurement& measured)
{
    const Core::PixelRect box = text.ScreenRect();
    Core::PixelRect ink = box;
    ink.width = std::min(box.width, float(measured.inkWidth));
    // A line's height holds the font's leading above and below the letters; the letters take
    // about four fifths of it.
    ink.height = std::min(box.height, float(measured.inkHeight) * 0.8f);
    if (text.horizontal == Core::HorizontalAlign::Center) {
        ink.x += (box.width - ink.width) * 0.5f;
    } else if (text.horizontal == Core::HorizontalAlign::Right) {
        ink.x += box.width - ink.width;
    }
    if (text.vertical == Core::VerticalAlign::Middle) {
        ink.y += (box.height - ink.height) * 0.5f;
    } else if (text.vertical == Core::VerticalAlign::Bottom) {
        ink.y += box.height - ink.height;
    }
    return ink;
}

float OverlapArea(const Core::PixelRect& a, const Core::PixelRect& b)
{
    const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}

/// The popup a control sits in, when that popup stands on the panel art (its "Background" is UI/Panel).
const Core::Popup* PanelPopupOf(const Core::Node& node)
{
    for (const Core::Node* up = node.Parent(); up; up = up->Parent()) {
        if (const auto* popup = dynamic_cast<const Core::Popup*>(up)) {
            const auto* background = dynamic_cast<const Core::Ui::Image*>(popup->Find("Background"));
            return background && background->Parent() == popup && background->image == "UI/Panel" ? popup : nullptr;
        }
    }
    return nullptr;
}

/// Where the focus frame of a control is drawn on the screen: the control grown by the frame
/// and its dark edge, in the control's own units.
Core::PixelRect FocusFrameOf(const Core::Ui::Selectable& control)
{
    const Core::PixelRect rect = control.ScreenRect();
    const float scale = control.Size().x > 0.0f ? rect.width / control.Size().x : 0.0f;
    const float grow = (control.highlightWidth + std::max(0.0f, control.highlightOutlineWidth)) * scale;
    return {rect.x - grow, rect.y - grow, rect.width + grow * 2.0f, rect.height + grow * 2.0f};
}

std::string Describe(const Core::Node& node)
{
    std::string path = node.name;
    for (const Core::Node* up = node.Parent(); up && !dynamic_cast<const Core::Ui::Canvas*>(up); up = up->Parent()) {
        path = up->name + "/" + path;
    }
    return path;
}

} // namespace

std::vector<std::string> CheckLayout(OpenedStop& stop, Core::ScreenSize screen)
{
    std::vector<std::string> problems;
    const Core::PixelRect whole{0.0f, 0.0f, float(screen.width), float(screen.height)};
    const Core::Vec2 screenSize{float(screen.width), float(screen.height)};
    const std::optional<Core::Ui::PhoneMargins> phone = Core::Ui::PhoneMarginsOf(screenSize);
    struct Shown {
        const Core::Ui::Widget* widget;
        Core::PixelRect rect;
    };
    std::vector<Shown> shown;
    const std::function<void(const Core::Node&)> visit = [&](const Core::Node& node) {
        if (!Visible(node)) {
            return;
        }
        const auto* widget = dynamic_cast<const Core::Ui::Widget*>(&node);
        const auto* text = dynamic_cast<const Core::Ui::Text*>(&node);
        const auto* control = dynamic_cast<const Core::Ui::Selectable*>(&node);
        if (widget && (text ? !text->text.empty() : control != nullptr) && !InsideScroller(node)) {
            Core::PixelRect rect = widget->ScreenRect();
            const Core::Affine toScreen = widget->LocalToScreen();
            // A turned text (the numbers on the wheel) has no upright box to measure against.
            const bool upright = std::abs(toScreen.b) < 1e-3f && std::abs(toScreen.c) < 1e-3f;
            if (text && upright) {
                if (const auto measured = text->MeasureOnScreen()) {
                    if (!measured->fits) {
                        problems.push_back("text does not fit its box: " + Describe(node) + " \"" + text->text + "\"");
                    }
                    rect = InkOf(*text, *measured);
                }
            }
            constexpr float Slack = 2.0f;
            if (rect.width > 0.0f && rect.height > 0.0f &&
                (rect.x < -Slack || rect.y < -Slack || rect.x + rect.width > whole.width + Slack ||
                 rect.y + rect.height > whole.height + Slack)) {
                problems.push_back("off the screen: " + Describe(node));
            } else if (phone && rect.width > 0.0f && rect.height > 0.0f && Core::Ui::UnderPhoneMargins(rect, *phone, screenSize)) {
                problems.push_back("under the phone's camera cut-out or a rounded corner: " + Describe(node));
            }
            if (upright) {
                shown.push_back({widget, rect});
            }
            // A control set on the pale middle of a panel keeps its focus frame there too, with a
            // line of pale to spare: a frame that reaches the rim reads as part of the border.
            // Controls hung on the rim on purpose (the corner close button, a button straddling
            // the bottom edge) are not asked to.
            const Core::Popup* popup = control && control->IsUsable() && control->highlightWidth > 0.0f ? PanelPopupOf(node) : nullptr;
            if (popup && upright && popup->Size().x > 0.0f) {
                // The panel art's pale middle starts 34 units in from its box at every side
                // (a clear margin, the dark band and the pink band).
                constexpr float PanelRim = 34.0f;
                constexpr float PaleToSpare = 6.0f;
                const Core::PixelRect panel = popup->ScreenRect();
                const float unit = panel.width / popup->Size().x;
                const auto inside = [&](const Core::PixelRect& rect, float inset) {
                    return rect.x >= panel.x + inset && rect.y >= panel.y + inset &&
                           rect.x + rect.width <= panel.x + panel.width - inset &&
                           rect.y + rect.height <= panel.y + panel.height - inset;
                };
                if (inside(control->ScreenRect(), PanelRim * unit) && !inside(FocusFrameOf(*control), (PanelRim + PaleToSpare) * unit)) {
                    problems.push_back("focus frame over the panel's rim: " + Describe(node));
                }
            }
        }
        for (const auto& child : node.Children()) {
            visit(*child);
        }
    };
    visit(stop.Loop().SceneRoot());
    visit(stop.Loop().PersistentRoot());
    // Texts and controls of one panel must not cover each other (a label over its own button is
    // the button's child, not its sibling).
    for (std::size_t first = 0; first < shown.size(); ++first) {
        for (std::size_t second = first + 1; second < shown.size(); ++second) {
            const Shown& a = shown[first];
            const Shown& b = shown[second];
            if (a.widget->Parent() != b.widget->Parent()) {
                continue;
            }
            const float smaller = std::min(a.rect.width * a.rect.height, b.rect.width * b.rect.height);
            if (smaller > 0.0f && OverlapArea(a.rect, b.rect) > smaller * 0.04f) {
                problems.push_back("drawn over each other: " + Describe(*a.widget) + " and " + Describe(*b.widget));
            }
        }
    }
    return problems;
}

} // namespace Cordelo::Tools
