#pragma once
// What the running copy does when another copy is started: with its main window in front it opens
// the index, once the event loop next runs and only if the window is still in front; with one of
// its dialogs in front it does nothing; otherwise it brings the main window to the front.

#include <QWidget>
#include <functional>

enum class SecondStartAnswer { OpenedIndex, LeftDialog, Raised };

SecondStartAnswer AnswerSecondStart(QWidget* mainWindow, const std::function<void()>& openIndex);
