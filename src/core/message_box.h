#pragma once
// The platform's message-box service. The book logic reports failures and asks its few questions
// only through fixed texts in message boxes; the Qt layer shows them, tests record them.

#include <cstdint>
#include <string>

enum class MessageIcon { None, Warning, Error };

// One of the program's windows as the logic names it: none, the main window, or a dialog while it
// is open (the platform layer hands out a dialog's handle and knows which window it stands for).
// A box owned by a window is modal to it; a box with no owner stands on its own, as the messages
// that come before the program ends or from deep inside it do.
struct WindowHandle {
    std::int32_t id = 0;

    static const WindowHandle None;
    static const WindowHandle MainWindow;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(WindowHandle, WindowHandle) = default;
};
inline constexpr WindowHandle WindowHandle::None{0};
inline constexpr WindowHandle WindowHandle::MainWindow{1};

// The owner of a message box is any window of the program.
using MessageOwner = WindowHandle;

// The buttons a box offers (MB_OK, MB_YESNOCANCEL).
enum class MessageButtons { Ok, YesNoCancel };

// The button that dismissed a box, with the handheld's values (IDOK, IDCANCEL, IDYES, IDNO).
// Closing a box without a button counts as Cancel; a box with only OK answers Ok.
enum class MessageAnswer : std::int32_t { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // Shows a modal message box with the given buttons and waits until it is dismissed.
    virtual MessageAnswer Show(const std::u16string& text, const std::u16string& caption,
                               MessageIcon icon, MessageOwner owner, MessageButtons buttons) = 0;
};

// Installs the service used from now on; nullptr restores the fallback, which writes to stderr
// and answers as a box closed without a button would.
void SetMessageBoxService(MessageBoxService* service);

MessageAnswer ShowMessageBox(const std::u16string& text, const std::u16string& caption = u"",
                             MessageIcon icon = MessageIcon::None,
                             MessageOwner owner = MessageOwner::None,
                             MessageButtons buttons = MessageButtons::Ok);
