#include "platform/search_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>
#include <cstring>
#include <optional>

#include "app/dialog_steps.h"
#include "core/hebrew_letters.h"
#include "core/message_box.h"
#include "platform/device_pictures.h"
#include "platform/hebrew_fallback.h"
#include "platform/keyboard_accessible.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_colours.h"
#include "search/found_banner.h"
#include "search/search_next.h"
#include "textpane/char_tables.h"
#include "textpane/display_text.h"

namespace {

constexpr char kCaption[] = "Kelvane (Orlimet)";
constexpr int kDialogFontPoints = 8;
// Dialog units.
constexpr int kDialogWidth = 126;
constexpr int kDialogHeight = 131;
constexpr int kMargin = 7;
constexpr int kLabelTop = 7;
constexpr int kLabelWidth = 112;
constexpr int kLabelHeight = 8;
constexpr int kBoxTop = 21;
constexpr int kBoxWidth = 112;
constexpr int kBoxHeight = 43;

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string FromQString(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

// The display-order view of a text box that holds reading order: display position d is the
// box's position n - d, and the unit a key gives is shown as its Hebrew letter.
class ReadingOrderBox : public SearchTextBox {
  public:
    ReadingOrderBox(QLineEdit* edit, std::int32_t layout) : edit_(edit), layout_(layout) {}

    void ReplaceSelection(char16_t unit) override {
        int start = 0;
        int end = 0;
        Selection(&start, &end);
        const int before = Length();
        edit_->insert(QString(QChar(BoxUnitFromLayout(unit, layout_))));
        if (Length() != before - (end - start) + 1) return;  // the box is full
        // Behind the new unit in display order is in front of it in the box.
        edit_->setCursorPosition(start);
    }
    std::int32_t SelectionStart() override {
        int start = 0;
        int end = 0;
        Selection(&start, &end);
        return Length() - end;
    }
    void SetSelection(std::int32_t start, std::int32_t end) override {
        const int n = Length();
        if (start == end)
            edit_->setCursorPosition(n - start);
        else
            edit_->setSelection(n - end, end - start);
    }

  private:
    int Length() const { return static_cast<int>(edit_->text().size()); }
    void Selection(int* start, int* end) const {
        if (edit_->hasSelectedText()) {
            *start = static_cast<int>(edit_->selectionStart());
            *end = *start + static_cast<int>(edit_->selectedText().size());
        } else {
            *start = *end = edit_->cursorPosition();
        }
    }
    QLineEdit* edit_;
    std::int32_t layout_;
};

// SearchString as the box shows it: Hebrew letters in reading order.
QString BoxTextOf(const AppState& app) {
    const std::int32_t layout = app.PaneSettings.FontAsciiBase;
    std::int32_t n = 0;
    while (n < kSearchStringCapacity && app.SearchString[n] != 0) ++n;
    std::int32_t extra = 0;
    const Owned<char16_t> units =
        ToDisplayText(app.SearchString, n, &extra, DisplayOptions{layout, false});
    if (!units) return {};
    // Under layout 128 a font position can stand for two characters: the codes say which.
    ConversionBuffer meanings;
    const char16_t* meaning =
        ToShownText(app.SearchString, n, meanings, DisplayOptions{layout, false});
    std::u16string shown;
    for (std::int32_t i = 0; units[i] != 0; ++i) {
        const char16_t position = units[i];
        char16_t unit = BoxUnitFromLayout(position, layout);
        if (meaning && meaning[i] != 0) {
            unit = meaning[i];
        } else if (unit == position && layout != kLayoutUnicode && unit >= 128) {
            if (const char16_t hebrew = HebrewForFontPosition(unit)) unit = hebrew;
        }
        shown += unit;
    }
    return ToQString(ReadingToDisplayOrder(shown));
}

int Px(int units, int baseUnit, int divisor) {
    return units * baseUnit / divisor;
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(letters + 26) / 52, metrics.height()};
}

KeyboardPicture::KeyboardPicture(QWidget* parent, const Palette& colours)
    : QWidget(parent), colours_(colours) {
    // First: naming the widget may already have Qt build its accessible object.
    InstallDrawnPartsAccessibility();
    setFixedSize(kKeyboardWidth, kKeyboardHeight);
    setAccessibleName(QCoreApplication::translate("SearchDialog", "Keyboard"));
}

KeyboardPicture::~KeyboardPicture() {
    RemoveParts(keyIds_);
}

std::vector<QAccessibleInterface*> KeyboardPicture::AccessibleParts() {
    if (keyIds_.empty()) {
        for (std::int32_t position = 1; position <= kKeyRows * kKeyColumns + 1; ++position) {
            const std::int32_t key = position % (kKeyRows * kKeyColumns + 1);  // space last
            keyIds_.push_back(RegisterPart(new KeyCellAccessible(  // owned by QAccessible
                this, key, [this](std::int32_t pressed) {
                    if (auto* dialog = dynamic_cast<SearchDialog*>(parentWidget()))
                        dialog->PressKey(pressed);
                })));
        }
    }
    std::vector<QAccessibleInterface*> keys;
    for (QAccessible::Id id : keyIds_) keys.push_back(QAccessible::accessibleInterface(id));
    return keys;
}

QImage KeyboardPicture::Draw(const Palette& colours, qreal ratio) {
    QImage image(qCeil(kKeyboardWidth * ratio), qCeil(kKeyboardHeight * ratio),
                 QImage::Format_RGB32);
    image.fill(QColorOf(colours.paper));
    const QColor ink = QColorOf(colours.text);
    const auto edge = [ratio](int logical) { return DeviceEdge(logical, ratio); };
    const int line = LineWidthAt(ratio);
    {
        // The lines in device pixels: each logical line on the device pixels it begins on.
        QPainter painter(&image);
        const int gridRight = edge(kKeyColumns * kKeyWidth) + line;
        const int gridBottom = edge(kKeyRows * kKeyHeight) + line;
        for (int c = 0; c <= kKeyColumns; ++c)
            painter.fillRect(QRect(edge(c * kKeyWidth), 0, line, gridBottom), ink);
        for (int r = 0; r <= kKeyRows; ++r)
            painter.fillRect(QRect(0, edge(r * kKeyHeight), gridRight, line), ink);
        // The space bar's outline: a pen of the line's width centred on the line's device pixels,
        // so that its straight sides are whole pixels and only the round corners are blended.
        const qreal half = line / 2.0;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(ink, line));
        painter.drawRoundedRect(QRectF(edge(kSpaceBarLeft) + half, edge(kSpaceBarTop) + half,
                                       edge(kSpaceBarRight) - edge(kSpaceBarLeft),
                                       edge(kSpaceBarBottom) - edge(kSpaceBarTop)),
                                5 * ratio, 5 * ratio);
    }
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(ink);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    painter.setFont(font);
    for (int r = 0; r < kKeyRows; ++r) {
        for (int c = 0; c < kKeyColumns; ++c) {
            const int position = kKeyColumns * r + kKeyColumns - c;
            const QChar letter(kAlef + std::uint8_t(kKeyOrder[position - 1]) - 97);
            painter.drawText(
                QRect(c * kKeyWidth + 1, r * kKeyHeight + 1, kKeyWidth - 1, kKeyHeight - 1),
                Qt::AlignCenter, QString(letter));
        }
    }
    return image;
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = DeviceScale(painter);
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio) picture_ = Draw(colours_, ratio);
    DrawDeviceImage(painter, picture_);
}

void KeyboardPicture::mousePressEvent(QMouseEvent* event) {
    // The dialog takes the tap in its own client coordinates, as the handheld's dialog does.
    if (auto* dialog = dynamic_cast<SearchDialog*>(parentWidget())) {
        const QPoint at = mapTo(dialog, event->position().toPoint());
        dialog->Tap(at.x(), at.y());
    }
}

SearchDialog::SearchDialog(AppState& app, QWidget* owner)
    : QDialog(owner), app_(app), scope_(*this) {
    setWindowTitle(QString::fromLatin1(kCaption));
    UseReaderColours(*this, app.Display.colours);
    QFont dialogFont = QApplication::font();
    dialogFont.setPointSize(kDialogFontPoints);
    setFont(dialogFont);
    units_ = BaseUnitsOf(dialogFont);
    const int h = units_.horizontal;
    const int v = units_.vertical;

    label_ = new QLabel(QCoreApplication::translate("SearchDialog", "Search"), this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(Px(kMargin, h, 4), Px(kLabelTop, v, 8), Px(kLabelWidth, h, 4),
                        Px(kLabelHeight, v, 8));

    box_ = new QLineEdit(this);
    box_->setAccessibleName(QCoreApplication::translate("SearchDialog", "Search"));
    label_->setBuddy(box_);
    // Absolute: Hebrew text would otherwise turn a right alignment into a left one.
    box_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    box_->setMaxLength(kSearchBoxLimit);
    // The display font: the upper pane's face and size, as the panes show the book.
    const PaneSettings& settings = app.TopPane ? app.TopPane->settings : app.PaneSettings;
    FontRequest request{};
    std::memcpy(request.faceName, settings.faceName, sizeof(request.faceName));
    request.height = settings.fontSize;
    request.weight = kFontWeightNormal;
    box_->setFont(QFontFromRequest(request, ScreenDpiY()));
    box_->setGeometry(Px(kMargin, h, 4), Px(kBoxTop, v, 8), Px(kBoxWidth, h, 4),
                      Px(kBoxHeight, v, 8));
    box_->setText(BoxTextOf(app));
    boxView_ = std::make_unique<ReadingOrderBox>(box_, app.PaneSettings.FontAsciiBase);

    keyboard_ = new KeyboardPicture(this, app.Display.colours);
    keyboard_->move(KeyboardLeft(units_), KeyboardTop(units_));

    // The handheld has OK in the caption bar; here OK and Cancel stand under the dialog's units.
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &SearchDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &SearchDialog::reject);
    const int width =
        std::max(Px(kDialogWidth, h, 4), keyboard_->geometry().right() + 1 + Px(kMargin, h, 4));
    const int height = std::max(Px(kDialogHeight, v, 8), keyboard_->geometry().bottom() + 1);
    const QSize buttonSize = buttons_->sizeHint();
    buttons_->setGeometry(Px(kMargin, h, 4), height, width - 2 * Px(kMargin, h, 4),
                          buttonSize.height());
    setFixedSize(std::max(width, buttonSize.width() + 2 * Px(kMargin, h, 4)),
                 height + buttonSize.height() + Px(kMargin, v, 8));
    box_->setFocus();
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::Tap(int x, int y) {
    KeyboardTap(boxView_.get(), units_, x, y, app_.PaneSettings.FontAsciiBase);
}

void SearchDialog::PressKey(std::int32_t position) {
    InsertKey(boxView_.get(), position, app_.PaneSettings.FontAsciiBase);
}

void SearchDialog::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Tap(at.x(), at.y());
    QDialog::mousePressEvent(event);
}

void SearchDialog::accept() {
    const std::int32_t layout = app_.PaneSettings.FontAsciiBase;
    std::u16string units = ReadingToDisplayOrder(FromQString(box_->text().left(kSearchBoxLimit)));
    for (char16_t& unit : units) unit = LayoutUnitFromBox(unit, layout);
    StoreSearchText(units.c_str(), layout, app_.SearchString);
    if (app_.SearchString[0] == 0) {
        QDialog::accept();
        return;
    }
    if (SearchNext(app_, Handle())) {
        showedHit_ = true;
        QDialog::accept();
        return;
    }
    // Nothing found: the whole text selected, so the next key replaces it.
    box_->selectAll();
    box_->setFocus();
}

bool SearchDialog::PlayStep(const std::string& step) {
    const std::optional<DialogStep> parsed = ParseDialogStep(step);
    if (!parsed) return false;
    switch (parsed->kind) {
        case DialogStepKind::Type:
            box_->insert(QString::fromStdString(parsed->text));
            return true;
        case DialogStepKind::Key:
            PressKey(parsed->number);
            return true;
        case DialogStepKind::SelectAll:
            box_->selectAll();
            return true;
        default:
            return false;
    }
}

void SearchDialog::PrintState(std::ostream& out) {
    out << "search box: " << box_->text().toStdString() << "\n";
    out << "search box selection: " << box_->selectedText().size() << "\n";
    out << "dialog base units: " << units_.horizontal << "," << units_.vertical << "\n";
    out << "keyboard at: " << KeyboardLeft(units_) << "," << KeyboardTop(units_) << "\n";
}

std::int32_t RunSearchDialog(AppState& app, QWidget* owner) {
    SearchDialog dialog(app, owner);
    const std::int32_t result = dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
    if (dialog.ShowedHit() && owner) {
        // The window is drawn again once a dialog has closed, which would take the banner away
        // as soon as it was drawn: it comes again after that paint. The second hop runs after
        // the paint that the window services post when this returns.
        QTimer::singleShot(0, owner, [&app, owner] {
            QTimer::singleShot(0, owner, [&app] { DrawFoundBanner(KeyPane(app)); });
        });
    }
    return result;
}
