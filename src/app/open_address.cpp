#include "app/open_address.h"

#include "core/message_box.h"

std::u16string NoBrowserMessage(const std::u16string& address) {
    return u"No web browser could open this address:\n\n" + address +
           u"\n\nCopy it into a browser to open it there.";
}

void OpenAddressOrShowIt(WindowServices& services, const std::u16string& address) {
    if (services.OpenAddress(address)) return;
    ShowMessageBox(NoBrowserMessage(address), u"Kelvane (Orlimet)", MessageIcon::Warning);
}
