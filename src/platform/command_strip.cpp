#include "platform/command_strip.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "platform/command_strip_items.h"
#include "platform/qt_event_codes.h"
#include "platform/tool_pictures.h"

namespace {

QToolButton* MakeButton(QWidget* parent, const QIcon& icon) {
    auto* button = new QToolButton(parent);  // owned by the strip
    button->setIcon(icon);
    button->setIconSize(QSize(kToolImageSize, kToolImageSize));
    button->setAutoRaise(true);
    // Keys belong to the main window: the page keys must reach it whatever was clicked last.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The desktop keys that send a command (the help key: the About item), first the one shown.
QList<QKeySequence> ShortcutsFor(std::uint32_t command) {
    QList<QKeySequence> keys;
    for (const DesktopKey& key : DesktopKeys()) {
        const bool sends = (key.action == DesktopAction::Command && key.code == command) ||
                           (key.action == DesktopAction::Help && command == kCmdAbout);
        if (sends) keys.append(KeySequenceFor(key));
    }
    return keys;
}

}  // namespace

CommandStrip::CommandStrip(QWidget* parent, std::function<void(std::uint32_t)> onCommand,
                           std::function<void()> onClose)
    : QWidget(parent), onCommand_(std::move(onCommand)), onClose_(std::move(onClose)) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    menuBar_ = new QMenuBar(this);
    // The menus stay in the strip, also under desktops that gather menus elsewhere.
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFocusPolicy(Qt::NoFocus);
    radioGroup_ = new QActionGroup(this);
    radioGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    BuildMenus();
    // Laid out right to left, a menu bar measures its items from its own width, which it has not
    // been given yet, and folds its menus away: it gets the width it takes left to right.
    if (menuBar_->isRightToLeft()) {
        menuBar_->setLayoutDirection(Qt::LeftToRight);
        const int width = menuBar_->sizeHint().width();
        menuBar_->setLayoutDirection(Qt::RightToLeft);
        menuBar_->setMinimumWidth(width);
    }
    layout->addWidget(menuBar_);
    BuildButtons(layout);
}

void CommandStrip::BuildMenus() {
    for (const MenuEntry& menuEntry : CommandStripMenus()) {
        QMenu* menu = menuBar_->addMenu(QCoreApplication::translate("Menu", menuEntry.title));
        for (const MenuItemEntry& item : menuEntry.items) {
            if (!item.text) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QCoreApplication::translate("Menu", item.text));
            const std::uint32_t command = item.command;
            if (IsCheckItem(command) || IsRadioItem(command)) {
                action->setCheckable(true);
                marks_[command] = false;
            }
            if (IsRadioItem(command)) radioGroup_->addAction(action);
            // The keys act through the main window's key handling; as menu shortcuts they are
            // shown, and act only while the menu itself has the keyboard.
            action->setShortcuts(ShortcutsFor(command));
            action->setShortcutContext(Qt::WidgetShortcut);
            connect(action, &QAction::triggered, this, [this, command] { Triggered(command); });
            actions_.emplace(command, action);
        }
    }
}

void CommandStrip::BuildButtons(QHBoxLayout* layout) {
    for (const ToolButtonEntry& entry : CommandStripButtons()) {
        QToolButton* button = MakeButton(this, QIcon());
        button->setToolTip(QCoreApplication::translate("ToolTip", entry.toolTip));
        // A picture alone tells a screen reader nothing: the button is named by its tooltip.
        button->setAccessibleName(button->toolTip());
        const std::uint32_t command = entry.command;
        connect(button, &QToolButton::clicked, this, [this, command] { onCommand_(command); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    ShowPictures();
    layout->addStretch(1);
    closeButton_ = MakeButton(this, style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton_->setAccessibleName(QCoreApplication::translate("ToolTip", "Close"));
    connect(closeButton_, &QToolButton::clicked, this, [this] { onClose_(); });
    layout->addWidget(closeButton_);
}

void CommandStrip::ShowPictures() {
    const ToolInks& inks = ToolInksOver(palette().color(backgroundRole()));
    const std::span<const ToolButtonEntry> entries = CommandStripButtons();
    for (std::size_t i = 0; i < buttons_.size() && i < entries.size(); ++i)
        buttons_[i]->setIcon(ToolIcon(entries[i].image, inks));
}

void CommandStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The night's colours come and go as a new palette.
    if (event->type() == QEvent::PaletteChange) ShowPictures();
}

int CommandStrip::StripHeight() const {
    return sizeHint().height();
}

void CommandStrip::Triggered(std::uint32_t command) {
    // Qt has already flipped a checkable item; put the application's marks back before the
    // handler reads them, so that toggling reads the mark as it was before the click.
    ShowMarks();
    onCommand_(command);
}

void CommandStrip::ShowMarks() {
    // Clear first: in the radio group a set mark takes the others off.
    for (bool wanted : {false, true})
        for (const auto& [command, checked] : marks_)
            if (checked == wanted)
                for (QAction* action : ActionsFor(command)) action->setChecked(checked);
}

void CommandStrip::SetChecked(std::uint32_t command, bool checked) {
    auto it = marks_.find(command);
    if (it == marks_.end()) return;
    it->second = checked;
    ShowMarks();
}

bool CommandStrip::IsChecked(std::uint32_t command) const {
    auto it = marks_.find(command);
    return it != marks_.end() && it->second;
}

void CommandStrip::SetEnabled(std::uint32_t command, bool enabled) {
    for (QAction* action : ActionsFor(command)) action->setEnabled(enabled);
}

bool CommandStrip::IsEnabled(std::uint32_t command) const {
    const std::vector<QAction*> actions = ActionsFor(command);
    return !actions.empty() && actions.front()->isEnabled();
}

void CommandStrip::SetRadio(std::uint32_t first, std::uint32_t last, std::uint32_t command) {
    for (auto& [item, checked] : marks_)
        if (IsRadioItem(item) && item >= first && item <= last) checked = item == command;
    ShowMarks();
}

std::vector<QAction*> CommandStrip::ActionsFor(std::uint32_t command) const {
    std::vector<QAction*> found;
    auto [begin, end] = actions_.equal_range(command);
    for (auto it = begin; it != end; ++it) found.push_back(it->second);
    return found;
}
