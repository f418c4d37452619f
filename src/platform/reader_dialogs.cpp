#include "platform/reader_dialogs.h"

#include <QWindow>
#include <memory>

#include "app/open_address.h"
#include "platform/about_box.h"
#include "platform/font_chooser_dialog.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_colours.h"

void PlaceOverOwner(QWidget& dialog, const QWidget* owner, const AppState& app) {
    if (!owner) return;
    // As the index dialog does: over the main window's client area, from its top-left corner,
    // DialogWidth x DialogHeight but never larger than that area (the handheld's window stood at
    // the screen's corner, where its right edge was its width). The geometry is the client
    // area's.
    const auto place = [&dialog, owner, &app] {
        const int width =
            app.DialogWidth > 0 ? std::min(app.DialogWidth, owner->width()) : owner->width();
        const int height =
            app.DialogHeight > 0 ? std::min(app.DialogHeight, owner->height()) : owner->height();
        dialog.setGeometry(QRect(owner->mapToGlobal(QPoint(0, 0)), QSize(width, height)));
    };
    place();
    // A window just shown gets its place from the window manager only later (the first run's
    // chooser opens right after the main window shows): until then its position is the one asked
    // for, often the screen's corner. The dialog follows the window to where it is put.
    QWindow* window = owner->windowHandle();
    if (!window || window->isExposed()) return;
    QObject::connect(window, &QWindow::xChanged, &dialog, place);
    QObject::connect(window, &QWindow::yChanged, &dialog, place);
}

void RegisterFontAndAboutDialogs(QtWindowServices& services, AppState& app) {
    services.RegisterDialog(
        kDialogFont, [&app](QWidget* owner, std::int32_t, PaneSettings* settings) {
            if (!settings) return kDialogCancel;
            // The faces come from the main window's surface; without one, from a surface of
            // their own.
            std::unique_ptr<QtDrawSurface> own;
            DrawSurface* surface = app.Surface;
            if (!surface) surface = (own = std::make_unique<QtDrawSurface>(1, 1)).get();
            FontChooserDialog dialog(owner, settings, surface);
            UseReaderColours(dialog, app.Display.colours);
            PlaceOverOwner(dialog, owner, app);
            return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
        });
    services.RegisterDialog(kDialogAbout, [&services, &app](QWidget* owner, std::int32_t,
                                                            PaneSettings*) {
        AboutBox box(
            owner, [&services](const char16_t* address) { OpenAddressOrShowIt(services, address); },
            app.Display.colours);
        return box.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
    });
}
