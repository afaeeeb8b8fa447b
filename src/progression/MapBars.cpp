/*
 * Builds the lives and coins bars from images and texts, and connects them to view models. The
 * constructors make the widgets with placeholder content; Start then creates a model on the
 * manager's system, subscribes Show to its changes and starts it. Show copies the model's state
 * into the widgets and refits the text size. On the lives bar a press goes to the model, which can
 * call back into OpenPopup with a popup's path.
 */
#include "progression/MapBars.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/TextLayout.h"
#include "presentation/BaseScene.h"
#include "presentation/Popup.h"
#include "progression/PuzzleMatchManager.h"

#include <algorithm>

namespace Cordelo::Game::UI {

using Core::Color;
using Core::Vec2;
namespace Ui = Core::Ui;

namespace {

/// The pill behind a bar's texts, between its icon at the left end and its right end.
void AddPill(Ui::Widget& bar, float left, float right)
{
    auto& pill = bar.CreateChild<Ui::Image>("Back", "UI/ProgressBarBack");
    pill.anchorMin = {0.0f, 0.5f};
    pill.anchorMax = {1.0f, 0.5f};
    pill.pivot = {0.5f, 0.5f};
    // The anchors stretch across the bar, so the negative width takes off both insets, and the
    // shift below centres the pill between them. With 60 and 40 on the 400 wide lives bar it is
    // 300 wide and runs from 60 to 360.
    pill.sizeDelta = {-(left + right), 86.0f};
    pill.anchoredPosition = {(left - right) * 0.5f, 0.0f};
    // The picture is 64 px high with round ends of 30 px; drawn 86 units high they stay round.
    pill.SetSliced(30.0f, 1.35f);
}

// Uses the same inset arithmetic as AddPill. The text stays on one line, so whoever sets it must
// also choose a size that fits. The bar owns the returned text.
Ui::Text& AddBarText(Ui::Widget& bar, const char* name, float left, float right)
{
    auto& text = bar.CreateChild<Ui::Text>(name);
    text.anchorMin = {0.0f, 0.5f};
    text.anchorMax = {1.0f, 0.5f};
    text.pivot = {0.5f, 0.5f};
    text.sizeDelta = {-(left + right), 90.0f};
    text.anchoredPosition = {(left - right) * 0.5f, 2.0f};
    text.fontSize = 50.0f;
    text.wrap = false;
    text.color = Color::White();
    text.SetOutline(Color::FromHex(0x3A1450), 5.0f);
    return text;
}

/// Canvas units the bars' text spaces span (bar width less the icon and the button).
constexpr float LivesTextLeft = 122.0f;
// These insets place the texts and also give Show its width for the font size, so both must use
// the same values.
constexpr float LivesTextRight = 104.0f;
constexpr float CoinsTextLeft = 118.0f;
constexpr float CoinsTextRight = 16.0f;

} // namespace

// Estimates the text's width in ems and divides the space by it, within 55% to 100% of `largest`.
// In 136 units, "12,345" is 6 x 0.6 = 3.6 ems and gets about 37.8. A very long text stops at the
// lower bound, 27.5 for a largest size of 50, even if it needs less.
float FittingFontSize(const std::string& text, float width, float largest)
{
    // Without the font at hand: an em per Chinese or Japanese character, about 0.6 em for the
    // display font's digits and Latin letters, and more for the wider Cyrillic and accented ones.
    float ems = 0.0f;
    // The loop has no step of its own: NextCodepoint moves `index` past the bytes of the character
    // it reads.
    for (std::size_t index = 0; index < text.size();) {
        const std::uint32_t codepoint = Core::NextCodepoint(text, index);
        // The higher limit is tested first because those characters also pass the 0x80 test.
        ems += codepoint >= 0x2E80 ? 1.0f : codepoint >= 0x80 ? 0.72f : 0.6f;
    }
    // Empty text would otherwise divide by zero.
    if (ems <= 0.0f) {
        return largest;
    }
    return std::clamp(width / ems, largest * 0.55f, largest);
}

// ---- BuyLivesBar -------------------------------------------------------------------------------

BuyLivesBar::BuyLivesBar() : Widget("BuyLivesBar")
{
    sizeDelta = {Width, Height};
    AddPill(*this, 60.0f, 40.0f);

    auto& heart = CreateChild<Ui::Image>("LifeImage", enabledLifeSprite);
    heart.AnchorAt({0.0f, 0.5f}, {130.0f, 130.0f}, {0.0f, 0.0f});
    heart.preserveAspect = true;
    lifeImage = &heart;
    // In the heart's round middle, which sits a little above the picture's centre.
    auto& count = heart.CreateChild<Ui::Text>("NumLivesText", "-");
    count.AnchorAt({0.5f, 0.5f}, {60.0f, 60.0f}, {0.0f, 3.0f});
    count.pivot = {0.5f, 0.5f};
    count.fontSize = 46.0f;
    count.wrap = false;
    count.color = Color::FromHex(0x8A0A2A);
    numLivesText = &count;

    timeToNextLifeText = &AddBarText(*this, "TimeToNextLifeText", LivesTextLeft, LivesTextRight);

    // Starts with the disabled picture, which stays if Start finds no lives system.
    buttonImage = &CreateChild<Core::AnimatedButton>("BuyLivesButton", disabledButtonSprite);
    buttonImage->AnchorAt({1.0f, 0.5f}, {100.0f, 100.0f}, {0.0f, 0.0f});
    buttonImage->pivot = {0.5f, 0.5f};
    // With a centred pivot, 50 units in from the right puts the 100 wide button flush with the
    // bar's end.
    buttonImage->anchoredPosition = {-50.0f, 0.0f};
    buttonImage->preserveAspect = true;
    buttonImage->onClick.Add([this] {
        // The button exists before the model does, so a press before Start must do nothing.
        if (model) {
            model->PressButton();
        }
    });
}

BuyLivesBar::~BuyLivesBar() = default;

void BuyLivesBar::Start(Core::BaseScene& scene)
{
    levelScene = &scene;
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (!manager || !manager->livesSystem) {
        return;
    }
    // The callbacks capture this bar, which owns the model.
    model = std::make_unique<Common::BuyLivesBarModel>(*manager->livesSystem,
                                                       [this](const std::string& path) { OpenPopup(path); });
    // Subscribed before the model starts, so changes raised while starting are shown. The Show
    // after it fills the bar even if none were raised.
    model->onChanged.Add([this] { Show(); });
    model->Start();
    Show();
}

// Needs a model, so Start calls it only after creating one.
void BuyLivesBar::Show()
{
    numLivesText->text = model->NumLivesText();
    numLivesText->color = model->LifeImageEnabled() ? Color::FromHex(0x8A0A2A) : Color::FromHex(0x3A3E54);
    lifeImage->image = model->LifeImageEnabled() ? enabledLifeSprite : disabledLifeSprite;
    timeToNextLifeText->text = model->TimeToNextLifeText();
    // The space is 400 - 122 - 104 - 10 = 164 units: "Full" would fit at 68 and is held to 50,
    // while eight Latin letters or digits get about 34.
    timeToNextLifeText->fontSize =
        FittingFontSize(timeToNextLifeText->text, Width - LivesTextLeft - LivesTextRight - 10.0f, 50.0f);
    buttonImage->image = model->ButtonEnabled() ? enabledButtonSprite : disabledButtonSprite;
}

void BuyLivesBar::OpenPopup(const std::string& path)
{
    // A press while another popup is open is dropped, not queued.
    if (!levelScene || levelScene->IsPopupOpen()) {
        return;
    }
    if (!Core::Resources::Exists(path)) {
        Core::Log::Warning("BuyLivesBar: " + path + " is missing; the lives bar's button opens nothing");
        return;
    }
    levelScene->OpenPopup<Core::Popup>(path, {}, true, 0.0);
}

// ---- BuyCoinsBar -------------------------------------------------------------------------------

BuyCoinsBar::BuyCoinsBar() : Widget("BuyCoinsBar")
{
    sizeDelta = {Width, Height};
    // No button stands at the right end, so the pill runs from 60 to the bar's full 280.
    AddPill(*this, 60.0f, 0.0f);

    auto& coin = CreateChild<Ui::Image>("CoinImage", "UI/Coin");
    coin.AnchorAt({0.0f, 0.5f}, {120.0f, 120.0f}, {0.0f, 0.0f});
    coin.preserveAspect = true;
    coinImage = &coin;

    numCoinsText = &AddBarText(*this, "NumCoinsText", CoinsTextLeft, CoinsTextRight);
    numCoinsText->text = "-";
}

BuyCoinsBar::~BuyCoinsBar() = default;

void BuyCoinsBar::Start(Core::BaseScene& scene)
{
    levelScene = &scene;
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    // Leaves the model null and the dash in place.
    if (!manager || !manager->coinsSystem) {
        return;
    }
    model = std::make_unique<Common::BuyCoinsBarModel>(*manager->coinsSystem);
    model->onChanged.Add([this] { Show(); });
    model->Start();
    Show();
}

void BuyCoinsBar::Show()
{
    numCoinsText->text = model->NumCoinsText();
    // The space here is 280 - 118 - 16 - 10 = 136 units, so balances of up to four characters keep
    // the full size of 50.
    numCoinsText->fontSize = FittingFontSize(numCoinsText->text, Width - CoinsTextLeft - CoinsTextRight - 10.0f, 50.0f);
}

} // namespace Cordelo::Game::UI
