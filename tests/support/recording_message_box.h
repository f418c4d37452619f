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
};

class RecordingMessageBox : public MessageBoxService {
  public:
    RecordingMessageBox() { SetMessageBoxService(this); }
    ~RecordingMessageBox() override { SetMessageBoxService(nullptr); }
    RecordingMessageBox(const RecordingMessageBox&) = delete;
    RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

    void Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
              MessageOwner owner) override {
        shown.push_back({text, caption, icon, owner});
    }

    std::vector<ShownMessage> shown;
};
