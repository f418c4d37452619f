#pragma once
// The platform's message-box service. The book logic reports failures only through fixed texts in
// message boxes; the Qt layer shows them, tests record them.

#include <string>

enum class MessageIcon { None, Warning, Error };

// Whether a box belongs to the main window (modal to it) or stands on its own, as the messages
// that come before the program ends or from deep inside it do.
enum class MessageOwner { None, MainWindow };

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // Shows a modal message box with an OK button and waits until it is dismissed.
    virtual void Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                      MessageOwner owner) = 0;
};

// Installs the service used from now on; nullptr restores the fallback, which writes to stderr.
void SetMessageBoxService(MessageBoxService* service);

void ShowMessageBox(const std::u16string& text, const std::u16string& caption = u"",
                    MessageIcon icon = MessageIcon::None, MessageOwner owner = MessageOwner::None);
