#pragma once
// Go to Verse on Qt: a small dialog with a box for a chapter and verse ("12:1", "12 1", "12",
// "יב:א"). OK shows the verse in the main window and closes the dialog; a reference the book does
// not hold, or text that is none, leaves the window as it was and says why under the box, with the
// box's text selected so that the next key replaces it.

#include <QDialog>

#include "app/app_state.h"
#include "content/verse_table.h"
#include "platform/modal_dialogs.h"

class QLabel;
class QLineEdit;

// While it exists the dialog is one of the program's running dialogs: the driver plays its steps
// in it. Besides keys, OK and Cancel it takes "type:TEXT" (TEXT, UTF-8, typed at the caret) and
// "select-all".
class VerseDialog : public QDialog, public ModalDialog {
  public:
    VerseDialog(AppState& app, QWidget* owner, const VerseTable& table = kProgramVerses);
    ~VerseDialog() override;

    QDialog& Dialog() override { return *this; }
    bool PlayStep(const std::string& step) override;
    void PrintState(std::ostream& out) override;
    WindowHandle Handle() const { return scope_.Handle(); }

    QLineEdit* TextBox() const { return box_; }
    // Why the last OK found nothing; empty before that.
    QString Message() const;
    // OK: show the verse and close, or say why not and stay.
    void accept() override;

  private:
    AppState& app_;
    const VerseTable& table_;
    ModalDialogScope scope_;
    QLineEdit* box_ = nullptr;
    QLabel* message_ = nullptr;
};

// Runs the dialog modally over owner; returns 1 for OK (a verse shown), 2 for Cancel.
std::int32_t RunVerseDialog(AppState& app, QWidget* owner);
