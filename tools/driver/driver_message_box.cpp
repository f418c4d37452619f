#include "driver_message_box.h"

#include <string>

#include "core/utf8.h"

DriverMessageBox::DriverMessageBox(std::ostream& out) : out_(out) {
    SetMessageBoxService(this);
}

DriverMessageBox::~DriverMessageBox() {
    SetMessageBoxService(nullptr);
}

void DriverMessageBox::Show(const std::u16string& text, const std::u16string& caption, MessageIcon,
                            MessageOwner) {
    std::string line = Utf16ToUtf8(text);
    // One line per box: a text with line breaks keeps them as "\n".
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2))
        line.replace(at, 1, "\\n");
    out_ << "Message box: " << Utf16ToUtf8(caption) << ": " << line << "\n";
    out_.flush();
}
