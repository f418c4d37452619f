#include "platform/index_dialog_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/dialog_steps.h"
#include "app/event_codes.h"
#include "index/index_focus.h"
#include "platform/backing_image.h"
#include "platform/index_accessible.h"
#include "platform/qt_event_codes.h"
#include "platform/reader_colours.h"

Q_LOGGING_CATEGORY(lcIndexDialog, "pelmora.index", QtWarningMsg)

namespace {

// The size the dialog is made at before it is moved to its full size.
constexpr int kStartSize = 320;

}  // namespace

IndexDialogWidget::IndexDialogWidget(QWidget* owner, AppState& app, std::uint16_t lesson,
                                     const PaneSettings& settings)
    : QDialog(owner),
      app_(app),
      surface_(std::make_unique<QtDrawSurface>(kStartSize, kStartSize, ScreenDpiY(),
                                               owner ? owner->devicePixelRatioF() : 1.0)),
      owner_(owner) {
    // First: the title's change may already have Qt build the dialog's accessible object.
    InstallDrawnPartsAccessibility();
    setWindowTitle(QString::fromStdU16String(IndexDialogTitle()));
    UseReaderColours(*this, app.Display.colours);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(kStartSize, kStartSize);
    // Once a key or a tap has been drawn, a screen reader hears where the focus went.
    ShowSurfaceChanges(this, *surface_, [this] {
        if (listInterface_) listInterface_->Tell();
    });

    bar_ = new QScrollBar(Qt::Vertical, this);  // owned by the dialog
    bar_->setObjectName(QStringLiteral("IndexScrollBar"));
    bar_->setAccessibleName(QCoreApplication::translate("IndexDialog", "Sections position"));
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setRange(0, 0);
    bar_->setPageStep(0);
    bar_->setSingleStep(1);
    bar_->setGeometry(width() - VerticalScrollBarWidth(), 0, VerticalScrollBarWidth(), height());
    connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) { BarAction(action); });
    connect(bar_, &QScrollBar::sliderReleased, this, [this] { BarReleased(); });

    IndexDialogInit(state_, app_, *this, surface_.get(), lesson, settings);
}

IndexDialogWidget::~IndexDialogWidget() {
    // The list's fonts belong to the surface: the list goes first.
    IndexDialogDestroy(state_);
    RemoveParts(partIds_);
}

IndexListAccessible* IndexDialogWidget::ListInterface() {
    if (!listInterface_) {
        listInterface_ = new IndexListAccessible(  // owned by QAccessible once registered
            this, [this]() -> const IndexList* { return Live() ? state_.list.get() : nullptr; },
            [this] { return state_.result; });
        partIds_.push_back(RegisterPart(listInterface_));
    }
    return listInterface_;
}

std::vector<QAccessibleInterface*> IndexDialogWidget::AccessibleParts() {
    return {ListInterface()};
}

QAccessibleInterface* IndexDialogWidget::FocusedPart() {
    IndexListAccessible* list = ListInterface();
    QAccessibleInterface* item = list->focusChild();
    return item ? item : list;
}

bool IndexDialogWidget::Live() const {
    return !app_.ShutDownRan;
}

Rect IndexDialogWidget::ClientRect() {
    return Rect{0, 0, width() - VerticalScrollBarWidth(), height()};
}

std::int32_t IndexDialogWidget::VerticalScrollBarWidth() {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void IndexDialogWidget::SetScrollInfo(const ScrollBarInfo& info) {
    shown_ = info;
    if (!bar_) return;
    bar_->setRange(info.minimum, info.maximum);
    bar_->setValue(info.position);
}

void IndexDialogWidget::MoveWindow(std::int32_t width, std::int32_t height) {
    // Over the main window's client area, from its top-left corner, never larger than it. The
    // geometry is the client area's (move() would place the frame there instead).
    QPoint at = pos();
    if (owner_) {
        width = std::min(width, owner_->width());
        height = std::min(height, owner_->height());
        at = owner_->mapToGlobal(QPoint(0, 0));
    }
    if (width > 0 && height > 0) setGeometry(QRect(at, QSize(width, height)));
}

void IndexDialogWidget::EndDialog(std::int32_t code) {
    QDialog::done(code);
}

void IndexDialogWidget::accept() {
    IndexDialogCommand(state_, kDialogOk);
}

void IndexDialogWidget::reject() {
    IndexDialogCommand(state_, kDialogCancel);
}

void IndexDialogWidget::paintEvent(QPaintEvent* event) {
    PaintBackingImage(this, *surface_, *event);
}

void IndexDialogWidget::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    surface_->Resize(width(), height(), devicePixelRatioF());
    const int s = VerticalScrollBarWidth();
    if (bar_) bar_->setGeometry(width() - s, 0, s, height());
    sized_ = true;
    if (Live()) IndexDialogSize(state_, width() - s, height());
}

void IndexDialogWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!sized_ && Live()) {
        sized_ = true;
        IndexDialogSize(state_, width() - VerticalScrollBarWidth(), height());
    }
    qCInfo(lcIndexDialog, "index dialog opened");
}

void IndexDialogWidget::keyPressEvent(QKeyEvent* event) {
    // Enter opens the focused entry (or toggles a focused heading); without a focus it is OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (Live() && IndexDialogKeyDown(state_, kVkReturn)) return;
        return accept();
    }
    const std::optional<std::uint32_t> key = VirtualKeyFor(event->key());
    if (key && Live() && IndexDialogKeyDown(state_, *key)) return;
    QDialog::keyPressEvent(event);  // Escape: reject
}

void IndexDialogWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Live()) return QDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    IndexDialogTap(state_, static_cast<std::uint16_t>(at.x()), static_cast<std::uint16_t>(at.y()));
}

void IndexDialogWidget::wheelEvent(QWheelEvent* event) {
    if (!Live()) return;
    const int notches = TakeWheelNotches(wheel_, event->angleDelta().y());
    // Turning the wheel away from the user scrolls towards the head of the list.
    const std::uint32_t code = notches > 0 ? kSbLineUp : kSbLineDown;
    const int lines = std::abs(notches) * QApplication::wheelScrollLines();
    for (int i = 0; i < lines; ++i) IndexDialogVScroll(state_, code, 0);
}

void IndexDialogWidget::BarAction(int action) {
    const bool thumbHeld = bar_->isSliderDown();
    const std::optional<std::uint32_t> code = ScrollCodeFor(action, thumbHeld);
    if (!code || !Live()) return;
    IndexDialogVScroll(state_, *code, static_cast<std::int16_t>(bar_->sliderPosition()));
    // Qt has moved the thumb by its own steps; show where the list is instead. A held thumb
    // follows the pointer until it is let go.
    if (bar_ && !(action == QAbstractSlider::SliderMove && thumbHeld))
        bar_->setSliderPosition(shown_.position);
}

void IndexDialogWidget::BarReleased() {
    if (!Live()) return;
    IndexDialogVScroll(state_, kSbThumbPosition, static_cast<std::int16_t>(bar_->sliderPosition()));
    if (bar_) bar_->setValue(shown_.position);
}

bool IndexDialogWidget::Scroll(std::uint32_t code, std::int32_t position) {
    return bar_ && TriggerScrollCode(*bar_, code, position);
}

bool IndexDialogWidget::PlayStep(const std::string& step) {
    const std::optional<DialogStep> parsed = ParseDialogStep(step);
    if (!parsed || parsed->kind != DialogStepKind::Wheel) return false;
    const int delta = parsed->number;
    const QPointF at(width() / 2.0, height() / 2.0);
    QWheelEvent wheel(at, mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(this, &wheel);
    return true;
}

void IndexDialogWidget::PrintState(std::ostream& out) {
    const IndexList* list = state_.list.get();
    if (!list) {
        out << "Index: none\n";
        return;
    }
    out << "Index topLine: " << list->topLine << "\n";
    out << "Index maxTop: " << list->maxTop << "\n";
    out << "Index shownCount: " << list->shownCount << "\n";
    out << "Index lineCount: " << list->lineCount << "\n";
    out << "Index drawnCount: " << list->drawnCount << "\n";
    // The ids of the lines drawn by the last paint, top to bottom, and where each one's top is.
    std::string ids;
    std::string tops;
    std::int32_t y = list->top;
    std::uint16_t i = FirstDrawnLine(*list);
    for (std::int32_t drawn = 0; i < list->lineCount && drawn < list->drawnCount; ++i) {
        const IndexLine& line = list->lines[i];
        if (!(line.flags & kFlagShown)) continue;
        char id[8];
        std::snprintf(id, sizeof id, "%04X", static_cast<unsigned>(line.id));
        ids += std::string(" ") + id;
        tops += " " + std::to_string(y);
        y += line.height;
        ++drawn;
    }
    out << "Index drawn:" << ids << "\n";
    out << "Index tops:" << tops << "\n";
    out << "Index result: " << state_.result << "\n";
    // The item the arrow keys moved to, by its id and title.
    const std::vector<IndexItem> items = ShownIndexItems(*list);
    if (const int focused = FocusedIndexItem(*list, items); focused >= 0) {
        const IndexItem& item = items[static_cast<std::size_t>(focused)];
        char id[8];
        std::snprintf(id, sizeof id, "%04X", static_cast<unsigned>(item.id));
        out << "Index focus: " << id << " " << QString::fromStdU16String(item.title).toStdString()
            << "\n";
    }
    if (bar_)
        out << "Dialog bar: range " << bar_->minimum() << ".." << bar_->maximum() << ", position "
            << bar_->value() << "\n";
}

std::uint16_t RunIndexDialog(QWidget* owner, AppState& app, std::uint16_t lesson,
                             const PaneSettings& settings) {
    IndexDialogWidget dialog(owner, app, lesson, settings);
    const ModalDialogScope scope(dialog);
    dialog.exec();
    return dialog.Result();
}
