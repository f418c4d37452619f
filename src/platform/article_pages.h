#pragma once
// An article on paper: its main text, then its commentary, laid out by the panes' own layout for
// the width of a page in the reader's face, size and character layout, and placed a whole line at
// a time on pages under a header with the article's title and the page's number. The pages go to
// any paged device: a PDF file or a printer.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/pane_settings.h"
#include "textpane/display_text.h"

class QPagedPaintDevice;
struct PdfTextLog;

struct ArticleText {
    const std::uint8_t* main = nullptr;  // the main text's chunk as the upper pane holds it
    std::size_t mainLength = 0;
    const std::uint8_t* commentary = nullptr;  // the commentary's chunk; none: no commentary
    std::size_t commentaryLength = 0;
    PaneSettings settings{};  // the face, the size in screen pixels, the character layout
    DisplayOptions options{1488, false};
};

// Screen pixels to the inch that a font size in the settings is measured in: the text on paper is
// as large as on a screen of that density.
inline constexpr std::int32_t kScreenPixelsPerInch = 96;

// Draws the article's pages on the device, which must not have a painter yet. Returns the number
// of pages, 0 when the text could not be laid out or the device not painted. With a log, the
// words drawn and the glyph runs that show them are noted page by page (see pdf_actual_text.h).
int PrintArticlePages(QPagedPaintDevice& device, const ArticleText& article,
                      PdfTextLog* log = nullptr);

// Writes the article's pages to a PDF file at path, A4 with 15 mm margins, each word's glyphs
// marked with the word's text in reading order. Returns the number of pages, 0 when nothing could
// be written.
int WriteArticlePdf(const QString& path, const ArticleText& article);
