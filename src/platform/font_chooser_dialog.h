#pragma once
// "Choose Font": the font chooser over the main window. Its logic (fontchooser/font_dialog.h)
// decides what the lists, the layout buttons and the preview hold; this dialog shows that with Qt
// widgets placed by the chooser's geometry, hands every click to the logic, and shows the result.
// OK and Cancel stand in a row of their own along the bottom edge; the controls fill the area
// above it. While it exists it is one of the program's running dialogs; besides keys, taps, OK
// and Cancel the driver's steps "face:NAME" and "size:N" click a list's entry and "layout:***",
// "layout:224" and "layout:5D0" a layout button.

#include <QDialog>
#include <array>

#include "fontchooser/font_dialog.h"
#include "platform/modal_dialogs.h"

class QButtonGroup;
class QDialogButtonBox;
class QListWidget;
class QRadioButton;
class QTextEdit;

class FontChooserDialog : public QDialog, public ModalDialog {
  public:
    // Edits *block in place; ownerSurface gives the installed faces.
    FontChooserDialog(QWidget* owner, PaneSettings* block, DrawSurface* ownerSurface);
    ~FontChooserDialog() override;

    QDialog& Dialog() override { return *this; }
    bool PlayStep(const std::string& step) override;
    void PrintState(std::ostream& out) override;

    QListWidget* FaceList() const { return faces_; }
    QListWidget* SizeList() const { return sizes_; }
    QTextEdit* Preview() const { return preview_; }
    // The layout button with that id (1015, 1004, 1005), or none.
    QRadioButton* LayoutButton(std::int32_t id) const;
    const FontDialog& Logic() const { return logic_; }

    void accept() override;
    void reject() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ListClicked();
    void ShowLogic();

    FontDialog logic_;
    QListWidget* faces_;
    QListWidget* sizes_;
    QTextEdit* preview_;
    std::array<QRadioButton*, 3> buttons_;  // "***", "224", "5D0"
    QButtonGroup* group_;
    QDialogButtonBox* okCancel_;
    bool ended_ = false;
    ModalDialogScope scope_;
};

// The preview's units as the screen shows them: the 8-bit positions of layouts 128 and 224, and
// the codes of layout 97, become the Hebrew letters they stand for, in reading order, so that
// laid out right to left they stand as the handheld drew the units: the last letter at the left.
QString PreviewDisplayText(const char16_t* units);
