#pragma once
// The main window's two vertical scroll bars. They show only the range and position the
// application sets; what the user does to them goes to the events receiver as scroll requests,
// and the application answers by setting the position it scrolled to. A wheel turn over a bar or
// over the pane area beside it asks for single rows.

#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <array>

#include "core/wheel_notches.h"
#include "platform/main_window_events.h"

class MainWindowScrollBars : public QObject {
  public:
    MainWindowScrollBars(QWidget* window, MainWindowEvents& events);

    bool Create(ScrollBarId id, int x, int y);
    void SetInfo(ScrollBarId id, const ScrollBarInfo& info);
    void Move(ScrollBarId id, int x, int y, int width, int height);
    QScrollBar* Bar(ScrollBarId id) const;

    // The bar beside window row y: the lower bar from its top edge down, else the upper bar.
    ScrollBarId BarBeside(int y) const;
    // Accumulates a wheel turn (in eighths of a degree) and asks for a row per line scrolled.
    void Wheel(ScrollBarId id, int angleDelta);

    // s: the width of a vertical scroll bar in the window's style.
    static int Width(const QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Slot {
        QPointer<QScrollBar> bar;
        ScrollBarInfo shown;  // what the application set last
    };
    Slot* Find(ScrollBarId id);
    const Slot* Find(ScrollBarId id) const;
    void Action(ScrollBarId id, int action);
    void Released(ScrollBarId id);

    QWidget* window_;
    MainWindowEvents& events_;
    std::array<Slot, 2> slots_;  // upper, lower
    WheelNotches wheel_;
};
