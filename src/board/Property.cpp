/*
 * Gives the marks on candies their running behaviour. An enabled mark pulses on an endless tween
 * until it is disabled. Bonus time acts once, through Apply, while a countdown subscribes to the
 * board's onActionEnded in Initialize and stays subscribed until Release, which has to run because
 * the callback holds a bare this pointer.
 */
#include "board/Property.h"

#include "board/GameBoard.h"
#include "engine/ui/Text.h"

namespace Cordelo::Game::Common {

void Property::OnEnable()
{
    PooledObject::OnEnable();
    if (Core::TweenManager* tweens = Core::TweenManager::Current()) {
        pulse = tweens->ScaleTo(*this, {1.1f, 1.1f}, 0.5, Core::Ease::QuadOut).SetLoops(Core::InfiniteLoops, Core::LoopType::PingPong);
    }
}

void Property::OnDisable()
{
    PooledObject::OnDisable();
    // The endless tween does not finish by itself, so it is cancelled by its id; zeroing the id
    // keeps a second disable from cancelling again.
    if (Core::TweenManager* tweens = Core::TweenManager::Current(); tweens && pulse != 0) {
        tweens->Cancel(pulse);
    }
    pulse = 0;
    localScale = {1.0f, 1.0f};
}

void PropertyBonusTime::Apply(GameBoard& board)
{
    // Whatever the level counts gets the bonus: seconds on a time level, moves on a moves level.
    board.currentLimit += BonusAmount;
    board.UpdateLimitText();
}

PropertyCountdown::PropertyCountdown()
{
    // In the white face of "Game/Countdown", half the picture wide, its centre 2/128 left of and
    // 4/128 below the picture's. Over the mark, which draws over the candies.
    const Core::Vec2 pictureCentre = (Core::Vec2{0.5f, 0.5f} - BadgePivot) * BadgeSize;
    auto& number = CreateChild<Core::Ui::Text>("Label");
    number.PlaceFreely({BadgeSize * 0.5f, BadgeSize * 0.5f});
    // With size 0.8 and pivot (0.15, 0.85) the picture's centre is (0.28, -0.28), which puts the
    // label at (0.2675, -0.305).
    number.localPosition = pictureCentre + Core::Vec2{-2.0f / 128.0f, -4.0f / 128.0f} * BadgeSize;
    number.fontSize = 0.3f;
    number.wrap = false;
    number.color = Core::Color::FromHex(0x8A0A1F);
    number.drawOrder = 2;
    label = &number;
}

void PropertyCountdown::Initialize(GameBoard& owner)
{
    board = &owner;
    switch (type) {
    case PropertyType::Countdown15: turns = 15; break;
    case PropertyType::Countdown10: turns = 10; break;
    case PropertyType::Countdown5: turns = 5; break;
    default: turns = 0; break;
    }
    if (turns > 0) {
        UpdateText();
    }
    // A repeated Initialize drops the earlier listener first, so one settled action takes off one
    // turn, not two.
    if (listenerId != 0) {
        board->onActionEnded.Remove(listenerId);
    }
    listenerId = board->onActionEnded.Add([this] { OnActionEnded(); });
}

void PropertyCountdown::Release()
{
    Property::Release();
    if (board && listenerId != 0) {
        board->onActionEnded.Remove(listenerId);
    }
    listenerId = 0;
}

void PropertyCountdown::AddTurns(int value)
{
    turns += value;
    UpdateText();
}

void PropertyCountdown::OnActionEnded()
{
    --turns;
    UpdateText();
    // A count of 1 drops to 0 here and falls through to the expiry.
    if (turns > 0 || !board) {
        return;
    }
    board->countdownExpired = true;
    board->GetGameScene().CheckEndGame();
}

void PropertyCountdown::UpdateText()
{
    text = std::to_string(turns);
    label->text = text;
}

} // namespace Cordelo::Game::Common
