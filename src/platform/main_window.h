#pragma once
// The reader's main window. It owns a backing image the size of its client area, which the
// application draws on at any time through the drawing surface; the paint event only copies the
// image to the screen, and only the part that changed. A resize or an expose first has the
// application paint into the image. The image is made at the screen's device pixel ratio.
// Keys, taps, commands and scroll-bar actions go to the events receiver as the handheld's codes.

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "core/wheel_notches.h"
#include "platform/drawn_parts_accessible.h"
#include "platform/main_window_events.h"
#include "platform/qt_draw_surface.h"

class CommandStrip;
class MainWindowScrollBars;
class PaneAccessible;

inline constexpr char kMainWindowTitle[] = "Kelvane (Orlimet)";

// For a screen reader the two reading panes are text objects of the window ("Main text",
// "Commentary"), after its controls.
class MainWindow : public QWidget, public DrawnPartsOwner {
  public:
    MainWindow(MainWindowEvents& events, QSize clientSize);
    ~MainWindow() override;

    QtDrawSurface& Surface() { return *surface_; }

    CommandStrip* CreateCommandStrip();
    void DestroyCommandStrip();
    CommandStrip* Strip() const;

    MainWindowScrollBars& ScrollBars() { return *scrollBars_; }

    // The context menu's actions: the selection to the clipboard (false when there is none), the
    // same without its points, and all of the pane at a client point selected.
    bool CopySelection();
    bool CopySelectionWithoutPoints();
    void SelectAllAt(QPoint at);

    // DrawnPartsOwner: the panes' accessible objects, main text first, in a frame that a screen
    // reader announces by the window's title.
    std::vector<QAccessibleInterface*> AccessibleParts() override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Window; }
    QAccessibleInterface* FocusedPart() override;
    PaneAccessible* PaneInterface(bool commentary);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A selection just made is also the desktop's primary selection, where the window system
    // has one.
    void OfferPrimarySelection();
    bool MatchScreenRatio();  // true when the picture had to be made at a new ratio
    // Tells a screen reader what the drawing just done changed in the panes.
    void TellPaneChanges();

    MainWindowEvents& events_;
    std::unique_ptr<QtDrawSurface> surface_;
    std::unique_ptr<MainWindowScrollBars> scrollBars_;
    QPointer<CommandStrip> strip_;
    bool watchingExpose_ = false;
    bool paintedForResize_ = false;  // the image is fresh; the expose that follows need not paint
    // A left press is a tap when it is let go without moving; moved, it selects text.
    QPoint pressAt_;
    bool pressed_ = false;
    bool dragging_ = false;
    WheelNotches zoomWheel_;  // wheel turned with Ctrl held, not yet a whole notch
    std::array<PaneAccessible*, 2> panes_{};  // owned by QAccessible; removed with the window
    std::vector<QAccessible::Id> paneIds_;
};
