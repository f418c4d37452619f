#pragma once
// The File menu's Export PDF and Print for the article on screen: the article as the panes hold it,
// a file chosen in a save dialog or a printer chosen in the print dialog, and a message box when
// the pages cannot be made.

#include <QString>
#include <functional>

#include "platform/article_pages.h"

struct AppState;
class QPrinter;
class QWidget;

// The article the panes show: their texts, the upper pane's font and the display options in force.
ArticleText ShownArticle(const AppState& app);

// Writes the shown article to a PDF file at path; false (and nothing said) when it cannot be.
bool ExportShownArticle(const AppState& app, const QString& path);

// Prints the article on the printer as PrintArticlePages does. Printed to a PDF file (the print
// dialog's file printer), the file's words are marked with their text as an exported PDF's are.
int PrintArticle(QPrinter& printer, const ArticleText& article);

// Sets the exportPdf and printArticle hooks: their dialogs belong to the window owner gives.
void InstallPrintHooks(AppState& app, std::function<QWidget*()> owner);
