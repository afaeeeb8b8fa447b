/*
 * Turns a reward's text name into its booster by scanning the enum's member table, returning the
 * first match.
 */
#include "data/RewardPayout.h"

#include <cctype>

namespace Cordelo::Game::Common {

std::optional<BoosterType> BoosterFromName(std::string_view name)
{
    for (const auto& member : EnumInfo<BoosterType>::members) {
        const std::string_view memberName = member.name;
        // Equal lengths keep the shared index below inside both names.
        if (memberName.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t index = 0; index < name.size() && same; ++index) {
            // Plain char may be negative, which tolower does not accept, hence the casts.
            same = std::tolower(static_cast<unsigned char>(name[index])) ==
                   std::tolower(static_cast<unsigned char>(memberName[index]));
        }
        if (same) {
            return member.value;
        }
    }
    return std::nullopt;
}

} // namespace Cordelo::Game::Common
