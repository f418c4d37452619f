#pragma once
// The interface in the user's language: the reader's own translation of its texts, Qt's own for
// its dialogs and buttons, and the writing direction the language reads in. Only a language the
// reader has its own translation for is taken up; with any other the interface stays in English,
// Qt's texts too, laid out left to right. The book's panes, the index list and the search keyboard
// are drawn by the reader itself and keep their own layout whatever the direction.

#include <QLocale>
#include <QString>
#include <QTranslator>

class InterfaceLanguage {
  public:
    // The first of the user's interface languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) the
    // reader has a translation for. Needs the application object.
    InterfaceLanguage();
    explicit InterfaceLanguage(const QLocale& locale);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    // The language taken up, such as "he", or empty for English.
    QString Language() const { return language_; }

  private:
    QTranslator own_;
    QTranslator qt_;
    QString language_;
};

// Where the reader's own translations are found ("pelmora_he.qm" and so on).
QString OwnTranslationsFolder();
