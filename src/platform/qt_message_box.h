#pragma once
// Message boxes on Qt: a modal QMessageBox with the given icon, caption and a single OK button,
// owned by the main window when the caller asks for it and there is one.

#include <QWidget>
#include <functional>

#include "core/message_box.h"

class QtMessageBoxService : public MessageBoxService {
  public:
    // owner gives the window that owns the boxes, or null for none.
    explicit QtMessageBoxService(std::function<QWidget*()> owner = {}) : owner_(std::move(owner)) {}

    void Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
              MessageOwner owner) override;

  private:
    std::function<QWidget*()> owner_;
};
