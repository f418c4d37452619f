#pragma once
// The About box over the main window: caption "Kelvane (Orlimet)", the logo, the version and a
// link to the maker's site that opens it in the browser and leaves the box open. Sizes are the
// box's dialog units turned into pixels by its font. OK stands at the lower right, in place of
// the handheld's OK in the caption bar. While it exists it is one of the program's running
// dialogs; the driver's step "link" clicks the link.

#include <QAbstractButton>
#include <QDialog>
#include <QImage>

#include "about/update_check.h"
#include "platform/modal_dialogs.h"
#include "textpane/palette.h"

class QLabel;
class QPushButton;

// The link: blue, underlined, extra-bold text on white (by day), the same in every state, sized
// to its text plus the style's edge on each side.
class LinkButton : public QAbstractButton {
  public:
    LinkButton(const QString& text, QWidget* parent, const Palette& colours = kDayPalette);
    QSize sizeHint() const override;
    // The style's edge: the frame width a button's text stands in from.
    int Edge() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    Colour text_;
    Colour back_;
    // The focus came from the keyboard (Tab, Shift+Tab): a dotted frame shows where it is. The
    // box opens looking as it always has.
    bool keyFocus_ = false;
};

// The logo (LogoImage), 29 x 33 logical pixels, drawn anew for the scale it is painted at: each
// of its pixels on whole device pixels, its one-pixel lines all of one width, nothing blended
// (platform/device_pictures.h).
class LogoPicture : public QWidget {
  public:
    LogoPicture(QWidget* parent, const Palette& colours);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Palette colours_;
    QImage picture_;  // at the scale last painted
};

class AboutBox : public QDialog, public ModalDialog {
  public:
    AboutBox(QWidget* owner, OpenInShellFunction openInShell, const Palette& colours = kDayPalette);

    QDialog& Dialog() override { return *this; }
    bool PlayStep(const std::string& step) override;
    void PrintState(std::ostream& out) override;

    LinkButton* Link() const { return link_; }
    LogoPicture* Logo() const { return logo_; }
    QLabel* Version() const { return version_; }

  private:
    LinkButton* link_;
    LogoPicture* logo_;
    QLabel* version_;
    QPushButton* ok_;
    ModalDialogScope scope_;
};

// The logo as a one-bit picture: black on white by day, else in the text colour on the paper.
QImage LogoImage(const Palette& colours = kDayPalette);
