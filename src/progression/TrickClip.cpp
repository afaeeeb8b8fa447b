/*
 * Turns JSON clip files into short scripted board scenes and plays them as rewarded videos.
 * ParseTrickClip checks a file and yields its frames; the service reads files as needed, picks
 * clips in turn and opens a popup, which takes the clip through Play, animates it in RunClip and
 * reports whether it ran to its end. The service's playing flag is held from the request until
 * that report, so it runs one video at a time. Play must come after OnCreate has found the widgets
 * and before OnStart, which starts the routine only when frames are there.
 */
#include "progression/TrickClip.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/JsonFields.h"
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

using nlohmann::json;
namespace Fields = Core::JsonFields;
using Fields::Child;
using Fields::Element;
using Fields::Fail;

std::vector<std::string> SplitTokens(const std::string& row)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start < row.size()) {
        // Without a further space the token runs to the row's end, and a run of spaces gives no
        // empty tokens: "R  G-" splits into R and G-.
        const std::size_t space = std::min(row.find(' ', start), row.size());
        if (space > start) {
            tokens.push_back(row.substr(start, space - start));
        }
        start = space + 1;
    }
    return tokens;
}

// Reads [x, y] pairs in file order, y counted from the top row. The board's size must be known
// already, as each cell is checked against it: on a board 6 wide and 5 high, x ends at 5 and y at
// 4.
std::vector<std::pair<int, int>> ReadCells(const json& list, const std::string& at, int width, int height)
{
    std::vector<std::pair<int, int>> cells;
    const json::array_t& entries = Fields::ReadArray(list, at);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string cellAt = Element(at, index);
        const json::array_t& cell = Fields::ReadArray(entries[index], cellAt);
        if (cell.size() != 2) {
            Fail(cellAt, "a cell is [x, y], got " + std::to_string(cell.size()) + " numbers");
        }
        const int x = Fields::ReadInt(cell[0], Element(cellAt, 0));
        const int y = Fields::ReadInt(cell[1], Element(cellAt, 1));
        if (x < 0 || y < 0 || x >= width || y >= height) {
            Fail(cellAt, "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the board");
        }
        cells.emplace_back(x, y);
    }
    return cells;
}

// The first frame sets the clip's width and height, so it must be read before the others, and its
// board before its own swap and burst, whose cells are checked against that size.
TrickClipFrame ReadFrame(const json& entry, const std::string& at, TrickClipData& clip, bool first)
{
    Fields::RequireObject(entry, at);
    TrickClipFrame frame;
    const std::string boardAt = Child(at, "board");
    const json::array_t& rows = Fields::ReadArray(Fields::Required(entry, "board", at), boardAt);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string rowAt = Element(boardAt, row);
        frame.board.push_back(SplitTokens(Fields::ReadString(rows[row], rowAt)));
        for (const std::string& token : frame.board.back()) {
            // A dot marks an empty cell. TrickClipImage answers it with an empty name, just as it
            // does an unknown token, so the dot has to be let through here.
            if (token != "." && TrickClipImage(token).empty()) {
                Fail(rowAt, Fields::Quoted(token) + " is no candy");
            }
        }
    }
    if (first) {
        clip.height = int(frame.board.size());
        clip.width = clip.height > 0 ? int(frame.board[0].size()) : 0;
        if (clip.width < 2 || clip.height < 2 || clip.width > 12 || clip.height > 12) {
            Fail(at, "the board must be 2 to 12 cells each way");
        }
    }
    // ShowBoard and RunClip index each frame's board by the clip's size without checking again, so
    // a short or missing row has to be refused here.
    if (int(frame.board.size()) != clip.height ||
        std::any_of(frame.board.begin(), frame.board.end(), [&](const auto& cells) { return int(cells.size()) != clip.width; })) {
        Fail(at, "every row must have " + std::to_string(clip.width) + " cells, and there must be " + std::to_string(clip.height) +
                     " rows");
    }
    Fields::Field(entry, "swap", at, [&](const json& value, const std::string& swapAt) {
        frame.swap = ReadCells(value, swapAt, clip.width, clip.height);
        // The steps across and down must add up to 1: (2, 3) and (3, 3) pass, the diagonal (2, 3)
        // and (3, 4) gives 2, and a cell paired with itself gives 0.
        if (frame.swap.size() != 2 ||
            std::abs(frame.swap[0].first - frame.swap[1].first) + std::abs(frame.swap[0].second - frame.swap[1].second) != 1) {
            Fail(swapAt, "must be two neighbouring cells");
        }
    });
    Fields::Field(entry, "burst", at, [&](const json& value, const std::string& burstAt) {
        frame.burst = ReadCells(value, burstAt, clip.width, clip.height);
    });
    Fields::Field(entry, "hold", at, [&](const json& value, const std::string& holdAt) {
        frame.hold = Fields::ReadDouble(value, holdAt);
        if (frame.hold < 0.0 || frame.hold > 10.0) {
            Fail(holdAt, "must be a number of seconds from 0 to 10, not " + value.dump());
        }
    });
    return frame;
}

} // namespace

// Builds the image name from a colour letter and an optional mark: "R" gives Game/RedCandy, "R-"
// gives Game/RedCandyHorizontalStriped. Apart from CB, anything else yields an empty string, which
// makes ReadFrame refuse the token unless it is a dot, and makes ShowBoard hide the cell.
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

// One fault refuses the whole file: it is logged with the path, and the caller gets nullopt.
// Caption and seconds may be left out and then keep the defaults of TrickClipData; frames may not,
// because Play and RunClip take the first one without a check.
std::optional<TrickClipData> ParseTrickClip(std::string_view path, std::string_view text)
{
    std::string error;
    const std::optional<json> document = Core::ParseJson(text, error);
    if (!document) {
        Core::Log::Error(std::string(path) + ": not valid JSON (" + error + ")");
        return std::nullopt;
    }
    // Each field through the engine's field readers, so a wrong type or a missing key is worded
    // as in every other data file; the clip's own limits follow in its own words.
    try {
        const json& root = *document;
        if (!root.is_object()) {
            Fail({}, "the file must hold an object, not " + Fields::Describe(root));
        }
        TrickClipData clip;
        clip.path = std::string(path);
        Fields::Field(root, "caption", {}, [&](const json& caption, const std::string& at) {
            Fields::RequireObject(caption, at);
            Fields::Field(caption, "key", at, [&](const json& value, const std::string& keyAt) { clip.captionKey = Fields::ReadString(value, keyAt); });
            Fields::Field(caption, "text", at, [&](const json& value, const std::string& textAt) { clip.caption = Fields::ReadString(value, textAt); });
        });
        Fields::Field(root, "seconds", {}, [&](const json& value, const std::string& at) {
            clip.seconds = Fields::ReadDouble(value, at);
            if (clip.seconds < 1.0 || clip.seconds > 60.0) {
                Fail(at, "must be a number from 1 to 60, not " + value.dump());
            }
        });
        const json::array_t& frames = Fields::ReadArray(Fields::Required(root, "frames", {}), "frames");
        if (frames.empty()) {
            Fail("frames", "must list at least one frame");
        }
        for (std::size_t index = 0; index < frames.size(); ++index) {
            clip.frames.push_back(ReadFrame(frames[index], Element("frames", index), clip, index == 0));
        }
        return clip;
    } catch (const Fields::Fault& fault) {
        Core::Log::Error(std::string(path) + ": " + (fault.location.empty() ? "" : fault.location + ": ") + fault.message);
    } catch (const json::exception& fault) {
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

// Takes one path off the list and tries it. True means that a path was used up, not that a clip
// was gained, so callers loop until they have what they need or get false.
bool TrickClipService::ReadNext() const
{
    if (!listed) {
        listed = true;
        unread = Core::Resources::ListText("Clips");
        // Taken from the back, so kept in reverse: the clips still come in path order.
        std::reverse(unread.begin(), unread.end());
        if (unread.empty()) {
            Core::Log::Warning("Trick clips: none under Clips/ reads; no rewarded video is ever ready");
            return false;
        }
    }
    if (unread.empty()) {
        return false;
    }
    const std::string path = std::move(unread.back());
    unread.pop_back();
    if (const auto text = Core::Resources::LoadText(path)) {
        if (auto clip = ParseTrickClip(path, *text)) {
            clips.push_back(std::move(*clip));
        }
    }
    if (unread.empty() && clips.empty()) {
        Core::Log::Warning("Trick clips: none under Clips/ reads; no rewarded video is ever ready");
    }
    return true;
}

// Stops at the first clip that parses: if the first of three files is refused and the second
// passes, the third stays unread.
bool TrickClipService::HasClip() const
{
    while (clips.empty() && ReadNext()) {
    }
    return !clips.empty();
}

const std::vector<TrickClipData>& TrickClipService::Clips() const
{
    while (ReadNext()) {
    }
    return clips;
}

// The order of the tests matters: HasClip may read files, and the switches before it prevent that
// while videos are off or one is playing.
bool TrickClipService::IsVideoReady() const
{
    // The settings switch is read each time, so turning it off hides every video button at once.
    return enabled && Common::ReadVideosEnabled(Core::PreferenceStore::Instance()) && !playing && HasClip() && Core::BaseScene::Current() && Core::Resources::Exists(Popups::TrickClipPopup::Path);
}

// Answers false straight away when no video can be shown. onEnded is called without a check, so it
// must hold a function. The popup's callbacks keep a pointer to this service, which must outlive
// them.
void TrickClipService::ShowVideo(std::function<void(bool completed)> onEnded)
{
    Core::BaseScene* scene = Core::BaseScene::Current();
    if (!IsVideoReady() || !scene) {
        onEnded(false);
        return;
    }
    // Every clip read, so they take their turns as they always did.
    const std::vector<TrickClipData>& all = Clips();
    // Set before the popup is asked for, so a second request is refused while it is still opening.
    playing = true;
    const TrickClipData& clip = all[next];
    // The turn passes on even if the popup then fails to open; with three clips it goes 0, 1, 2,
    // 0.
    next = (next + 1) % all.size();
    scene->OpenPopup<Popups::TrickClipPopup>(Popups::TrickClipPopup::Path, [this, clip, onEnded](Popups::TrickClipPopup* popup) {
        auto ended = [this, onEnded](bool completed) {
            // Cleared before the caller hears of the end, so that playing does not block a new
            // request made from inside onEnded.
            playing = false;
            onEnded(completed);
        };
        // Without this report playing would stay set and no further video would be ready.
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
    // Without a board no cells are made and CellImage answers null, so the routine moves nothing
    // but still runs its time.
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
    // This clock feeds both the countdown and the final wait in RunClip, so the two agree on when
    // the time is up.
    elapsed += deltaTime;
    if (countdownText) {
        countdownText->text = std::to_string(SecondsLeft());
    }
}

// Rounds up, so a part of a second still counts: 15 seconds with 4.2 gone shows 11. The tiny
// amount taken off keeps rounding noise just above a whole number from showing one too many.
int TrickClipPopup::SecondsLeft() const { return std::max(0, int(std::ceil(clip.seconds - elapsed - 1e-9))); }

// Cells are stored row by row: on a board 6 wide, (2, 1) is index 1 * 6 + 2 = 8. The bound covers
// the whole list, not the row, so x must be within the width; x = 6 would reach into the next row.
Ui::Image* TrickClipPopup::CellImage(int x, int y) const
{
    const std::size_t index = std::size_t(y * clip.width + x);
    return index < cells.size() ? cells[index] : nullptr;
}

// Gives a cell's centre, measured from the middle of the board. Cells are square and sized by the
// tighter direction: 600 by 600 with 6 by 6 cells gives 100 each, and (0, 0) lands at (-250, 250).
Vec2 TrickClipPopup::CellPosition(int x, int y) const
{
    const Vec2 size = board ? board->sizeDelta : Vec2{600.0f, 600.0f};
    const float cell = std::min(size.x / float(clip.width), size.y / float(clip.height));
    // Row 0 at the top; anchored positions run up.
    return {(float(x) - float(clip.width - 1) * 0.5f) * cell, (float(clip.height - 1) * 0.5f - float(y)) * cell};
}

// Besides setting the pictures, this undoes what the animations leave behind: position, scale and
// opacity go back to rest, so the next change starts from a plain board.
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
            // The pose is drawn before the test, so the last one at t = 1 is reached exactly.
            // Without a loop the step is the full duration, and the second pass finishes.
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
        // The images still carry the previous board here, so it is the old candies that swell to
        // 1.4 times their size and fade.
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
        // Images do not trade cells: after a swap each goes back to its own place and takes its
        // picture from the new board, with no wait between, so the change is not seen.
        ShowBoard(frame);
        // A frame without a swap or a burst is the refill: its new candies drop in from a cell above.
        if (frame.swap.empty() && frame.burst.empty()) {
            const float rise = CellPosition(0, 0).y - CellPosition(0, 1).y;
            for (double done = 0.0;; done += loop ? loop->DeltaTime() : DropSeconds) {
                const float t = float(std::min(done / DropSeconds, 1.0));
                for (int y = 0; y < clip.height; ++y) {
                    for (int x = 0; x < clip.width; ++x) {
                        Ui::Image* image = CellImage(x, y);
                        // Only a cell whose token changed drops; a new candy equal to the old one
                        // stays still.
                        if (image && frame.board[std::size_t(y)][std::size_t(x)] != before.board[std::size_t(y)][std::size_t(x)]) {
                            // The top row starts half a cell up and unseen, so nothing shows over the frame.
                            const float from = y == 0 ? rise * 0.5f : rise;
                            // Squaring t makes the fall start slowly and speed up: at half the
                            // time, three quarters of the height are left. The first pass follows
                            // ShowBoard without a wait, so new candies are not seen at rest before
                            // they fall.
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

// The first call wins: the close button and RunClip may both get here, and finished lets one
// report through and also keeps the destructor from sending another.
void TrickClipPopup::End(bool completed)
{
    if (finished) {
        return;
    }
    finished = true;
    // Taken into a local before Close, so the report no longer depends on the popup's members once
    // closing has begun.
    auto ended = std::move(onEnded);
    onEnded = nullptr;
    Close();
    if (ended) {
        ended(completed);
    }
}

} // namespace Cordelo::Game::Popups
