#pragma once
// Trick clips from recorded games: replays a recorded game up to one of its moves, watches the
// board through that move frame by frame, and writes what it saw as a clip file (the format of
// docs/trick-clips.md): the board before the swap, the swap, each burst and refill of the
// cascade, and the settled board. The rewarded videos are so our own games played back.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Cordelo::Tools {

struct ClipRequest {
    /// The move to show (0-based, counting the recorded steps); none: the first special-candy
    /// combo (two special candies swapped, or a colour bomb with any candy).
    std::optional<int> move;
    std::string captionKey;
    std::string captionText;
    /// The clip's length in seconds; the settled board stands until then.
    double seconds = 12.0;
};

/// The clip a recording kept for one names in its "clip" object ({"move": N, "caption": {"key":
/// K, "text": T}}); a recording without one leaves `request` as it is. False with `error` set
/// when the object is malformed.
bool ReadClipRequest(const std::string& label, const nlohmann::json& document, ClipRequest& request, std::string& error);

/// Renders the clip of one move of a recorded game document (`label` names the file in faults).
/// Returns nothing with `error` set ("<label>: moves[4]: ...") when the game does not replay as
/// recorded, the move is not a swap, or no move is a special-candy combo.
std::optional<nlohmann::json> RenderClip(const std::string& label, const nlohmann::json& document, const ClipRequest& request,
                                         std::string& error);

/// A board text token (docs/board-notation.md) as a clip cell: candies and special candies keep
/// their look, anything else (empty, hole, blocker) shows as an empty cell.
std::string ClipToken(const std::string& boardToken);

} // namespace Cordelo::Tools
