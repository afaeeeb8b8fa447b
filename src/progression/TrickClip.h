#pragma once
// The game's own rewarded videos: "trick clips" of about twelve seconds played in the engine. A
// clip is a small board showing one special-candy trick, keyed frame by frame in a data file
// under resources/Clips/ (docs/trick-clips.md), with a caption, a countdown and a close button.
// Watching to the end completes the video; closing it before aborts it (no reward).
//
//   TrickClipService  the rewarded-video service behind AdManager: ready while it is on and
//                     has a clip, shows the clips in turn on the scene in front; reads the clip
//                     files when first asked, or one a quiet frame after the first frame
//   TrickClipPopup    the popup that plays one clip ("Popups/TrickClipPopup")

#include "presentation/Popup.h"
#include "progression/AdManager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Core::Ui {
class Image;
class Text;
class Widget;
} // namespace Cordelo::Core::Ui

namespace Cordelo::Game::Common {

/// One keyed frame: what the board shows after it, and how it gets there.
struct TrickClipFrame {
    /// Rows top to bottom; each cell a token: colour letter (R G B Y O P) alone, or followed by
    /// "-" (horizontal stripes), "|" (vertical stripes), "*" (wrapped); "CB" a colour bomb; "." empty.
    std::vector<std::vector<std::string>> board;
    /// Two neighbouring cells swapped on the way (empty: none).
    std::vector<std::pair<int, int>> swap;
    /// Cells that burst on the way.
    std::vector<std::pair<int, int>> burst;
    /// Seconds the frame stands after its change.
    double hold = 1.0;
};

struct TrickClipData {
    std::string path;
    std::string captionKey;
    std::string caption;
    double seconds = 12.0;
    int width = 0;
    int height = 0;
    std::vector<TrickClipFrame> frames;
};

/// Reads a clip; nothing (logged "<path>: <fault>") when the file is broken.
std::optional<TrickClipData> ParseTrickClip(std::string_view path, std::string_view text);
/// Every clip under "Clips/" that reads, in path order.
std::vector<TrickClipData> LoadTrickClips();
/// The image of a cell token ("R*" is "Game/RedCandyWrapped"); empty for "." and unknown tokens.
std::string TrickClipImage(std::string_view token);

class TrickClipService final : public AdService {
public:
    /// Reads nothing yet: reading and parsing the clips took the browser's start about 100 ms
    /// before the title's first frame, which shows no video. They are read once, when first
    /// needed or ahead (ReadOneAhead), in path order, a broken one logged as LoadTrickClips does.
    TrickClipService() = default;
    /// Turned off (the --no-videos option, the page's ?videos=0), no video is ever ready; nor while
    /// the player has switched the videos off in the settings (videos_enabled 0).
    bool enabled = true;
    bool IsVideoReady() const override;
    /// Not when turned off at start, nor without a clip that reads.
    bool IsOffered() const override { return enabled && HasClip(); }
    /// Opens the next clip on the scene in front; the end is reported once, when the popup goes.
    void ShowVideo(std::function<void(bool completed)> onEnded) override;
    /// Every clip that reads, in path order (read now if they were not yet).
    const std::vector<TrickClipData>& Clips() const;
    bool IsPlaying() const { return playing; }
    /// Reads the next clip file not read yet, for a frame with time to spare; false when every
    /// one was read already (nothing done).
    bool ReadOneAhead() const { return ReadNext(); }

private:
    /// Reads one more clip file; false when none is left.
    bool ReadNext() const;
    /// Whether a clip reads, reading only as far as the first that does.
    bool HasClip() const;

    // Read on demand from const questions (IsVideoReady), hence mutable: what they answer does
    // not depend on when the files were read.
    mutable std::vector<std::string> unread;
    mutable bool listed = false;
    mutable std::vector<TrickClipData> clips;
    std::size_t next = 0;
    bool playing = false;
};

} // namespace Cordelo::Game::Common

namespace Cordelo::Game::Popups {

class TrickClipPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/TrickClipPopup";
    /// Seconds of the swap, the burst and the drop of new candies.
    static constexpr double SwapSeconds = 0.3;
    static constexpr double BurstSeconds = 0.35;
    static constexpr double DropSeconds = 0.35;

    void OnCreate() override;
    void OnStart() override;
    /// Counts the clip's time and shows the seconds left.
    void Update(float deltaTime) override;
    ~TrickClipPopup() override;

    /// Plays this clip and reports its end: true at the end, false when closed before.
    void Play(const Common::TrickClipData& clip, std::function<void(bool)> ended);
    /// The close button: ends the clip now, aborted.
    void OnCloseButtonPressed();

    /// Whole seconds left, as the countdown shows them.
    int SecondsLeft() const;
    bool Finished() const { return finished; }
    Core::Ui::Text* captionText = nullptr;
    Core::Ui::Text* countdownText = nullptr;
    Core::Ui::Widget* board = nullptr;

private:
    Core::Routine RunClip();
    void ShowBoard(const Common::TrickClipFrame& frame);
    Core::Ui::Image* CellImage(int x, int y) const;
    Core::Vec2 CellPosition(int x, int y) const;
    void End(bool completed);

    Common::TrickClipData clip;
    std::function<void(bool)> onEnded;
    std::vector<Core::Ui::Image*> cells;
    double elapsed = 0.0;
    bool started = false;
    bool finished = false;
};

} // namespace Cordelo::Game::Popups
