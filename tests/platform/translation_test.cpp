// The Hebrew interface: the translation holds every text of the sources, finished and nothing
// more, and the compiled copy in the program says the same; a Hebrew locale turns the texts, Qt's
// own buttons and the layout direction Hebrew, and any other locale leaves all of it English.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <utility>

#include "core/ui_text.h"
#include "platform/about_box.h"
#include "platform/command_strip.h"
#include "platform/font_chooser_dialog.h"
#include "platform/interface_language.h"
#include "platform/qt_draw_surface.h"

namespace {

using Key = std::pair<QString, QString>;  // context, English text

struct Message {
    QString translation;
    QString type;  // "unfinished", "obsolete", "vanished", or empty when finished
};

std::map<Key, Message> ReadTs(const QString& path) {
    std::map<Key, Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            Message& message = messages[{context, source}];
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            message.translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

std::string Name(const Key& key) {
    return (key.first + QStringLiteral(" / ") + key.second).toStdString();
}

// The %1 to %9 a text fills in, in order of number.
QStringList Placeholders(const QString& text) {
    QStringList found;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("%[1-9]")).globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// Whether a menu text has a keyboard letter: a & before anything but another &.
bool HasMnemonic(const QString& text) {
    return QRegularExpression(QStringLiteral("&[^&]")).match(text).hasMatch();
}

TEST(TranslationTest, TheHebrewFileTranslatesEveryTextOfTheSourcesAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh_he.ts"));
    QStringList arguments = QString::fromUtf8(LUPDATE_OPTIONS).split(u'|');
    arguments << QStringLiteral(TRANSLATED_SOURCES) << QStringLiteral("-ts") << fresh;
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE_PATH), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const std::map<Key, Message> inSources = ReadTs(fresh);
    const std::map<Key, Message> committed = ReadTs(QStringLiteral(HEBREW_TS));
    ASSERT_GT(inSources.size(), 50u);
    for (const auto& [key, message] : inSources)
        EXPECT_TRUE(committed.count(key)) << "not in the translation: " << Name(key);
    for (const auto& [key, message] : committed)
        EXPECT_TRUE(inSources.count(key)) << "no longer in the sources: " << Name(key);

    for (const auto& [key, message] : committed) {
        EXPECT_TRUE(message.type.isEmpty()) << message.type.toStdString() << ": " << Name(key);
        EXPECT_FALSE(message.translation.isEmpty()) << "untranslated: " << Name(key);
        EXPECT_NE(message.translation, key.second) << "left in English: " << Name(key);
        EXPECT_EQ(Placeholders(message.translation), Placeholders(key.second)) << Name(key);
        EXPECT_EQ(HasMnemonic(message.translation), HasMnemonic(key.second)) << Name(key);
    }

    // The program carries the file as it is now.
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(OwnTranslationsFolder() + QStringLiteral("/pelmora_he.qm")));
    EXPECT_EQ(compiled.language(), QStringLiteral("he"));
    for (const auto& [key, message] : committed)
        EXPECT_EQ(
            compiled.translate(key.first.toUtf8().constData(), key.second.toUtf8().constData()),
            message.translation)
            << Name(key);
}

TEST(TranslationTest, OnlyAHebrewLocaleTurnsTheInterfaceHebrewAndRightToLeft) {
    const struct {
        const char* locale;
        bool hebrew;
    } cases[] = {
        {"he_IL", true},
        {"he", true},
        {"en_US", false},
        {"C", false},
        // Qt has its own translation for these, the reader none: they stay English throughout,
        // Arabic left to right too.
        {"de_DE", false},
        {"ar_EG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        {
            const InterfaceLanguage language{QLocale(QString::fromLatin1(c.locale))};
            EXPECT_EQ(language.Language(), c.hebrew ? QStringLiteral("he") : QString());
            EXPECT_EQ(QGuiApplication::layoutDirection(),
                      c.hebrew ? Qt::RightToLeft : Qt::LeftToRight);
            EXPECT_EQ(QCoreApplication::translate("Menu", "&File"),
                      c.hebrew ? QStringLiteral("&קובץ") : QStringLiteral("&File"));
            // The portable core's texts and Qt's own buttons follow.
            EXPECT_EQ(UiText("Messages", "Error"), c.hebrew ? u"שגיאה" : u"Error");
            EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                      c.hebrew ? QStringLiteral("ביטול") : QStringLiteral("Cancel"));
        }
        // Gone again: English, left to right.
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(QCoreApplication::translate("Menu", "&File"), QStringLiteral("&File"));
        EXPECT_EQ(UiText("Messages", "Error"), u"Error");
    }
}

TEST(TranslationTest, TheHebrewMenuBarShowsEveryMenuRightToLeft) {
    const InterfaceLanguage language{QLocale(QStringLiteral("he_IL"))};
    QWidget parent;
    parent.resize(480, 100);
    CommandStrip strip(
        &parent, [](std::uint32_t) {}, [] {});
    strip.setGeometry(0, 0, 480, strip.StripHeight());
    parent.show();
    QCoreApplication::processEvents();

    QMenuBar* bar = strip.MenuBar();
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&קובץ"));
    // None folded away behind the bar's overflow button.
    const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    // File at the right, the others leftwards in order, all within the bar.
    int right = bar->width() + 1;
    for (QAction* menu : menus) {
        const QRect at = bar->actionGeometry(menu);
        EXPECT_FALSE(at.isEmpty()) << menu->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(at)) << menu->text().toStdString();
        EXPECT_LT(at.right(), right) << menu->text().toStdString();
        right = at.left();
    }
}

// Where the font chooser's lists and the About box's logo and version stand in one language.
struct DialogPlaces {
    QRect faces, sizes, logo, version;
    int chooserWidth = 0;
    int aboutWidth = 0;
};

DialogPlaces PlacesIn(const char* locale) {
    const InterfaceLanguage language{QLocale(QString::fromLatin1(locale))};
    DialogPlaces places;
    PaneSettings block{};
    block.FontAsciiBase = 1488;
    QtDrawSurface surface(1, 1);
    FontChooserDialog chooser(nullptr, &block, &surface);
    chooser.resize(480, 640);
    chooser.show();
    places.faces = chooser.FaceList()->geometry();
    places.sizes = chooser.SizeList()->geometry();
    places.chooserWidth = chooser.width();
    chooser.reject();
    AboutBox about(nullptr, [](const char16_t*) {});
    places.logo = about.Logo()->geometry();
    places.version = about.Version()->geometry();
    places.aboutWidth = about.width();
    return places;
}

QRect Mirrored(const QRect& r, int width) {
    return QRect(width - r.x() - r.width(), r.y(), r.width(), r.height());
}

TEST(TranslationTest, DialogsMadeOfControlsStandMirroredInHebrew) {
    const DialogPlaces english = PlacesIn("en_US");
    const DialogPlaces hebrew = PlacesIn("he_IL");
    // English as always: faces at the left, the logo right of the version.
    EXPECT_LT(english.faces.x(), english.sizes.x());
    EXPECT_GT(english.logo.x(), english.version.x());
    // Hebrew: the same boxes, each at its mirror place.
    ASSERT_EQ(hebrew.chooserWidth, english.chooserWidth);
    EXPECT_EQ(hebrew.faces, Mirrored(english.faces, english.chooserWidth));
    EXPECT_EQ(hebrew.sizes, Mirrored(english.sizes, english.chooserWidth));
    // The box may be wider for a longer version line: the logo keeps its margin from the edge.
    EXPECT_EQ(hebrew.logo, Mirrored(english.logo, hebrew.aboutWidth));
    EXPECT_EQ(hebrew.version.y(), english.version.y());
    EXPECT_GT(hebrew.version.x(), hebrew.logo.x());
}

}  // namespace
