#pragma once
// The text a written PDF reads back as. The pages draw text glyph by glyph, and a glyph's own
// character in the font's table says little: a letter with its dagesh is one glyph, a point is
// drawn apart from its letter, and a reader sorting glyphs by place moves points off their
// letters. So the drawing notes, page by page, which of the page's text objects (one for each
// glyph run drawn) show which words, and after the writer has finished the file is rewritten with
// each word's text objects inside a marked-content span whose ActualText holds the word's
// characters: what a PDF reader then copies and extracts, in reading order (the order they are
// stored in is InDrawingOrder's).

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text objects [first, first + count) of a page, which show text.
struct ActualTextSpan {
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::u16string text;
};

struct PageTextObjects {
    std::int32_t count = 0;  // text objects drawn on the page, in or out of spans
    std::vector<ActualTextSpan> spans;
};

// Filled while pages are drawn: a new page, then the text objects drawn and the spans around them.
struct PdfTextLog {
    std::vector<PageTextObjects> pages;
    bool open = false;  // a span is begun and not yet ended

    void NewPage();
    void Begin(std::u16string_view text);
    void Drawn(std::int32_t textObjects = 1);
    void End();
};

// Wraps each page's spans in the PDF content stream of the page of the same number. A page whose
// count of text objects is not the log's is left as it is. Returns the number of pages changed,
// or -1 when the file could not be read as a PDF of this writer's kind or not written back (it is
// then left as it was).
int AddActualText(const QString& path, const PdfTextLog& log);

// The same on the PDF file's bytes, rewritten in place; for the tests.
int AddActualText(std::string& pdf, const PdfTextLog& log);

// Text in reading order as a marked span holds it: in the order its glyphs stand on the page.
std::u16string InDrawingOrder(std::u16string_view text);
