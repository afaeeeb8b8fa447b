/*
 * Carries a gift from its payout to the screen and the player's balance. A caller sets the payout
 * before the chest is opened; the first press starts OpeningRoutine, which credits it through
 * GrantPayouts, stores the gift date and only then waits to reveal the picture and text. A later
 * press closes the popup. RewardPopup supplies the pictures by subtype, and its map is filled in
 * OnStart, so SpriteFor finds nothing before that. Template widgets are looked up in OnCreate and
 * may be missing, which is why their uses are guarded.
 */
#include "progression/RewardPopups.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/UiSystem.h"
#include "presentation/AnimatedButton.h"
#include "presentation/FrameAnimator.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SoundManager.h"
#include "progression/RewardDays.h"
#include "progression/RewardGrants.h"

#include <cctype>

namespace Cordelo::Game::Popups {

using Core::Color;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

namespace {

std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    for (char& character : lowered) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char may
        // hold for non-ASCII text.
        character = char(std::tolower(static_cast<unsigned char>(character)));
    }
    return lowered;
}

void PlaySound(std::string_view name)
{
    // Without a sound manager the popup simply stays silent.
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->PlaySound(name);
    }
}

} // namespace

// ---- RewardUiElement ---------------------------------------------------------------------------

RewardUiElement::RewardUiElement(std::string elementName) : Widget(std::move(elementName))
{
    auto& picture = CreateChild<Ui::Image>("Image");
    // The picture takes the upper 72% of the element and the text the lower 28%. Both splits use
    // 0.28, so change them together. A zero sizeDelta makes each fill its band exactly.
    picture.anchorMin = {0.0f, 0.28f};
    picture.anchorMax = {1.0f, 1.0f};
    picture.sizeDelta = {0.0f, 0.0f};
    picture.preserveAspect = true;
    image = &picture;
    auto& text = CreateChild<Ui::Text>("Label");
    text.anchorMin = {0.0f, 0.0f};
    text.anchorMax = {1.0f, 0.28f};
    text.sizeDelta = {0.0f, 0.0f};
    text.fontSize = 64.0f;
    text.wrap = false;
    text.color = Color::White();
    text.SetOutline(Color::FromHex(0x6A2A8A), 6.0f);
    label = &text;
    SetActive(false);
}

void RewardUiElement::Fill(const std::string& sprite, const std::string& text)
{
    image->image = sprite;
    label->text = text;
    // Activated after both parts are set, so the element never shows old content.
    SetActive(true);
}

void RewardUiElement::Hide()
{
    SetActive(false);
}

// ---- RewardPopup -------------------------------------------------------------------------------

RewardPopup::RewardPopup()
{
    // Keys must be lower case, since SpriteFor lowers the subtype before its lookup: "ColorBomb"
    // finds "colorbomb", but a key spelled "ColorBomb" would never match.
    rewardDefinitions = {
        {"coins", "UI/Coin"},
        {"lives", "UI/HeartFull"},
        {"lollipop", "UI/Booster/Lollipop"},
        {"bomb", "UI/Booster/Bomb"},
        {"switch", "UI/Booster/Switch"},
        {"colorbomb", "UI/Booster/ColorBomb"},
        {"extramoves", "UI/Booster/ExtraMoves"},
        {"comboclear", "UI/Booster/ComboClear"},
        {"sweetstart", "UI/Booster/SweetStart"},
        {"extratime", "UI/Booster/ExtraTime"},
    };
}

void RewardPopup::OnStart()
{
    Popup::OnStart();
    // Cleared first, so a repeated start would not report every key as a duplicate.
    rewardSprites.clear();
    for (const Reward& reward : rewardDefinitions) {
        // emplace leaves an existing entry untouched and returns false in `second`, which is how
        // the first definition wins.
        if (!rewardSprites.emplace(reward.key, reward.sprite).second) {
            Core::Log::Error(TemplatePath() + ": the reward \"" + reward.key + "\" is defined twice; the first is kept");
        }
    }
}

std::string RewardPopup::SpriteFor(const std::string& subtype) const
{
    const auto found = rewardSprites.find(Lowered(subtype));
    return found == rewardSprites.end() ? std::string() : found->second;
}

// ---- GiftPopup ---------------------------------------------------------------------------------

GiftPopup::~GiftPopup()
{
    // Only a popup that was started has changed the setting. It puts back the value found at the
    // start, not simply true, so navigation that was already off stays off.
    if (navigationTaken) {
        Ui::UiSystem::Instance().navigationEnabled = navigationBefore;
    }
}

void GiftPopup::OnCreate()
{
    RewardPopup::OnCreate();
    chest = WidgetAs<Core::AnimatedButton>("Chest");
    gift = WidgetAs<Ui::Widget>("Gift");
    titleText = WidgetAs<Ui::Text>("TitleText");
    bodyText = WidgetAs<Ui::Text>("BodyText");
    hintText = WidgetAs<Ui::Text>("HintText");
    actionText = WidgetAs<Ui::Text>("ActionText");
    if (chest) {
        chest->preserveAspect = true;
        // The chest and the action button share one handler, so either can open the chest and
        // either can close the popup afterwards.
        chest->onClick.Add([this] { OnButtonPressed(); });
        // The lid lifts and tips back as the light spills out, then the open chest rests.
        chestAnimator = &chest->CreateChild<Core::FrameAnimator>(*chest);
        chestAnimator->AddState(OpenState, {{"UI/ChestOpening1", "UI/ChestOpening2", "UI/ChestOpening3", "UI/ChestOpen"}, 0.07});
        auto& sparkles = chest->CreateChild<Core::ParticleEmitter>("Sparkles");
        sparkles.image = "Fx/Sparkle";
        sparkles.startSize = {36.0f, 72.0f};
        sparkles.speed = {220.0f, 520.0f};
        sparkles.direction = 90.0f;
        sparkles.spread = 140.0f;
        sparkles.gravity = {0.0f, -420.0f};
        sparkles.lifetime = {0.6f, 1.1f};
        sparkles.emitBox = {240.0f, 40.0f};
        sparkles.localPosition = {0.0f, 40.0f};
        sparkles.SetSeed(7);
        this->sparkles = &sparkles;
    }
    if (auto* button = WidgetAs<Core::AnimatedButton>("ActionButton")) {
        button->onClick.Add([this] { OnButtonPressed(); });
    }
    // Stays null when the template has no "Reward" group; the gift is then revealed without
    // picture or text.
    reward = AddRewardElement(*this, "Reward", 72.0f);
}

void GiftPopup::OnStart()
{
    RewardPopup::OnStart();
    // The chest takes the touch and the back action alone while it is open.
    Ui::UiSystem& ui = Ui::UiSystem::Instance();
    // Remember the old value before switching it off; the destructor restores it.
    navigationBefore = ui.navigationEnabled;
    navigationTaken = true;
    ui.navigationEnabled = false;
    StartRoutine(ChestRoutine());
}

void GiftPopup::SetTitle(const std::string& title)
{
    if (titleText) {
        titleText->text = title;
    }
}

void GiftPopup::SetBody(const std::string& body)
{
    if (bodyText) {
        bodyText->text = body;
    }
}

void GiftPopup::SetPayout(const Common::RewardPayout& newPayout)
{
    // The payout is read when the chest opens, so setting it later has no effect on what is
    // credited or shown.
    payout = newPayout;
}

void GiftPopup::OnButtonPressed()
{
    if (IsClosing()) {
        return;
    }
    // OpeningRoutine sets this flag before its first wait, so presses during the reveal close the
    // popup instead of crediting the gift again.
    if (isOpen) {
        Close();
        return;
    }
    StartRoutine(OpeningRoutine());
}

Core::Routine GiftPopup::ChestRoutine()
{
    if (chest) {
        // Hidden here rather than in the template, so the chest stays out of sight for the first
        // wait.
        chest->SetActive(false);
    }
    co_await Core::WaitForSeconds(ChestShowDelay);
    if (chest) {
        chest->SetActive(true);
        // It drops in from above and settles.
        chest->localScale = {1.15f, 0.85f};
        if (Core::GameLoop* loop = Core::GameLoop::Current()) {
            // The tween runs 0.125 + 0.2 = 0.325 seconds, so the landing sound, played after
            // 0.125, falls within the movement and the overshoot settles after it.
            loop->Tweens().ScaleTo(*chest, {1.0f, 1.0f}, ChestLandDelay + 0.2, Core::Ease::BackOut);
        }
    }
    co_await Core::WaitForSeconds(ChestLandDelay);
    PlaySound("ChestLand");
}

Core::Routine GiftPopup::OpeningRoutine()
{
    isOpen = true;
    if (chestAnimator) {
        chestAnimator->Play(OpenState);
    }
    if (chest) {
        if (Core::GameLoop* loop = Core::GameLoop::Current()) {
            // The landing tween may have left the chest squashed, so the pulse starts from its
            // normal size. Two ping-pong loops take it to 1.12 and back.
            chest->localScale = {1.0f, 1.0f};
            loop->Tweens().ScaleTo(*chest, {1.12f, 1.12f}, 0.14, Core::Ease::QuadOut).SetLoops(2, Core::LoopType::PingPong);
        }
        if (sparkles) {
            sparkles->Burst(28);
        }
    }
    PlaySound("ChestOpen");
    std::string sprite;
    std::string text;
    if (payout) {
        // Picture and text come from the original payout, before the credited copy is altered
        // below.
        sprite = SpriteFor(payout->subtype);
        text = payout->data;
        Common::RewardPayout credited = *payout;
        // No booster of its own exists: extra time is kept as extra moves, shown with its picture.
        if (credited.subtype == "extratime") {
            credited.subtype = "extramoves";
        }
        // Credited before the wait below, so closing the popup early costs the player only the
        // reveal, not the gift.
        Common::GrantPayouts({credited});
    }
    // Stored even when no payout was set: opening the chest is what uses up the gift.
    SetGiftDate();
    if (hintText) {
        hintText->SetActive(false);
    }
    if (actionText) {
        actionText->text = Localization::LocalizationManager::Instance().Localize("Gift.Collect", "Collect");
    }
    // Everything up to here happens without a pause; only the reveal is delayed.
    co_await Core::WaitForSeconds(GiftShowDelay);
    if (gift) {
        if (reward) {
            reward->Fill(sprite, text);
        }
        gift->SetActive(true);
        // Starts small and grows past full size before settling, as BackOut overshoots its target.
        gift->localScale = {0.3f, 0.3f};
        if (Core::GameLoop* loop = Core::GameLoop::Current()) {
            loop->Tweens().ScaleTo(*gift, {1.0f, 1.0f}, 0.35, Core::Ease::BackOut);
        }
    }
}

bool GiftPopup::IsTheCurrentDay(Core::DateTime toBeVerified, Core::DateTime referenceDate)
{
    return Common::IsTheCurrentDay(toBeVerified, referenceDate);
}

bool GiftPopup::HasGiftDate()
{
    // An absent date and an unreadable one look the same here: both give false.
    return GetGiftDate().has_value();
}

std::optional<Core::DateTime> GiftPopup::GetGiftDate()
{
    return Common::ReadCultureDate(Core::PreferenceStore::Instance(), Keys::GiftDate);
}

void GiftPopup::SetGiftDate()
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    Common::WriteCultureDate(store, Keys::GiftDate, Core::WallClock::Now());
    store.Save();
}

RewardUiElement* AddRewardElement(Core::Popup& popup, std::string_view holderName, float fontSize)
{
    auto* holder = popup.WidgetAs<Ui::Widget>(holderName);
    if (!holder) {
        return nullptr;
    }
    auto& element = holder->CreateChild<RewardUiElement>();
    element.StretchToParent();
    // Replaces the element's default of 64, so each template can choose its own text size.
    element.label->fontSize = fontSize;
    // The holder owns the element; the returned pointer is valid only while the holder keeps it.
    return &element;
}

void RegisterRewardPopups()
{
    Core::RegisterPopupClass<GiftPopup>("GiftPopup");
}

} // namespace Cordelo::Game::Popups
