/*
 * Hands a web address to the browser through WindowServices, and otherwise shows a warning box
 * quoting the address.
 */
#include "app/open_address.h"

#include "core/message_box.h"
#include "core/ui_text.h"

std::u16string NoBrowserMessage(const std::u16string& address) {
    return FillIn(UiText("Messages",
                         "No web browser could open this address:\n\n%1\n\nCopy it into a "
                         "browser to open it there."),
                  {address});
}

void OpenAddressOrShowIt(WindowServices& services, const std::u16string& address) {
    // On success nothing is shown.
    if (services.OpenAddress(address)) return;
    ShowMessageBox(NoBrowserMessage(address), u"Kelvane (Orlimet)", MessageIcon::Warning);
}
