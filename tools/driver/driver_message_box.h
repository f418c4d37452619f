#pragma once
// Message boxes in the driver: nobody is there to press OK, so each box is printed as a
// "Message box: CAPTION: TEXT" line on standard output and dismissed at once.

#include <ostream>

#include "core/message_box.h"

class DriverMessageBox : public MessageBoxService {
  public:
    explicit DriverMessageBox(std::ostream& out);
    ~DriverMessageBox() override;
    DriverMessageBox(const DriverMessageBox&) = delete;
    DriverMessageBox& operator=(const DriverMessageBox&) = delete;

    void Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
              MessageOwner owner) override;

  private:
    std::ostream& out_;
};
