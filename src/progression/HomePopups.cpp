#include "progression/HomePopups.h"

#include "progression/AlertPopup.h"
#include "progression/DialogPopup.h"
#include "progression/InfoPopup.h"
#include "progression/RatingPopup.h"

namespace Cordelo::Game::Popups {

void RegisterHomePopups()
{
    Core::RegisterPopupClass<InfoPopup>("InfoPopup");
    Core::RegisterPopupClass<DialogPopup>("DialogPopup");
    Core::RegisterPopupClass<AlertPopup>("AlertPopup");
    Core::RegisterPopupClass<RatingPopup>("RatingPopup");
}

} // namespace Cordelo::Game::Popups
