/*
 * Builds the Go to Verse dialog and checks its text on OK: the box's text goes as UTF-16 to
 * LookUpVerse against the verse table, and a found place goes to ShowVerse with the dialog's
 * window handle. Only a shown verse closes the dialog; otherwise the lookup's message, if any,
 * appears under the box and the text is selected. PlayStep and PrintState let a driver type into
 * the box and read back its text and message.
 */
#include "platform/verse_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

#include "app/dialog_steps.h"
#include "platform/reader_colours.h"
#include "search/go_to_verse.h"

namespace {

// QString holds UTF-16 units and size() counts units, so a surrogate pair stays two units here.
std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString FromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

VerseDialog::VerseDialog(AppState& app, QWidget* owner, const VerseTable& table)
    : QDialog(owner), app_(app), table_(table), scope_(*this) {
    setWindowTitle(QCoreApplication::translate("GoToVerse", "Go to Verse"));
    UseReaderColours(*this, app.Display.colours);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QCoreApplication::translate("GoToVerse", "&Chapter and verse:"), this);
    box_ = new QLineEdit(this);
    box_->setPlaceholderText(QStringLiteral("12:1 or \u05D9\u05D1:\u05D0"));
    box_->setAccessibleName(QCoreApplication::translate("GoToVerse", "Chapter and verse"));
    // The label's ampersand mnemonic then moves the focus to the box.
    label->setBuddy(box_);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(QCoreApplication::translate("GoToVerse", "Message"));
    // Hidden until an OK finds nothing; Message() reads the hidden state as no message.
    message_->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VerseDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VerseDialog::reject);
    layout->addWidget(label);
    layout->addWidget(box_);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    box_->setFocus();
}

VerseDialog::~VerseDialog() = default;

QString VerseDialog::Message() const {
    return message_->isHidden() ? QString() : message_->text();
}

void VerseDialog::accept() {
    const VerseLookup found = LookUpVerse(table_, ToU16(box_->text()));
    // ShowVerse can still fail for a found place; then the dialog stays open.
    if (found.place && ShowVerse(app_, Handle(), *found.place)) {
        QDialog::accept();
        return;
    }
    // Only a failed lookup sets the message, so when ShowVerse fails an earlier message stays as
    // it was.
    if (!found.place) {
        message_->setText(FromU16(found.message));
        message_->show();
        adjustSize();  // the message's lines below the box
    }
    box_->selectAll();
    box_->setFocus();
}

bool VerseDialog::PlayStep(const std::string& step) {
    const std::optional<DialogStep> parsed = ParseDialogStep(step);
    // A step that does not parse, or of any other kind, returns false, telling the driver it was
    // not played.
    if (!parsed) return false;
    switch (parsed->kind) {
        case DialogStepKind::Type:
            box_->insert(QString::fromStdString(parsed->text));
            return true;
        case DialogStepKind::SelectAll:
            box_->selectAll();
            return true;
        default:
            return false;
    }
}

void VerseDialog::PrintState(std::ostream& out) {
    out << "verse box: " << box_->text().toStdString() << "\n";
    out << "verse message: " << Message().toStdString() << "\n";
}

std::int32_t RunVerseDialog(AppState& app, QWidget* owner) {
    VerseDialog dialog(app, owner);
    // Accepted comes only through accept(), which closes only after the verse was shown; the close
    // button or Escape give Cancel.
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}
