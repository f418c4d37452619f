#include "platform/qt_window_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/event_codes.h"
#include "platform/command_strip.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/reader_colours.h"
#include "platform/single_instance.h"
#include "platform/single_instance_answer.h"

namespace {

constexpr std::int32_t kShowMinimized = 2;  // SW_SHOWMINIMIZED
constexpr std::int32_t kMinimize = 6;       // SW_MINIMIZE
constexpr std::int32_t kShowMaximized = 3;  // SW_SHOWMAXIMIZED

Rect ToRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

QtWindowServices::QtWindowServices(MainWindowEvents& events, QtWindowServicesOptions options)
    : events_(events), options_(options) {
    if (options_.singleInstance)
        options_.singleInstance->SetStartHandler([this] { AnswerSecondStart(); });
}

QtWindowServices::~QtWindowServices() {
    if (options_.singleInstance) options_.singleInstance->SetStartHandler({});
}

void QtWindowServices::RegisterDialog(std::int32_t dialogId, DialogRunner runner) {
    dialogs_[dialogId] = std::move(runner);
}

int QtWindowServices::RunEventLoop() {
    if (quitPosted_) return quitCode_;
    return QApplication::exec();
}

bool QtWindowServices::HandOverToRunningCopy() {
    // Asked once: main() asks before the settings store is opened, the start-up logic again later,
    // and by then this copy is the one listening.
    if (handOver_ == HandOver::NotAsked) {
        const bool handedOver =
            options_.singleInstance && options_.singleInstance->HandOverToRunningCopy();
        handOver_ = handedOver ? HandOver::HandedOver : HandOver::FirstCopy;
    }
    return handOver_ == HandOver::HandedOver;
}

void QtWindowServices::AnswerSecondStart() {
    ::AnswerSecondStart(window_.get(), [this] { events_.OnCommand(kCmdChooseArticle); });
}

bool QtWindowServices::CreateMainWindow() {
    if (window_) return true;
    window_ = std::make_unique<MainWindow>(events_, options_.clientSize);
    return true;
}

void QtWindowServices::ShowMainWindow(std::int32_t showCommand) {
    if (!window_) return;
    if (showCommand == kShowMinimized || showCommand == kMinimize)
        window_->showMinimized();
    else if (showCommand == kShowMaximized)
        window_->showMaximized();
    else
        window_->show();
    window_->activateWindow();
    window_->setFocus();
    UpdateWindow();
}

void QtWindowServices::DestroyMainWindow() {
    if (!window_) return;
    window_->hide();
    destroyedWindow_ = std::move(window_);
}

Rect QtWindowServices::ClientRect() {
    if (!window_) return Rect{0, 0, 0, 0};
    return Rect{0, 0, window_->width(), window_->height()};
}

Rect QtWindowServices::WindowRect() {
    if (!window_) return Rect{0, 0, 0, 0};
    return ToRect(window_->frameGeometry());
}

std::optional<WindowPlacement> QtWindowServices::MainWindowPlacement() {
    if (!window_) return std::nullopt;
    // A maximised, full-screen or minimised window is kept at the place it goes back to; the
    // frame's corner lies as far from the client area's as it does now.
    const bool normal = !(window_->windowState() &
                          (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    const QRect client = normal ? window_->geometry() : window_->normalGeometry();
    const QPoint frameOffset = window_->geometry().topLeft() - window_->pos();
    const QPoint corner = client.topLeft() - frameOffset;
    return WindowPlacement{corner.x(), corner.y(), client.width(), client.height()};
}

void QtWindowServices::PlaceMainWindow(const WindowPlacement& placement) {
    if (!window_ || options_.keepClientSize) return;
    std::vector<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back(
            {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    const std::optional<WindowPlacement> fitted = PlacementToOpen(placement, screens);
    if (!fitted) return;
    window_->move(fitted->left, fitted->top);
    window_->resize(fitted->width, fitted->height);
}

DrawSurface* QtWindowServices::GetMainSurface() {
    return window_ ? &window_->Surface() : nullptr;
}

// The surface belongs to the window and goes with it; nothing to give back before that.
void QtWindowServices::ReleaseMainSurface() {}

void QtWindowServices::InvalidateRect(const Rect* rect) {
    if (!window_) return;
    if (rect)
        window_->update(
            QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        window_->update();
}

void QtWindowServices::UpdateWindow() {
    if (window_ && window_->isVisible()) window_->repaint();
}

bool QtWindowServices::CreateCommandBar() {
    return window_ && window_->CreateCommandStrip();
}

void QtWindowServices::DestroyCommandBar() {
    if (window_) window_->DestroyCommandStrip();
}

std::int32_t QtWindowServices::CommandBarHeight() {
    CommandStrip* strip = window_ ? window_->Strip() : nullptr;
    return strip ? strip->StripHeight() : 0;
}

void QtWindowServices::CheckMenuItem(std::uint32_t command, bool checked) {
    if (CommandStrip* strip = window_ ? window_->Strip() : nullptr)
        strip->SetChecked(command, checked);
}

void QtWindowServices::EnableMenuItem(std::uint32_t command, bool enabled) {
    if (CommandStrip* strip = window_ ? window_->Strip() : nullptr)
        strip->SetEnabled(command, enabled);
}

void QtWindowServices::UseColours(const Palette& colours) {
    if (window_) UseReaderColours(*window_, colours);
}

bool QtWindowServices::IsMenuItemChecked(std::uint32_t command) {
    CommandStrip* strip = window_ ? window_->Strip() : nullptr;
    return strip && strip->IsChecked(command);
}

void QtWindowServices::CheckMenuRadioItem(std::uint32_t first, std::uint32_t last,
                                          std::uint32_t command) {
    if (CommandStrip* strip = window_ ? window_->Strip() : nullptr)
        strip->SetRadio(first, last, command);
}

bool QtWindowServices::CreateScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y) {
    return window_ && window_->ScrollBars().Create(bar, x, y);
}

void QtWindowServices::SetScrollInfo(ScrollBarId bar, const ScrollBarInfo& info) {
    if (window_) window_->ScrollBars().SetInfo(bar, info);
}

void QtWindowServices::MoveScrollBar(ScrollBarId bar, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height) {
    if (window_) window_->ScrollBars().Move(bar, x, y, width, height);
}

std::int32_t QtWindowServices::VerticalScrollBarWidth() {
    return window_ ? MainWindowScrollBars::Width(window_.get()) : 0;
}

std::int32_t QtWindowServices::RunDialog(std::int32_t dialogId, std::int32_t param,
                                         PaneSettings* settings) {
    auto it = dialogs_.find(dialogId);
    std::int32_t result = kDialogNone;
    if (it != dialogs_.end()) {
        // A copy: the runner may register or replace dialogs while it runs.
        const DialogRunner runner = it->second;
        result = runner(window_.get(), param, settings);
    }
    // The dialog lay over the window. As the handheld sends a paint message once the events at
    // hand are done, the window is drawn again after whatever follows the dialog's end. A dialog
    // not built yet counts as one that closed at once: what the caller does after it (the first
    // run's new pane settings, say) still reaches the screen in full.
    if (window_)
        QTimer::singleShot(0, window_.get(), [this] {
            if (window_) events_.OnPaint();
        });
    return result;
}

bool QtWindowServices::OpenAddress(const std::u16string& address) {
    const QString text = QString::fromUtf16(address.data(), static_cast<qsizetype>(address.size()));
    const QUrl url(text);
    if (options_.openUrl) return options_.openUrl(url);
    return QDesktopServices::openUrl(url);
}

void QtWindowServices::PostQuitMessage(std::int32_t exitCode) {
    quitPosted_ = true;
    quitCode_ = exitCode;
    QCoreApplication::exit(exitCode);
}
