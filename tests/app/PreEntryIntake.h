#pragma once

#include <string>

class CEnnakkoonSyotetytDlg;

// Runs one intake of the pre-entered persons window to its end, as a user at the start: the manual
// entry dialog it opens gets the card, name and club and is closed with OK. With an edited card
// the window's person of that card is edited; otherwise a new person is entered. False when no
// dialog opened or one stayed open.
bool RunPreEntryIntake(CEnnakkoonSyotetytDlg &window, const std::string &card, const std::string &name,
                       const std::string &club, const std::string &editedCard = "");
