#pragma once
// The search dialog on Qt: the caption "Kelvane (Orlimet)", the text "Search", a right-aligned
// single-line text box of at most 33 characters in the display font, and under it the picture of
// the on-screen keyboard. Controls stand where the dialog's units put them; the units come from
// the dialog's own font, as the handheld derives them: the horizontal unit is the average width
// of the 52 Latin letters, rounded, the vertical unit the font's height. A dialog unit is a
// quarter of the first and an eighth of the second.
//
// The text box shows Hebrew letters in every character layout and holds them in reading order,
// as a text box with bidirectional text does; SearchString is in display order and in the
// layout's codes. The box is turned into SearchString by reversing it (brackets mirrored) and
// giving its letters the layout's units, and SearchString into the box the opposite way, so OK
// without an edit keeps SearchString as it was, with or without Reverse.

#include <QDialog>
#include <QWidget>
#include <memory>

#include "app/app_state.h"
#include "platform/drawn_parts_accessible.h"
#include "platform/modal_dialogs.h"
#include "search/search_keyboard.h"

class QLineEdit;
class QLabel;
class QDialogButtonBox;

// The keyboard picture: a 154 x 95 grid of letter keys and a space bar, drawn black on white,
// anew for the scale it is painted at. For a screen reader its keys are buttons
// (platform/keyboard_accessible.h).
class KeyboardPicture : public QWidget, public DrawnPartsOwner {
  public:
    explicit KeyboardPicture(QWidget* parent, const Palette& colours = kDayPalette);
    ~KeyboardPicture() override;

    // DrawnPartsOwner: the keys, positions 1 to 27 (right to left, row by row), then the space.
    std::vector<QAccessibleInterface*> AccessibleParts() override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Grouping; }
    // The picture itself in device pixels at a device pixel ratio: lines and letters in the text
    // colour on the paper (black on white by day). The lines stand on whole device pixels, every
    // one of the same width (platform/device_pictures.h); the letters are drawn at the ratio.
    static QImage Draw(const Palette& colours = kDayPalette, qreal ratio = 1.0);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    Palette colours_;
    QImage picture_;                       // at the scale last painted
    std::vector<QAccessible::Id> keyIds_;  // the keys' accessible objects, owned by QAccessible
};

// While it exists the dialog is one of the program's running dialogs: its handle owns the
// "Not Found!" box, and the driver plays steps in it. Besides keys, taps, OK and Cancel it takes
// the steps "type:TEXT" (TEXT, UTF-8, typed at the caret as a device keyboard would),
// "key:N" (key position N of the on-screen keyboard) and "select-all".
class SearchDialog : public QDialog, public ModalDialog {
  public:
    SearchDialog(AppState& app, QWidget* owner);
    ~SearchDialog() override;

    QDialog& Dialog() override { return *this; }
    bool PlayStep(const std::string& step) override;
    void PrintState(std::ostream& out) override;
    WindowHandle Handle() const { return scope_.Handle(); }
    // Whether OK found and showed a hit.
    bool ShowedHit() const { return showedHit_; }

    // Base units read when the dialog opened.
    DialogBaseUnits BaseUnits() const { return units_; }
    QLineEdit* TextBox() const { return box_; }
    QWidget* Keyboard() const { return keyboard_; }
    // A tap at (x, y) in the dialog's client coordinates.
    void Tap(int x, int y);
    // The key at a position of the on-screen keyboard (0: space, 1 to 27), as a tap on it types.
    void PressKey(std::int32_t position);
    // OK: store the text and search; ends the dialog unless nothing was found.
    void accept() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    AppState& app_;
    ModalDialogScope scope_;
    DialogBaseUnits units_;
    QLabel* label_ = nullptr;
    QLineEdit* box_ = nullptr;
    KeyboardPicture* keyboard_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    std::unique_ptr<SearchTextBox> boxView_;
    bool showedHit_ = false;
};

// The base units of a font: (average width of "A".."Z" "a".."z" + 26) / 52, and its height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Runs the dialog modally over owner; returns 1 for OK, 2 for Cancel.
std::int32_t RunSearchDialog(AppState& app, QWidget* owner);
