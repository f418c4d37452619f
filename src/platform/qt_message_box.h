#pragma once
// Message boxes on Qt: a modal QMessageBox with the given icon, caption and buttons, owned by the
// window the caller names (the main window or a running dialog) when that window exists.

#include <QWidget>
#include <functional>

#include "core/message_box.h"

class QtMessageBoxService : public MessageBoxService {
  public:
    // mainWindow gives the main window, or null while there is none.
    explicit QtMessageBoxService(std::function<QWidget*()> mainWindow = {})
        : mainWindow_(std::move(mainWindow)) {}

    MessageAnswer Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                       MessageOwner owner, MessageButtons buttons) override;

  private:
    std::function<QWidget*()> mainWindow_;
};
