#include "core/message_box.h"

#include <cstdio>

namespace {
MessageBoxService* currentService = nullptr;

// Without a window system there is no one to ask; the text goes to stderr instead.
void WriteToStderr(const std::u16string& text, const std::u16string& caption) {
    std::string out;
    for (const std::u16string* s : {&caption, &text}) {
        if (s->empty()) continue;
        if (!out.empty()) out += ": ";
        for (char16_t c : *s) out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    std::fprintf(stderr, "%s\n", out.c_str());
}
}  // namespace

void SetMessageBoxService(MessageBoxService* service) {
    currentService = service;
}

void ShowMessageBox(const std::u16string& text, const std::u16string& caption, MessageIcon icon) {
    if (currentService)
        currentService->Show(text, caption, icon);
    else
        WriteToStderr(text, caption);
}
