#include "engine/ui/PhoneMargins.h"

namespace Cordelo::Core::Ui {

std::optional<PhoneMargins> PhoneMarginsOf(Vec2 screen)
{
    if (screen.x <= 0.0f || screen.y < 2.0f * screen.x) {
        return std::nullopt;
    }
    // A notch or a punch-hole camera: the middle third of the top edge, 2.5% of the height down;
    // corners rounded by 4% of the width.
    return PhoneMargins{{screen.x / 3.0f, 0.0f, screen.x / 3.0f, screen.y * 0.025f}, screen.x * 0.04f};
}

bool UnderPhoneMargins(const PixelRect& rect, const PhoneMargins& margins, Vec2 screen)
{
    const PixelRect& cut = margins.cutout;
    if (rect.x < cut.x + cut.width && cut.x < rect.x + rect.width && rect.y < cut.y + cut.height && cut.y < rect.y + rect.height) {
        return true;
    }
    const float radius = margins.cornerRadius;
    for (const Vec2 corner : {Vec2{rect.x, rect.y}, Vec2{rect.x + rect.width, rect.y}, Vec2{rect.x, rect.y + rect.height},
                              Vec2{rect.x + rect.width, rect.y + rect.height}}) {
        // The centre of the rounding of the screen corner nearest this corner of the rectangle.
        const bool left = corner.x < screen.x * 0.5f;
        const bool top = corner.y < screen.y * 0.5f;
        const Vec2 centre{left ? radius : screen.x - radius, top ? radius : screen.y - radius};
        const bool beyondX = left ? corner.x < centre.x : corner.x > centre.x;
        const bool beyondY = top ? corner.y < centre.y : corner.y > centre.y;
        const float dx = corner.x - centre.x;
        const float dy = corner.y - centre.y;
        if (beyondX && beyondY && dx * dx + dy * dy > radius * radius) {
            return true;
        }
    }
    return false;
}

} // namespace Cordelo::Core::Ui
