/*
 * Draws one level's button from the stored progress, and the bobbing pin that marks the player's
 * place. The button's constructor creates all its children once; Refresh then only switches them
 * on or off and swaps pictures, so it can be called again whenever progress changes. Being
 * unavailable is a separate mark, laid over the state at the end of each Refresh. The pin takes
 * its picture from the store and its motion from Update.
 */
#include "progression/LevelButton.h"

#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/render/ParticleEmitter.h"

#include <cmath>
#include <cstdint>

namespace Cordelo::Game::Scenes {

using Core::Color;
using Core::PreferenceStore;
using Core::Vec2;
namespace Ui = Core::Ui;

namespace {

Ui::Text& AddNumber(Ui::Widget& parent, const char* name, int numLevel, Color outline)
{
    auto& text = parent.CreateChild<Ui::Text>(name, std::to_string(numLevel));
    text.StretchToParent();
    text.anchoredPosition = {0.0f, 4.0f};
    text.fontSize = 92.0f;
    text.color = Color::White();
    text.SetOutline(outline, 7.0f);
    return text;
}

} // namespace

// ---- LevelButton -------------------------------------------------------------------------------

LevelButton::LevelButton(int level) : AnimatedButton("Level" + std::to_string(level)), numLevel(level)
{
    image = lockedButtonSprite;
    preserveAspect = true;

    auto& shine = CreateChild<Core::ParticleEmitter>("Shine");
    shine.image = "Fx/Sparkle";
    shine.startSize = {28.0f, 56.0f};
    shine.speed = {30.0f, 90.0f};
    shine.gravity = {0.0f, -40.0f};
    shine.lifetime = {0.6f, 1.2f};
    shine.emitBox = {Size * 0.8f, Size * 0.8f};
    shine.emissionRate = 8.0f;
    // Seeding with the level number gives buttons of different levels different seeds, and the
    // same level the same one each time.
    shine.SetSeed(static_cast<std::uint64_t>(level));
    shineAnimation = &shine;

    numLevelTextBlue = &AddNumber(*this, "NumLevelTextBlue", level, Color::FromHex(0x0D3C78));
    numLevelTextPink = &AddNumber(*this, "NumLevelTextPink", level, Color::FromHex(0xA0265E));

    // Three stars in a shallow arc over the button, the middle one highest.
    Ui::Image** stars[] = {&star1, &star2, &star3};
    const Vec2 places[] = {{-78.0f, 104.0f}, {0.0f, 128.0f}, {78.0f, 104.0f}};
    for (int index = 0; index < 3; ++index) {
        auto& star = CreateChild<Ui::Image>("Star" + std::to_string(index + 1), greyStarSprite);
        star.AnchorAt({0.5f, 0.5f}, {84.0f, 84.0f}, places[index]);
        star.pivot = {0.5f, 0.5f};
        star.preserveAspect = true;
        *stars[index] = &star;
    }
}

// Compares this level with the next one to play. With next = 5, button 4 is played, 5 is current
// and 6 is locked.
void LevelButton::Refresh()
{
    const PreferenceStore& store = PreferenceStore::Instance();
    const int next = Common::ReadNextLevel(store);
    Ui::Image* stars[] = {star1, star2, star3};
    // Cleared first because only the played branch reads stars; a current or locked button reports
    // 0.
    yellowStars = 0;
    if (numLevel == next) {
        state = State::Current;
        image = currentButtonSprite;
        for (Ui::Image* star : stars) {
            star->SetActive(false);
        }
        shineAnimation->SetActive(true);
        // The cast holds because the constructor stores a ParticleEmitter in this Node pointer;
        // anything else put there would break it here and in HoldShine.
        static_cast<Core::ParticleEmitter*>(shineAnimation)->Play();
        numLevelTextBlue->SetActive(true);
        numLevelTextPink->SetActive(false);
    } else if (numLevel < next) {
        state = State::Played;
        image = playedButtonSprite;
        yellowStars = Common::ReadLevelStars(store, numLevel);
        for (int index = 0; index < 3; ++index) {
            stars[index]->SetActive(true);
            // With 2 stars stored, indices 0 and 1 turn yellow and index 2 stays grey.
            stars[index]->image = index < yellowStars ? yellowStarSprite : greyStarSprite;
        }
        shineAnimation->SetActive(false);
        numLevelTextBlue->SetActive(false);
        numLevelTextPink->SetActive(true);
    } else {
        state = State::Locked;
        image = lockedButtonSprite;
        for (Ui::Image* star : stars) {
            star->SetActive(false);
        }
        shineAnimation->SetActive(false);
        numLevelTextBlue->SetActive(false);
        numLevelTextPink->SetActive(false);
    }
    // Must come last: the current branch has just started the sparkles, and an unavailable level
    // has to stop them again.
    ShowAvailability();
}

void LevelButton::HoldShine(bool held)
{
    static_cast<Core::ParticleEmitter*>(shineAnimation)->Hold(held);
}

void LevelButton::MarkUnavailable()
{
    unavailable = true;
    ShowAvailability();
}

void LevelButton::ShowAvailability()
{
    // A locked level keeps its usual look, but the mark stays, so a later Refresh that opens the
    // level greys it then.
    if (!unavailable || state == State::Locked) {
        return;
    }
    // Grey and still: the sparkles of the current level would invite a tap that cannot work.
    SetInteractable(false);
    colors.disabled = Color::FromHex(0x9A9A9A);
    shineAnimation->SetActive(false);
}

// ---- LevelAvatar -------------------------------------------------------------------------------

LevelAvatar::LevelAvatar() : Image("Avatar")
{
    preserveAspect = true;
    SetUpdateEnabled(true);
    Refresh();
}

void LevelAvatar::Refresh()
{
    image = Common::ReadBoyAvatarSelected(PreferenceStore::Instance()) ? boyAvatarSprite : girlAvatarSprite;
}

// Takes the present position as the centre of the bob, so place the pin first. Calling this in
// mid-bob would make the displaced height the new centre.
void LevelAvatar::StartFloatingAnimation()
{
    restingPosition = anchoredPosition;
    runningTime = 0.0f;
    floating = true;
}

void LevelAvatar::Update(float deltaTime)
{
    Image::Update(deltaTime);
    // Returning before the time advances is what lets a held pin go on from the same height
    // without a jump.
    if (!floating || floatingHeld) {
        return;
    }
    // The sine starts at 0, so the pin leaves its resting place smoothly. The phase grows by 2 a
    // second: the pin is 12 units up after about 0.79 s and completes a bob in about 3.14 s.
    anchoredPosition = {restingPosition.x, restingPosition.y + FloatAmplitude * std::sin(runningTime)};
    runningTime += 2.0f * deltaTime;
}

} // namespace Cordelo::Game::Scenes
