#pragma once
// The strip at the top of the main window: the menu bar, the six tool buttons and a close button.
// Every item and button reports its command number. The check and radio marks show what the
// application last set: a click never changes a mark by itself, the command's handler does.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QMenuBar;
class QToolButton;

class CommandStrip : public QWidget {
  public:
    CommandStrip(QWidget* parent, std::function<void(std::uint32_t)> onCommand,
                 std::function<void()> onClose);

    // The strip's height: k.
    int StripHeight() const;

    void SetChecked(std::uint32_t command, bool checked);
    bool IsChecked(std::uint32_t command) const;
    // Greys the command's items, or makes them choosable again.
    void SetEnabled(std::uint32_t command, bool enabled);
    bool IsEnabled(std::uint32_t command) const;
    // Puts the radio mark on command and takes it off every other radio item from first to last.
    void SetRadio(std::uint32_t first, std::uint32_t last, std::uint32_t command);

    // Every menu action that sends command (119 has two).
    std::vector<QAction*> ActionsFor(std::uint32_t command) const;
    QMenuBar* MenuBar() const { return menuBar_; }
    const std::vector<QToolButton*>& ToolButtons() const { return buttons_; }
    QToolButton* CloseButton() const { return closeButton_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Gives the tool buttons pictures in inks that stand out from the strip's background.
    void ShowPictures();
    void BuildMenus();
    void BuildButtons(class QHBoxLayout* layout);
    void Triggered(std::uint32_t command);
    void ShowMarks();

    std::function<void(std::uint32_t)> onCommand_;
    std::function<void()> onClose_;
    QMenuBar* menuBar_;
    QActionGroup* radioGroup_;
    QToolButton* closeButton_ = nullptr;
    std::vector<QToolButton*> buttons_;
    std::multimap<std::uint32_t, QAction*> actions_;
    std::map<std::uint32_t, bool> marks_;  // the marks as the application set them
};
