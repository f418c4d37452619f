/*
 * Sends message boxes to an installed service, or writes them to stderr as "caption: text" when
 * none is set.
 */
#include "core/message_box.h"

#include <cstdio>

#include "core/utf8.h"

namespace {
MessageBoxService* currentService = nullptr;

// Without a window system there is no one to ask; the text goes to stderr instead.
void WriteToStderr(const std::u16string& text, const std::u16string& caption) {
    std::string out = Utf16ToUtf8(caption);
    // The separator goes in only when both parts are present.
    if (!out.empty() && !text.empty()) out += ": ";
    out += Utf16ToUtf8(text);
    std::fprintf(stderr, "%s\n", out.c_str());
}
}  // namespace

void SetMessageBoxService(MessageBoxService* service) {
    currentService = service;
}

MessageAnswer ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                             MessageIcon icon, MessageOwner owner, MessageButtons buttons) {
    if (currentService) return currentService->Show(text, caption, icon, owner, buttons);
    WriteToStderr(text, caption);
    // Without a service, an OK-only box reports Ok and every other button set reports Cancel, as
    // though declined.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}
