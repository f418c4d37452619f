#pragma once
// A message-box service for tests: records what would have been shown instead of showing it.

#include <string>
#include <vector>

#include "core/message_box.h"

struct ShownMessage {
    std::u16string text;
    std::u16string caption;
    MessageIcon icon;
    MessageOwner owner;
    MessageButtons buttons;
};

class RecordingMessageBox : public MessageBoxService {
  public:
    RecordingMessageBox() { SetMessageBoxService(this); }
    ~RecordingMessageBox() override { SetMessageBoxService(nullptr); }
    RecordingMessageBox(const RecordingMessageBox&) = delete;
    RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

    // Answers the boxes with the queued answers, first to last; when none is left, as a box closed
    // without a button (Ok for a box with only OK, else Cancel).
    MessageAnswer Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                       MessageOwner owner, MessageButtons buttons) override {
        shown.push_back({text, caption, icon, owner, buttons});
        if (!answers.empty()) {
            const MessageAnswer answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }

    std::vector<ShownMessage> shown;
    std::vector<MessageAnswer> answers;
};
