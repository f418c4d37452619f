/*
 * Answers the reader's message boxes for the driver: the object registers itself as the message
 * box service for its lifetime, and each Show prints the box as one line and returns at once.
 */
#include "driver_message_box.h"

#include <string>

#include "core/utf8.h"

namespace {

const char* AnswerName(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Yes:
            return "Yes";
        case MessageAnswer::No:
            return "No";
        case MessageAnswer::Cancel:
            return "Cancel";
        case MessageAnswer::Ok:
            break;
    }
    return "Ok";
}

}  // namespace

DriverMessageBox::DriverMessageBox(std::ostream& out) : out_(out) {
    SetMessageBoxService(this);
}

DriverMessageBox::~DriverMessageBox() {
    SetMessageBoxService(nullptr);
}

MessageAnswer DriverMessageBox::Show(const std::u16string& text, const std::u16string& caption,
                                     MessageIcon, MessageOwner, MessageButtons buttons) {
    std::string line = Utf16ToUtf8(text);
    // One line per box: a text with line breaks keeps them as "\n".
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2))
        line.replace(at, 1, "\\n");
    out_ << "Message box: " << Utf16ToUtf8(caption) << ": " << line << "\n";
    // The default stands for a box closed without a button; a queued answer replaces it, even for
    // an OK-only box.
    MessageAnswer answer =
        buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // The answer line is printed only when there was a choice to make.
    if (buttons != MessageButtons::Ok) out_ << "Message box answer: " << AnswerName(answer) << "\n";
    out_.flush();
    return answer;
}
