#include "platform/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>

#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "core/unpointed.h"
#include "platform/backing_image.h"
#include "platform/command_strip.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/pane_accessible.h"
#include "platform/program_icon.h"
#include "platform/qt_event_codes.h"

MainWindow::MainWindow(MainWindowEvents& events, QSize clientSize)
    : events_(events),
      surface_(std::make_unique<QtDrawSurface>(clientSize.width(), clientSize.height(),
                                               ScreenDpiY(), devicePixelRatioF())),
      scrollBars_(std::make_unique<MainWindowScrollBars>(this, events)) {
    // First: the title's change may already have Qt build the window's accessible object.
    InstallDrawnPartsAccessibility();
    setWindowTitle(QString::fromUtf8(kMainWindowTitle));
    setWindowIcon(ProgramIcon());
    // The image covers every pixel: Qt need not clear the window before the copy.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(clientSize);
    ShowSurfaceChanges(this, *surface_, [this] { TellPaneChanges(); });
}

bool MainWindow::MatchScreenRatio() {
    const qreal ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, surface_->DevicePixelRatio())) return false;
    surface_->Resize(width(), height(), ratio);
    return true;
}

MainWindow::~MainWindow() {
    RemoveParts(paneIds_);
}

PaneAccessible* MainWindow::PaneInterface(bool commentary) {
    PaneAccessible*& pane = panes_[commentary ? 1 : 0];
    if (!pane) {
        pane = new PaneAccessible(  // owned by QAccessible once registered
            this,
            commentary ? QCoreApplication::translate("MainWindow", "Commentary")
                       : QCoreApplication::translate("MainWindow", "Main text"),
            PaneSource{.pane = [this, commentary] { return events_.ReadingPane(commentary); },
                       .title =
                           [this] {
                               const TextPane* top = events_.ReadingPane(false);
                               return top ? QString::fromStdU16String(PaneTitle(*top)) : QString();
                           },
                       .hasKeys = [this, commentary] { return events_.PaneHasKeys(commentary); }});
        paneIds_.push_back(RegisterPart(pane));
    }
    return pane;
}

std::vector<QAccessibleInterface*> MainWindow::AccessibleParts() {
    std::vector<QAccessibleInterface*> parts;
    for (bool commentary : {false, true})
        if (events_.ReadingPane(commentary)) parts.push_back(PaneInterface(commentary));
    return parts;
}

QAccessibleInterface* MainWindow::FocusedPart() {
    for (bool commentary : {false, true})
        if (events_.PaneHasKeys(commentary)) return PaneInterface(commentary);
    return nullptr;
}

void MainWindow::TellPaneChanges() {
    if (!ScreenReaderListening()) return;
    for (bool commentary : {false, true})
        if (events_.ReadingPane(commentary)) PaneInterface(commentary)->Tell();
}

CommandStrip* MainWindow::CreateCommandStrip() {
    if (strip_) return strip_;
    strip_ = new CommandStrip(  // owned by the window
        this, [this](std::uint32_t command) { events_.OnCommand(command); },
        [this] { events_.OnClose(); });
    strip_->setGeometry(0, 0, width(), strip_->StripHeight());
    strip_->show();
    return strip_;
}

CommandStrip* MainWindow::Strip() const {
    return strip_;
}

void MainWindow::DestroyCommandStrip() {
    // Later: the strip may be the sender of the command that is ending the window.
    if (strip_) strip_->deleteLater();
    strip_ = nullptr;
}

void MainWindow::paintEvent(QPaintEvent* event) {
    paintedForResize_ = false;
    PaintBackingImage(this, *surface_, *event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_->Resize(width(), height(), devicePixelRatioF());
    if (strip_) strip_->setGeometry(0, 0, width(), strip_->StripHeight());
    events_.OnSize(width(), height());
    events_.OnPaint();
    paintedForResize_ = true;
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!watchingExpose_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        // On a screen with another pixel ratio the picture is made again at that ratio.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            if (MatchScreenRatio()) events_.OnPaint();
        });
        watchingExpose_ = true;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // An expose means the screen lost what was on it: the application draws the window again, as
    // the handheld's paint message would have it do, unless a resize has just done so.
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        if (MatchScreenRatio() || !paintedForResize_) events_.OnPaint();
        paintedForResize_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    const std::optional<std::uint32_t> key = VirtualKeyFor(event->key());
    if (!key) return QWidget::keyPressEvent(event);
    // A desktop key does what its command or handheld key does; any other key goes to the key
    // handler as the handheld's window procedure had it, modifiers or not.
    if (const auto desktop = FindDesktopKey(*key, ModifiersFor(event->modifiers()))) {
        switch (desktop->action) {
            case DesktopAction::Command:
                return events_.OnCommand(desktop->code);
            case DesktopAction::Key:
                events_.OnKeyDown(desktop->code);
                return;
            case DesktopAction::Help:
                return events_.OnHelp();
            case DesktopAction::FirstPage:
            case DesktopAction::LastPage:
                return events_.OnPageToEnd(desktop->action == DesktopAction::LastPage);
            case DesktopAction::ZoomIn:
                return events_.OnZoom(ZoomStep::In);
            case DesktopAction::ZoomOut:
                return events_.OnZoom(ZoomStep::Out);
            case DesktopAction::ZoomBack:
                return events_.OnZoom(ZoomStep::Back);
        }
    }
    if (events_.OnKeyDown(*key)) return;
    QWidget::keyPressEvent(event);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // The mouse's back and forward buttons go back and forward as in a web browser.
    if (event->button() == Qt::BackButton) return events_.OnCommand(kCmdBack);
    if (event->button() == Qt::ForwardButton) return events_.OnCommand(kCmdForward);
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->position().toPoint();
    pressed_ = true;
    dragging_ = false;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift+click moves the selection's far end here and is no tap.
        dragging_ = true;
        events_.OnSelectDrag(pressAt_.x(), pressAt_.y(), pressAt_.x(), pressAt_.y(), true);
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    if (!dragging_ && (at - pressAt_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    dragging_ = true;
    events_.OnSelectDrag(pressAt_.x(), pressAt_.y(), at.x(), at.y(),
                         (event->modifiers() & Qt::ShiftModifier) != 0);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        OfferPrimarySelection();
        return;
    }
    events_.OnTap(static_cast<std::uint16_t>(pressAt_.x()),
                  static_cast<std::uint16_t>(pressAt_.y()));
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->pos();
    QMenu menu(this);
    QAction* copy = menu.addAction(QCoreApplication::translate("MainWindow", "Copy"),
                                   [this] { CopySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!events_.SelectedText().empty());
    QAction* bare = menu.addAction(QCoreApplication::translate("MainWindow", "Copy without points"),
                                   [this] { CopySelectionWithoutPoints(); });
    bare->setEnabled(copy->isEnabled());
    menu.addAction(QCoreApplication::translate("MainWindow", "Select All"),
                   [this, at] { SelectAllAt(at); });
    menu.exec(event->globalPos());
}

bool MainWindow::CopySelection() {
    const std::string text = events_.SelectedText();
    if (text.empty()) return false;
    QApplication::clipboard()->setText(QString::fromStdString(text));
    return true;
}

bool MainWindow::CopySelectionWithoutPoints() {
    const std::string text = events_.SelectedText();
    if (text.empty()) return false;
    const std::u16string bare = WithoutPoints(QString::fromStdString(text).toStdU16String());
    QApplication::clipboard()->setText(
        QString::fromStdU16String(bare).normalized(QString::NormalizationForm_C));
    return true;
}

void MainWindow::SelectAllAt(QPoint at) {
    events_.OnSelectAll(at.x(), at.y());
    OfferPrimarySelection();
}

void MainWindow::OfferPrimarySelection() {
    // X11 and Wayland desktops paste the last text selected with the middle button.
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) return;
    const std::string text = events_.SelectedText();
    if (!text.empty()) clipboard->setText(QString::fromStdString(text), QClipboard::Selection);
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // One size step a notch, away from the reader larger; a fine wheel's parts add up.
        const int notches = TakeWheelNotches(zoomWheel_, event->angleDelta().y());
        for (int i = 0; i < std::abs(notches); ++i)
            events_.OnZoom(notches > 0 ? ZoomStep::In : ZoomStep::Out);
        return;
    }
    const int y = event->position().toPoint().y();
    scrollBars_->Wheel(scrollBars_->BarBeside(y), event->angleDelta().y());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays until the application's destruction handling has saved the settings and
    // destroys it.
    event->ignore();
    events_.OnClose();
}
