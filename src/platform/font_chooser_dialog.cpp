#include "platform/font_chooser_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTextEdit>
#include <QTextOption>
#include <optional>

#include "app/dialog_steps.h"
#include "core/hebrew_letters.h"
#include "fontchooser/dialog_geometry.h"
#include "platform/hebrew_fallback.h"
#include "platform/qt_draw_surface.h"

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void Select(QListWidget* list, int row) {
    if (row < 0) return list->clearSelection();
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
}

// Right to left the dialog is mirrored: the faces stand at the right, the sizes at the left.
void Place(QWidget* widget, const ControlBox& box) {
    const QRect at(box.left, box.top, std::max(0, box.width), std::max(0, box.height));
    widget->setGeometry(
        QStyle::visualRect(widget->layoutDirection(), widget->parentWidget()->rect(), at));
}

}  // namespace

QString PreviewDisplayText(const char16_t* units) {
    // The handheld draws the units left to right, the last letter at the left. The same picture
    // comes from the Hebrew letters in reading order, which the text engine lays out right to
    // left: so the units are turned round.
    QString text;
    for (const char16_t* p = units; *p; ++p) {
        char16_t shown = *p;
        if (shown >= 97 && shown <= 123)
            shown = static_cast<char16_t>(kAlef + (shown - 97));  // layout 97: the letter codes
        else if (const char16_t hebrew = HebrewForFontPosition(shown))
            shown = hebrew;
        text.prepend(QChar(shown));
    }
    return text;
}

FontChooserDialog::FontChooserDialog(QWidget* owner, PaneSettings* block, DrawSurface* ownerSurface)
    : QDialog(owner),
      faces_(new QListWidget(this)),
      sizes_(new QListWidget(this)),
      preview_(new QTextEdit(this)),
      group_(new QButtonGroup(this)),
      okCancel_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      scope_(*this) {
    setWindowTitle(QCoreApplication::translate("FontChooser", "Choose Font"));
    faces_->setObjectName(QStringLiteral("faces"));
    sizes_->setObjectName(QStringLiteral("sizes"));
    preview_->setObjectName(QStringLiteral("preview"));
    faces_->setAccessibleName(QCoreApplication::translate("FontChooser", "Font face"));
    sizes_->setAccessibleName(QCoreApplication::translate("FontChooser", "Font size"));
    preview_->setAccessibleName(QCoreApplication::translate("FontChooser", "Preview"));
    for (QListWidget* list : {faces_, sizes_}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Several lines, right-aligned, scrolling vertically. The letters have no spaces between
    // them, so a line breaks between any two of them: a large size wraps onto more lines instead
    // of running past the box's left edge.
    QTextOption rightAligned(Qt::AlignRight | Qt::AlignAbsolute);
    rightAligned.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    preview_->document()->setDefaultTextOption(rightAligned);
    preview_->setAcceptRichText(false);
    preview_->setLineWrapMode(QTextEdit::WidgetWidth);
    preview_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    preview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new QRadioButton(QString::fromUtf8(kLayoutButtons[i].caption), this);
        group_->addButton(buttons_[i], kLayoutButtons[i].id);
    }
    buttons_[0]->setFocusPolicy(Qt::StrongFocus);  // the only layout button in the tab order
    for (std::size_t i = 1; i < buttons_.size(); ++i) buttons_[i]->setFocusPolicy(Qt::ClickFocus);

    InitFontDialog(logic_, block, ownerSurface);
    for (const std::u16string& face : logic_.faceEntries) faces_->addItem(ToQString(face));
    for (const std::u16string& size : logic_.sizes.entries) sizes_->addItem(ToQString(size));
    Select(faces_, logic_.faceSelection);
    Select(sizes_, logic_.sizes.selection);
    ShowLogic();

    // Any notification of either list applies the choice, a click on the selected entry too. A
    // list's choice is its selected entry: the current one alone does not count, since a list
    // that takes the focus with nothing selected makes its first entry current.
    for (QListWidget* list : {faces_, sizes_}) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { ListClicked(); });
        connect(list, &QListWidget::itemClicked, this, [this] { ListClicked(); });
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        ClickLayoutButton(logic_, id);
        ShowLogic();
    });
    connect(okCancel_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(okCancel_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Tab goes through the controls as they stand: the lists, the layout buttons beside them,
    // the preview under them, then OK and Cancel.
    setTabOrder(faces_, sizes_);
    setTabOrder(sizes_, buttons_[0]);
    setTabOrder(buttons_[0], preview_);
    setTabOrder(preview_, okCancel_);
    faces_->setFocus();
}

FontChooserDialog::~FontChooserDialog() {
    // Destroyed without OK or Cancel (its owner went first): the faces are freed all the same.
    if (!ended_) EndFontDialog(logic_, false);
}

QRadioButton* FontChooserDialog::LayoutButton(std::int32_t id) const {
    for (std::size_t i = 0; i < kLayoutButtons.size(); ++i)
        if (kLayoutButtons[i].id == id) return buttons_[i];
    return nullptr;
}

bool FontChooserDialog::PlayStep(const std::string& step) {
    const std::optional<DialogStep> parsed = ParseDialogStep(step);
    if (!parsed) return false;
    const QString argument = QString::fromStdString(parsed->text);
    // A click on an entry, as the user makes it: the entry becomes the current one.
    const auto click = [](QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        if (items.isEmpty()) return false;
        list->setCurrentItem(items.front());
        emit list->itemClicked(items.front());
        return true;
    };
    switch (parsed->kind) {
        case DialogStepKind::Face:
            return click(faces_, argument);
        case DialogStepKind::Size:
            return click(sizes_, argument);
        case DialogStepKind::Layout:
            for (std::size_t i = 0; i < buttons_.size(); ++i)
                if (parsed->text == kLayoutButtons[i].caption) {
                    buttons_[i]->click();
                    return true;
                }
            return false;
        default:
            return false;
    }
}

void FontChooserDialog::PrintState(std::ostream& out) {
    const auto text = [](QListWidget* list) {
        const int row = SelectedRow(list);
        return row >= 0 ? list->item(row)->text().toStdString() : std::string();
    };
    out << "font face: " << text(faces_) << "\n";
    out << "font size: " << text(sizes_) << "\n";
    const QAbstractButton* checked = group_->checkedButton();
    out << "font layout: " << (checked ? checked->text().toStdString() : std::string()) << "\n";
    out << "font faces listed: " << faces_->count() << "\n";
    out << "preview font: " << preview_->font().family().toStdString() << " "
        << preview_->font().pixelSize() << "\n";
}

void FontChooserDialog::accept() {
    if (!ended_) EndFontDialog(logic_, true);
    ended_ = true;
    QDialog::accept();
}

void FontChooserDialog::reject() {
    if (!ended_) EndFontDialog(logic_, false);
    ended_ = true;
    QDialog::reject();
}

void FontChooserDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int rowHeight = okCancel_->sizeHint().height() + 8;
    const FontDialogGeometry g = LayOutFontDialog(width(), std::max(0, height() - rowHeight));
    Place(faces_, g.faceList);
    Place(sizes_, g.sizeList);
    Place(preview_, g.preview);
    const std::array<ControlBox, 3> boxes{g.starsButton, g.button224, g.button5D0};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // A desktop radio button needs more than the 10 pixels the handheld's took; it grows up
        // to the gap before the next one (17 pixels) and keeps its top and width.
        ControlBox box = boxes[i];
        box.height = std::clamp(buttons_[i]->sizeHint().height(), box.height, 17 - 1);
        Place(buttons_[i], box);
    }
    okCancel_->setGeometry(7, height() - rowHeight + 4, std::max(0, width() - 14), rowHeight - 8);
}

void FontChooserDialog::ListClicked() {
    logic_.faceSelection = SelectedRow(faces_);
    logic_.sizes.selection = SelectedRow(sizes_);
    ApplyFontChoice(logic_, FontChoiceMode::ListChanged);
    ShowLogic();
}

void FontChooserDialog::ShowLogic() {
    if (QAbstractButton* checked = group_->button(logic_.checkedButton)) {
        checked->setChecked(true);
    } else {
        // No button for the layout (97): none is checked.
        group_->setExclusive(false);
        for (QRadioButton* button : buttons_) button->setChecked(false);
        group_->setExclusive(true);
    }
    preview_->setPlainText(PreviewDisplayText(logic_.previewText));
    // Until the first click the preview keeps the dialog's own font.
    if (logic_.previewFont)
        preview_->setFont(QFontFromRequest(logic_.previewRequest, ScreenDpiY()));
}
