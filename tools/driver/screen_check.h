#pragma once
// The driver's eyes on a real display: the picture the display server shows of the reader's main
// window (with any dialog over it), and its comparison with the window's own image. The offscreen
// platform only ever shows the window's image, so a window that fails to copy its image to the
// screen is seen only here.

#include <QImage>
#include <QPoint>
#include <optional>
#include <string>

class ReaderSession;

// The main window's client area as the display server has it, at the screen's device pixels.
QImage GrabReaderScreen(ReaderSession& session);

// Where the screen and the window's own image part.
struct ScreenDifference {
    long long pixels = 0;  // device pixels that differ (all of them when the sizes differ)
    QPoint first;          // the first one, row by row
    QImage screen;         // what the server showed
    QImage own;            // what the windows drew
};

// Waits for the window system to show what the windows have drawn, then compares the screen with
// the windows' own image, again and again until they agree or timeoutMs has passed. Empty when
// they agree.
std::optional<ScreenDifference> CompareScreenWithWindows(ReaderSession& session, int timeoutMs);

// A line saying where the two differ.
std::string DescribeDifference(const ScreenDifference& difference);
