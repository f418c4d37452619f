#pragma once
// Web addresses handed to the desktop's browser (the maker's site, the update page).

#include <string>

#include "app/window_services.h"

// Hands the address to the browser. When none could take it the user is told so, with the
// address in the message, which can be selected and copied to open it by hand.
void OpenAddressOrShowIt(WindowServices& services, const std::u16string& address);

// What the user is told then.
std::u16string NoBrowserMessage(const std::u16string& address);
