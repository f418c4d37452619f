/*
 * Connects the application to the article pages. ShownArticle gathers the panes' text and
 * settings, ExportShownArticle writes them to a PDF, and PrintArticle sends them to a printer,
 * marking the text afterwards when the printer writes a named PDF file. InstallPrintHooks puts the
 * export and print commands into the app's hooks; each asks for a file or a printer and reports
 * failure in a message box.
 */
#include "platform/article_print.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "app/app_state.h"
#include "core/message_box.h"
#include "platform/pdf_actual_text.h"

ArticleText ShownArticle(const AppState& app) {
    ArticleText article;
    // Without a top pane the app's settings stand and main stays null, so printing yields 0 pages.
    article.settings = app.PaneSettings;
    article.options = app.Display.options;
    if (const TextPane* top = app.TopPane.get()) {
        article.main = top->text.get();
        article.mainLength = top->textLength;
        article.settings = top->settings;  // with the zoom in force
    }
    if (const TextPane* bottom = app.BottomPane.get()) {
        article.commentary = bottom->text.get();
        article.commentaryLength = bottom->textLength;
    }
    return article;
}

bool ExportShownArticle(const AppState& app, const QString& path) {
    return WriteArticlePdf(path, ShownArticle(app)) > 0;
}

int PrintArticle(QPrinter& printer, const ArticleText& article) {
    const QString file = printer.outputFileName();
    // Real printers and PDF output without a file name get no log: only a named file can be marked
    // afterwards.
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty())
        return PrintArticlePages(printer, article);
    PdfTextLog log;
    const int pages = PrintArticlePages(printer, article, &log);
    // The printer has finished the file when its painter ended; a file that cannot be marked
    // keeps every page as printed.
    if (pages > 0) AddActualText(file, log);
    return pages;
}

namespace {

void ExportPdf(AppState& app, QWidget* owner) {
    const QString path = QFileDialog::getSaveFileName(
        owner, QCoreApplication::translate("Print", "Export PDF"), QString(),
        QCoreApplication::translate("Print", "PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    QString file = path;
    // A name typed without a suffix gets .pdf: "notes" becomes "notes.pdf", while "a.txt" stays as
    // it is.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
    if (ExportShownArticle(app, file)) return;
    ShowMessageBox(QCoreApplication::translate("Print", "The PDF file could not be written: %1")
                       .arg(file)
                       .toStdU16String(),
                   u"", MessageIcon::Error, MessageOwner::MainWindow);
}

void Print(AppState& app, QWidget* owner) {
    // HighResolution gives the printer's full resolution, which PrintArticlePages scales its units
    // to.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QCoreApplication::translate("Print", "Print"));
    if (dialog.exec() != QDialog::Accepted) return;
    if (PrintArticle(printer, ShownArticle(app)) > 0) return;
    ShowMessageBox(
        QCoreApplication::translate("Print", "The article could not be printed.").toStdU16String(),
        u"", MessageIcon::Error, MessageOwner::MainWindow);
}

}  // namespace

void InstallPrintHooks(AppState& app, std::function<QWidget*()> owner) {
    // owner is called each time a command runs, so the dialogs get whatever window is current at
    // that moment.
    app.Hooks.exportPdf = [owner](AppState& state) { ExportPdf(state, owner()); };
    app.Hooks.printArticle = [owner](AppState& state) { Print(state, owner()); };
}
