#pragma once
// The "Choose Section" dialog on Qt: a modal window over the main window's client area, drawn
// immediate-mode by the index logic on a backing image of its own (the paint event only copies the
// image), with its own vertical scroll bar at the right edge. Keys, taps, the wheel, the bar and
// resizes go to the logic in index/index_dialog.h; Enter and Escape (or the close box) are its OK
// and Cancel.

#include <QDialog>
#include <QPointer>
#include <QScrollBar>
#include <memory>

#include "core/wheel_notches.h"
#include "index/index_dialog.h"
#include "platform/drawn_parts_accessible.h"
#include "platform/modal_dialogs.h"
#include "platform/qt_draw_surface.h"

class IndexListAccessible;

// For a screen reader the list is a tree of its shown records (platform/index_accessible.h).
class IndexDialogWidget : public QDialog,
                          public IndexDialogWindow,
                          public ModalDialog,
                          public DrawnPartsOwner {
  public:
    IndexDialogWidget(QWidget* owner, AppState& app, std::uint16_t lesson,
                      const PaneSettings& settings);
    ~IndexDialogWidget() override;

    // The lesson chosen, the one opened with (OK), or 0 (Cancel).
    std::uint16_t Result() const { return state_.result; }
    const IndexList* List() const { return state_.list.get(); }
    QtDrawSurface& Surface() { return *surface_; }

    // ModalDialog: the driver's view.
    QDialog& Dialog() override { return *this; }
    bool Scroll(std::uint32_t code, std::int32_t position) override;
    // "wheel:N": a wheel turn of N eighths of a degree over the list (120 a notch, away from the
    // user positive).
    bool PlayStep(const std::string& step) override;
    void PrintState(std::ostream& out) override;

    // IndexDialogWindow: what the logic asks of the window.
    Rect ClientRect() override;
    std::int32_t VerticalScrollBarWidth() override;
    void SetScrollInfo(const ScrollBarInfo& info) override;
    void MoveWindow(std::int32_t width, std::int32_t height) override;
    void EndDialog(std::int32_t code) override;

    void accept() override;
    void reject() override;

    // DrawnPartsOwner: the list.
    std::vector<QAccessibleInterface*> AccessibleParts() override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Dialog; }
    QAccessibleInterface* FocusedPart() override;
    IndexListAccessible* ListInterface();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // False once the program has shut down: the list borrows what the shutdown released.
    bool Live() const;
    void BarAction(int action);
    void BarReleased();

    AppState& app_;
    IndexDialogState state_;
    std::unique_ptr<QtDrawSurface> surface_;
    QPointer<QScrollBar> bar_;
    ScrollBarInfo shown_;
    QPointer<QWidget> owner_;
    bool sized_ = false;
    WheelNotches wheel_;
    IndexListAccessible* listInterface_ = nullptr;  // owned by QAccessible; removed with the dialog
    std::vector<QAccessible::Id> partIds_;
};

// Runs the dialog modally over owner and returns its result.
std::uint16_t RunIndexDialog(QWidget* owner, AppState& app, std::uint16_t lesson,
                             const PaneSettings& settings);
