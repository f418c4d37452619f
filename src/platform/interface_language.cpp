#include "platform/interface_language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <optional>
#include <string>

#include "core/ui_text.h"

QString OwnTranslationsFolder() {
    return QStringLiteral(":/pelmora/translations");
}

InterfaceLanguage::InterfaceLanguage() : InterfaceLanguage(QLocale::system()) {}

InterfaceLanguage::InterfaceLanguage(const QLocale& locale) {
    // Tries each of the locale's interface languages in turn, then English, which has no file.
    if (!own_.load(locale, QStringLiteral("pelmora"), QStringLiteral("_"), OwnTranslationsFolder()))
        return;
    const QLocale language(own_.language());
    language_ = own_.language();
    QCoreApplication::installTranslator(&own_);
    // Qt's own buttons and dialogs; without its file they stay in English.
    if (qt_.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    QGuiApplication::setLayoutDirection(language.textDirection());
    // The portable core's texts are looked up in the same translation.
    SetUiTextLookup([](const char* context, const char* english) -> std::optional<std::u16string> {
        const QString text = QCoreApplication::translate(context, english);
        return text.toStdU16String();
    });
}

InterfaceLanguage::~InterfaceLanguage() {
    if (language_.isEmpty()) return;
    SetUiTextLookup({});
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&own_);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}
