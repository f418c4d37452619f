// What a screen reader finds in the reader's windows, read through Qt's accessibility interfaces
// on the offscreen platform: every control named.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include "platform/about_box.h"
#include "platform/command_strip.h"
#include "platform/font_chooser_dialog.h"
#include "platform/main_window.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/qt_draw_surface.h"
#include "platform/search_dialog.h"
#include "recording_message_box.h"
#include "recording_window_events.h"

namespace {

std::string AccessibleName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name).toStdString() : "<no interface>";
}

}  // namespace

TEST(AccessibleNames, EveryControlIsNamed) {
    RecordingWindowEvents events;
    MainWindow window(events, QSize(320, 240));
    CommandStrip* strip = window.CreateCommandStrip();
    window.ScrollBars().Create(ScrollBarId::Top, 300, 0);
    window.ScrollBars().Create(ScrollBarId::Bottom, 300, 120);

    RecordingMessageBox messages;
    AppState app;
    SearchDialog search(app, nullptr);

    PaneSettings block{};
    QtDrawSurface surface(1, 1);
    FontChooserDialog chooser(nullptr, &block, &surface);

    AboutBox about(nullptr, [](const char16_t*) {});

    const struct {
        QObject* control;
        const char* name;
    } expected[] = {
        {strip->ToolButtons().at(0), "Previous Article"},
        {strip->ToolButtons().at(1), "Choose Article"},
        {strip->ToolButtons().at(2), "Next Article"},
        {strip->ToolButtons().at(3), "Choose Font"},
        {strip->ToolButtons().at(4), "Search"},
        {strip->ToolButtons().at(5), "Search Again"},
        {strip->CloseButton(), "Close"},
        {window.ScrollBars().Bar(ScrollBarId::Top), "Main text position"},
        {window.ScrollBars().Bar(ScrollBarId::Bottom), "Commentary position"},
        {search.TextBox(), "Search"},
        {chooser.FaceList(), "Font face"},
        {chooser.SizeList(), "Font size"},
        {chooser.Preview(), "Preview"},
        {about.Logo(), "Logo"},
    };
    for (const auto& row : expected) {
        ASSERT_TRUE(row.control) << row.name;
        EXPECT_EQ(AccessibleName(row.control), row.name) << row.control->metaObject()->className();
    }
    // The tooltips stay as they were: the name is the tooltip's text, not a replacement of it.
    EXPECT_EQ(strip->ToolButtons().at(3)->toolTip(), QStringLiteral("Choose Font"));
}
