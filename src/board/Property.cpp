#include "board/Property.h"

#include "board/GameBoard.h"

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
    if (turns > 0 || !board) {
        return;
    }
    board->countdownExpired = true;
    board->GetGameScene().CheckEndGame();
}

void PropertyCountdown::UpdateText()
{
    text = std::to_string(turns);
}

} // namespace Cordelo::Game::Common
