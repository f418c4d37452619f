#pragma once
// Message boxes in the driver: nobody is there to press a button, so each box is printed as a
// "Message box: CAPTION: TEXT" line on standard output and answered at once, with the answer a
// script gave for it beforehand or, without one, as a box closed without a button (Ok for a box
// with only OK, else Cancel). A box with more than one button also prints
// "Message box answer: ANSWER".

#include <deque>
#include <ostream>

#include "core/message_box.h"

class DriverMessageBox : public MessageBoxService {
  public:
    explicit DriverMessageBox(std::ostream& out);
    ~DriverMessageBox() override;
    DriverMessageBox(const DriverMessageBox&) = delete;
    DriverMessageBox& operator=(const DriverMessageBox&) = delete;

    // The answer for the next box not yet answered; several queue up in order.
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }

    MessageAnswer Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                       MessageOwner owner, MessageButtons buttons) override;

  private:
    std::ostream& out_;
    std::deque<MessageAnswer> answers_;
};
