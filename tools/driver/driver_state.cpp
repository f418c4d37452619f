/*
 * Gathers the reader's state from one session and prints it as "name: value" lines. The order is
 * the AppState fields, then the main window's two scroll bars and the command strip's marks, the
 * window's size and place, the bookmarks, any clipboard text, and the front modal dialog. A
 * missing window, strip, scroll bar or pane does not stop the output. It turns into "none", "off"
 * or "greyed", or the window and dialog-position lines are left out.
 */
#include "driver_state.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <cstdio>
#include <utility>

#include "app/event_codes.h"
#include "platform/command_strip.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/modal_dialogs.h"
#include "platform/reader_session.h"

namespace {

// Matches by pointer identity against the two panes the app owns, so a pane pointer owned by
// neither prints "unknown" rather than failing.
const char* PaneName(const AppState& app, const TextPane* pane) {
    if (!pane) return "none";
    if (pane == app.TopPane.get()) return "top";
    if (pane == app.BottomPane.get()) return "bottom";
    return "unknown";
}

// An empty handle prints "none", so a run with only one pane open still yields a line for each
// pane.
void PrintRow(std::ostream& out, const char* name, const PaneHandle& pane) {
    out << name << ": ";
    if (pane)
        out << pane->topRow << "\n";
    else
        out << "none\n";
}

// Position is the widget's x and y within its parent, in logical pixels, not screen coordinates.
void PrintBar(std::ostream& out, const char* name, const QScrollBar* bar) {
    out << name << ": ";
    if (bar)
        out << "range " << bar->minimum() << ".." << bar->maximum() << ", position " << bar->value()
            << ", at " << bar->x() << "," << bar->y() << " size " << bar->width() << "x"
            << bar->height() << "\n";
    else
        out << "none\n";
}

// With no strip every command reads "off", the same as an unchecked item.
const char* Mark(const CommandStrip* strip, std::uint32_t command) {
    return strip && strip->IsChecked(command) ? "on" : "off";
}

// With no strip every command reads "greyed", the same as a disabled item.
const char* Enabled(const CommandStrip* strip, std::uint32_t command) {
    return strip && strip->IsEnabled(command) ? "enabled" : "greyed";
}

}  // namespace

void PrintReaderState(ReaderSession& session, std::ostream& out) {
    const AppState& app = session.App();
    char flags[16];
    // Always eight upper-case hex digits, e.g. Flags 64 prints "0x00000040"; the 11 characters
    // with the terminator fit the 16-byte buffer.
    std::snprintf(flags, sizeof flags, "0x%08X", static_cast<unsigned>(app.Flags));
    out << "Lesson: " << app.Lesson << "\n";
    PrintRow(out, "TopPane.topRow", app.TopPane);
    PrintRow(out, "BottomPane.topRow", app.BottomPane);
    out << "ActivePane: " << PaneName(app, app.ActivePane) << "\n";
    out << "Flags: " << flags << "\n";
    out << "BottomSection: " << app.BottomSection << "\n";
    // Where Back and Forward stand: the places behind the one shown and the places ahead.
    out << "History: " << app.History.back.size() << " back, " << app.History.forward.size()
        << " forward\n";
    // The size in use and the size picked in the font chooser can differ, so both are shown.
    out << "FontSize: " << app.PaneSettings.fontSize << ", chosen " << app.ChosenFontSize << "\n";

    MainWindow* window = session.Services().Window();
    // With no window, bars stays null and both scroll-bar lines print "none".
    MainWindowScrollBars* bars = window ? &window->ScrollBars() : nullptr;
    PrintBar(out, "TopScrollBar", bars ? bars->Bar(ScrollBarId::Top) : nullptr);
    PrintBar(out, "BottomScrollBar", bars ? bars->Bar(ScrollBarId::Bottom) : nullptr);

    const CommandStrip* strip = window ? window->Strip() : nullptr;
    out << "Reverse mark: " << Mark(strip, kCmdReverse) << "\n";
    out << "Points mark: " << Mark(strip, kCmdPoints) << "\n";
    out << "Night mark: " << Mark(strip, kCmdNight) << "\n";
    out << "Bookmark mark: " << Mark(strip, kCmdBookmark) << "\n";
    out << "Back item: " << Enabled(strip, kCmdBack) << "\n";
    out << "Forward item: " << Enabled(strip, kCmdForward) << "\n";
    // Lists the numeric code of every checked lower-area command, each after a space; with none
    // checked (or no strip) the line is the bare label.
    out << "Bottom mark:";
    for (std::uint32_t command : {kCmdBottomQuarter, kCmdBottomThird, kCmdBottomHalf,
                                  kCmdBottomTwoThirds, kCmdBottomThreeQuarters, kCmdBottomNone})
        if (strip && strip->IsChecked(command)) out << " " << command;
    out << "\n";
    // Without a window these two lines are left out entirely rather than printed as "none".
    if (window) {
        out << "Window: " << window->width() << "x" << window->height() << "\n";
        out << "Window at: " << window->pos().x() << "," << window->pos().y() << "\n";
    }

    out << "Bookmarks:";
    // A null list or a count of zero leaves the bare "Bookmarks:" label.
    for (std::uint16_t i = 0; app.BookmarkList && i < app.BookmarkCount; ++i)
        out << " " << app.BookmarkList[i];
    out << "\n";

    // The clipboard's text and the primary selection's, when there is any, with their line breaks
    // written as \n.
    for (const auto& [mode, name] : {std::pair{QClipboard::Clipboard, "Clipboard"},
                                     std::pair{QClipboard::Selection, "Primary selection"}}) {
        const QString clipboard = QApplication::clipboard()->text(mode);
        if (clipboard.isEmpty()) continue;
        std::string text = clipboard.toStdString();
        // The search resumes at the inserted backslash, which is not a newline, so each break is
        // replaced once: "a\nb" comes out as the four characters a, \, n, b.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, "\\n");
        out << name << ": " << text << "\n";
    }

    // The dialog in front, if one is open, with what it tells of itself.
    if (ModalDialog* dialog = TopModalDialog()) {
        const QDialog& widget = dialog->Dialog();
        out << "Dialog: " << widget.windowTitle().toStdString() << "\n";
        out << "Dialog size: " << widget.width() << "x" << widget.height() << "\n";
        if (window) {
            // The dialog's offset from the main window's client corner, both taken in global
            // coordinates: a dialog at 300,200 over a window at 100,50 prints "Dialog at:
            // 200,150".
            const QPoint at = widget.mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
            out << "Dialog at: " << at.x() << "," << at.y() << "\n";
        }
        // The dialog appends its own lines after the common ones.
        dialog->PrintState(out);
    }
}
