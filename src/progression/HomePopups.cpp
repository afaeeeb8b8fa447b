/*
 * Ties each popup class to the name it is created by. Code that opens one of these popups depends
 * on this having run first, so it belongs to start-up.
 */
#include "progression/HomePopups.h"

#include "progression/AlertPopup.h"
#include "progression/DialogPopup.h"
#include "progression/InfoPopup.h"
#include "progression/RatingPopup.h"
#include "progression/TrickClip.h"

namespace Cordelo::Game::Popups {

void RegisterHomePopups()
{
    Core::RegisterPopupClass<InfoPopup>("InfoPopup");
    Core::RegisterPopupClass<DialogPopup>("DialogPopup");
    Core::RegisterPopupClass<AlertPopup>("AlertPopup");
    Core::RegisterPopupClass<RatingPopup>("RatingPopup");
    Core::RegisterPopupClass<TrickClipPopup>("TrickClipPopup");
}

} // namespace Cordelo::Game::Popups
