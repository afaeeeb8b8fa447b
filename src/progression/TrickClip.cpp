#include "progression/TrickClip.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Cordelo::Game::Common {

namespace {

struct ClipFault {
    std::string message;
};

std::vector<std::string> SplitTokens(const std::string& row)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start < row.size()) {
        const std::size_t space = std::min(row.find(' ', start), row.size());
        if (space > start) {
            tokens.push_back(row.substr(start, space - start));
        }
        start = space + 1;
    }
    return tokens;
}

std::vector<std::pair<int, int>> ReadCells(const nlohmann::json& list, const std::string& at, int width, int height)
{
    if (!list.is_array()) {
        throw ClipFault{at + " must be a list of [x, y] cells"};
    }
    std::vector<std::pair<int, int>> cells;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const nlohmann::json& cell = list[index];
        if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() || !cell[1].is_number_integer()) {
            throw ClipFault{at + "[" + std::to_string(index) + "] must be [x, y]"};
        }
        const int x = cell[0].get<int>();
        const int y = cell[1].get<int>();
        if (x < 0 || y < 0 || x >= width || y >= height) {
            throw ClipFault{at + "[" + std::to_string(index) + "]: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the board"};
        }
        cells.emplace_back(x, y);
    }
    return cells;
}

} // namespace

std::string TrickClipImage(std::string_view token)
{
    if (token == "CB") {
        return "Game/ColorBomb";
    }
    if (token.empty() || token.size() > 2) {
        return {};
    }
    static constexpr std::pair<char, const char*> Colours[] = {{'R', "Red"},    {'G', "Green"},  {'B', "Blue"},
                                                               {'Y', "Yellow"}, {'O', "Orange"}, {'P', "Purple"}};
    const char* colour = nullptr;
    for (const auto& [letter, name] : Colours) {
        colour = token[0] == letter ? name : colour;
    }
    if (!colour) {
        return {};
    }
    const std::string base = std::string("Game/") + colour + "Candy";
    if (token.size() == 1) {
        return base;
    }
    switch (token[1]) {
    case '-':
        return base + "HorizontalStriped";
    case '|':
        return base + "VerticalStriped";
    case '*':
        return base + "Wrapped";
    default:
        return {};
    }
}

std::optional<TrickClipData> ParseTrickClip(std::string_view path, std::string_view text)
{
    std::string error;
    const std::optional<nlohmann::json> document = Core::ParseJson(text, error);
    if (!document) {
        Core::Log::Error(std::string(path) + ": not valid JSON (" + error + ")");
        return std::nullopt;
    }
    try {
        if (!document->is_object()) {
            throw ClipFault{"must be a JSON object"};
        }
        TrickClipData clip;
        clip.path = std::string(path);
        const nlohmann::json& root = *document;
        if (root.contains("caption") && root["caption"].is_object()) {
            clip.captionKey = root["caption"].value("key", "");
            clip.caption = root["caption"].value("text", "");
        }
        if (root.contains("seconds")) {
            if (!root["seconds"].is_number() || root["seconds"].get<double>() < 1.0 || root["seconds"].get<double>() > 60.0) {
                throw ClipFault{"\"seconds\" must be a number from 1 to 60"};
            }
            clip.seconds = root["seconds"].get<double>();
        }
        if (!root.contains("frames") || !root["frames"].is_array() || root["frames"].empty()) {
            throw ClipFault{"\"frames\" must be a list of at least one frame"};
        }
        const nlohmann::json& frames = root["frames"];
        for (std::size_t index = 0; index < frames.size(); ++index) {
            const std::string at = "frames[" + std::to_string(index) + "]";
            const nlohmann::json& entry = frames[index];
            if (!entry.is_object() || !entry.contains("board") || !entry["board"].is_array()) {
                throw ClipFault{at + " must have a \"board\" of rows"};
            }
            TrickClipFrame frame;
            for (std::size_t row = 0; row < entry["board"].size(); ++row) {
                if (!entry["board"][row].is_string()) {
                    throw ClipFault{at + ".board[" + std::to_string(row) + "] must be a text row"};
                }
                frame.board.push_back(SplitTokens(entry["board"][row].get<std::string>()));
                for (const std::string& token : frame.board.back()) {
                    if (token != "." && TrickClipImage(token).empty()) {
                        throw ClipFault{at + ".board[" + std::to_string(row) + "]: \"" + token + "\" is no candy"};
                    }
                }
            }
            if (index == 0) {
                clip.height = int(frame.board.size());
                clip.width = clip.height > 0 ? int(frame.board[0].size()) : 0;
                if (clip.width < 2 || clip.height < 2 || clip.width > 12 || clip.height > 12) {
                    throw ClipFault{at + ": the board must be 2 to 12 cells each way"};
                }
            }
            if (int(frame.board.size()) != clip.height ||
                std::any_of(frame.board.begin(), frame.board.end(), [&](const auto& cells) { return int(cells.size()) != clip.width; })) {
                throw ClipFault{at + ": every row must have " + std::to_string(clip.width) + " cells, and there must be " +
                                std::to_string(clip.height) + " rows"};
            }
            if (entry.contains("swap")) {
                frame.swap = ReadCells(entry["swap"], at + ".swap", clip.width, clip.height);
                if (frame.swap.size() != 2 ||
                    std::abs(frame.swap[0].first - frame.swap[1].first) + std::abs(frame.swap[0].second - frame.swap[1].second) != 1) {
                    throw ClipFault{at + ".swap must be two neighbouring cells"};
                }
            }
            if (entry.contains("burst")) {
                frame.burst = ReadCells(entry["burst"], at + ".burst", clip.width, clip.height);
            }
            if (entry.contains("hold")) {
                if (!entry["hold"].is_number() || entry["hold"].get<double>() < 0.0 || entry["hold"].get<double>() > 10.0) {
                    throw ClipFault{at + ".hold must be a number of seconds from 0 to 10"};
                }
                frame.hold = entry["hold"].get<double>();
            }
            clip.frames.push_back(std::move(frame));
        }
        return clip;
    } catch (const ClipFault& fault) {
        Core::Log::Error(std::string(path) + ": " + fault.message);
    } catch (const nlohmann::json::exception& fault) {
        Core::Log::Error(std::string(path) + ": " + fault.what());
    }
    return std::nullopt;
}

std::vector<TrickClipData> LoadTrickClips()
{
    std::vector<TrickClipData> clips;
    for (const std::string& path : Core::Resources::ListText("Clips")) {
        if (const auto text = Core::Resources::LoadText(path)) {
            if (auto clip = ParseTrickClip(path, *text)) {
                clips.push_back(std::move(*clip));
            }
        }
    }
    return clips;
}

TrickClipService::TrickClipService() : clips(LoadTrickClips())
{
    if (clips.empty()) {
        Core::Log::Warning("Trick clips: none under Clips/ reads; no rewarded video is ever ready");
    }
}

bool TrickClipService::IsVideoReady() const
{
    // The settings switch is read each time, so turning it off hides every video button at once.
    return enabled && Common::ReadVideosEnabled(Core::PreferenceStore::Instance()) && !playing && !clips.empty() && Core::BaseScene::Current() && Core::Resources::Exists(Popups::TrickClipPopup::Path);
}

void TrickClipService::ShowVideo(std::function<void(bool completed)> onEnded)
{
    Core::BaseScene* scene = Core::BaseScene::Current();
    if (!IsVideoReady() || !scene) {
        onEnded(false);
        return;
    }
    playing = true;
    const TrickClipData& clip = clips[next];
    next = (next + 1) % clips.size();
    scene->OpenPopup<Popups::TrickClipPopup>(Popups::TrickClipPopup::Path, [this, clip, onEnded](Popups::TrickClipPopup* popup) {
        auto ended = [this, onEnded](bool completed) {
            playing = false;
            onEnded(completed);
        };
        if (!popup) {
            ended(false);
            return;
        }
        popup->Play(clip, ended);
    });
}

} // namespace Cordelo::Game::Common

namespace Cordelo::Game::Popups {

namespace Ui = Core::Ui;
using Core::Vec2;

TrickClipPopup::~TrickClipPopup()
{
    // Gone with its scene before the end: an aborted video, so the sound comes back.
    if (!finished && onEnded) {
        finished = true;
        auto ended = std::move(onEnded);
        ended(false);
    }
}

void TrickClipPopup::OnCreate()
{
    Popup::OnCreate();
    captionText = WidgetAs<Ui::Text>("CaptionText");
    countdownText = WidgetAs<Ui::Text>("CountdownText");
    board = WidgetAs<Ui::Widget>("Board");
    if (auto* close = WidgetAs<Core::AnimatedButton>("CloseButton")) {
        close->onClick.Add([this] { OnCloseButtonPressed(); });
    }
}

void TrickClipPopup::OnStart()
{
    Popup::OnStart();
    if (!clip.frames.empty() && !started) {
        started = true;
        StartRoutine(RunClip());
    }
}

void TrickClipPopup::Play(const Common::TrickClipData& data, std::function<void(bool)> ended)
{
    clip = data;
    onEnded = std::move(ended);
    if (captionText) {
        captionText->text = clip.captionKey.empty()
                                ? clip.caption
                                : Localization::LocalizationManager::Instance().Localize(clip.captionKey, clip.caption);
    }
    if (!board) {
        return;
    }
    cells.clear();
    for (int y = 0; y < clip.height; ++y) {
        for (int x = 0; x < clip.width; ++x) {
            auto& cell = board->CreateChild<Ui::Image>("Cell" + std::to_string(x) + "_" + std::to_string(y));
            cell.preserveAspect = true;
            cells.push_back(&cell);
        }
    }
    ShowBoard(clip.frames.front());
    if (countdownText) {
        countdownText->text = std::to_string(SecondsLeft());
    }
}

void TrickClipPopup::Update(float deltaTime)
{
    Popup::Update(deltaTime);
    if (!started || finished) {
        return;
    }
    elapsed += deltaTime;
    if (countdownText) {
        countdownText->text = std::to_string(SecondsLeft());
    }
}

int TrickClipPopup::SecondsLeft() const { return std::max(0, int(std::ceil(clip.seconds - elapsed - 1e-9))); }

Ui::Image* TrickClipPopup::CellImage(int x, int y) const
{
    const std::size_t index = std::size_t(y * clip.width + x);
    return index < cells.size() ? cells[index] : nullptr;
}

Vec2 TrickClipPopup::CellPosition(int x, int y) const
{
    const Vec2 size = board ? board->sizeDelta : Vec2{600.0f, 600.0f};
    const float cell = std::min(size.x / float(clip.width), size.y / float(clip.height));
    // Row 0 at the top; anchored positions run up.
    return {(float(x) - float(clip.width - 1) * 0.5f) * cell, (float(clip.height - 1) * 0.5f - float(y)) * cell};
}

void TrickClipPopup::ShowBoard(const Common::TrickClipFrame& frame)
{
    const Vec2 size = board ? board->sizeDelta : Vec2{600.0f, 600.0f};
    const float cell = std::min(size.x / float(clip.width), size.y / float(clip.height));
    for (int y = 0; y < clip.height; ++y) {
        for (int x = 0; x < clip.width; ++x) {
            Ui::Image* image = CellImage(x, y);
            if (!image) {
                continue;
            }
            image->image = Common::TrickClipImage(frame.board[std::size_t(y)][std::size_t(x)]);
            image->SetActive(!image->image.empty());
            image->AnchorAt({0.5f, 0.5f}, {cell * 0.92f, cell * 0.92f}, CellPosition(x, y));
            image->localScale = {1.0f, 1.0f};
            image->opacity = 1.0f;
        }
    }
}

Core::Routine TrickClipPopup::RunClip()
{
    Core::GameLoop* loop = Core::GameLoop::Current();
    co_await Core::WaitForSeconds(clip.frames.front().hold);
    for (std::size_t index = 1; index < clip.frames.size(); ++index) {
        const Common::TrickClipFrame& frame = clip.frames[index];
        const Common::TrickClipFrame& before = clip.frames[index - 1];
        // Each change is a loop over frames written out here, not a helper routine taking the step
        // as a callback: GCC 12 destroys such a by-value callback argument of a coroutine twice.
        if (frame.swap.size() == 2) {
            Ui::Image* first = CellImage(frame.swap[0].first, frame.swap[0].second);
            Ui::Image* second = CellImage(frame.swap[1].first, frame.swap[1].second);
            const Vec2 from = CellPosition(frame.swap[0].first, frame.swap[0].second);
            const Vec2 to = CellPosition(frame.swap[1].first, frame.swap[1].second);
            for (double done = 0.0;; done += loop ? loop->DeltaTime() : SwapSeconds) {
                const float t = float(std::min(done / SwapSeconds, 1.0));
                if (first && second) {
                    first->anchoredPosition = from + (to - from) * t;
                    second->anchoredPosition = to + (from - to) * t;
                }
                if (t >= 1.0f) {
                    break;
                }
                co_await Core::NextFrame();
            }
        }
        if (!frame.burst.empty()) {
            for (double done = 0.0;; done += loop ? loop->DeltaTime() : BurstSeconds) {
                const float t = float(std::min(done / BurstSeconds, 1.0));
                for (const auto& [x, y] : frame.burst) {
                    if (Ui::Image* image = CellImage(x, y)) {
                        image->localScale = {1.0f + 0.4f * t, 1.0f + 0.4f * t};
                        image->opacity = 1.0f - t;
                    }
                }
                if (t >= 1.0f) {
                    break;
                }
                co_await Core::NextFrame();
            }
        }
        ShowBoard(frame);
        // A frame without a swap or a burst is the refill: its new candies drop in from a cell above.
        if (frame.swap.empty() && frame.burst.empty()) {
            const float rise = CellPosition(0, 0).y - CellPosition(0, 1).y;
            for (double done = 0.0;; done += loop ? loop->DeltaTime() : DropSeconds) {
                const float t = float(std::min(done / DropSeconds, 1.0));
                for (int y = 0; y < clip.height; ++y) {
                    for (int x = 0; x < clip.width; ++x) {
                        Ui::Image* image = CellImage(x, y);
                        if (image && frame.board[std::size_t(y)][std::size_t(x)] != before.board[std::size_t(y)][std::size_t(x)]) {
                            // The top row starts half a cell up and unseen, so nothing shows over the frame.
                            const float from = y == 0 ? rise * 0.5f : rise;
                            image->anchoredPosition = CellPosition(x, y) + Vec2{0.0f, from * (1.0f - t * t)};
                            image->opacity = y == 0 ? t : std::min(1.0f, 0.3f + t);
                        }
                    }
                }
                if (t >= 1.0f) {
                    break;
                }
                co_await Core::NextFrame();
            }
        }
        co_await Core::WaitForSeconds(frame.hold);
    }
    // The clip runs its full length, whatever its frames take.
    while (elapsed < clip.seconds) {
        co_await Core::NextFrame();
    }
    End(true);
}

void TrickClipPopup::OnCloseButtonPressed() { End(false); }

void TrickClipPopup::End(bool completed)
{
    if (finished) {
        return;
    }
    finished = true;
    auto ended = std::move(onEnded);
    onEnded = nullptr;
    Close();
    if (ended) {
        ended(completed);
    }
}

} // namespace Cordelo::Game::Popups
