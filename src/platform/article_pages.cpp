#include "platform/article_pages.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/unpointed.h"
#include "platform/page_draw_surface.h"
#include "platform/pdf_actual_text.h"
#include "platform/qt_draw_surface.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/pane_text.h"

namespace {

// Surface units to the inch: four to a screen pixel, so that the layout's whole-unit widths and
// positions stay finer than the screen's.
constexpr std::int32_t kUnitsPerPixel = 4;
constexpr std::int32_t kUnitsPerInch = kScreenPixelsPerInch * kUnitsPerPixel;

// The size the screen shows for a font size of 0: the platform's 10 points.
constexpr std::int32_t kDefaultPixelSize = kScreenPixelsPerInch * 10 / 72;

// Part of a pane placed on a page: its rows from topRow, from y down, in a band height high.
struct Slice {
    TextPane* pane;
    std::uint16_t topRow;
    std::int32_t y;
    std::int32_t height;
};

PaneHandle LaidOutPane(PageDrawSurface& surface, DisplayContext& display,
                       const PaneSettings& settings, const std::uint8_t* text, std::size_t length,
                       std::int32_t width) {
    if (!text || length == 0) return nullptr;
    const Rect rect{0, 0, width, 1};
    PaneHandle pane = CreatePane(&surface, &display, &rect, settings, kLineTableStep);
    Owned<std::uint8_t> copy = TryAllocateArray<std::uint8_t>(length);
    if (!pane || !copy) return nullptr;
    std::memcpy(copy.get(), text, length);
    if (LayoutPane(pane.get(), std::move(copy), length) != kLayoutOk || pane->lineCount == 0)
        return nullptr;
    return pane;
}

// Places the pane's lines a whole line at a time, from y on the page at hand down to the page's
// bottom and then on new pages, as PaintPane draws them: a line goes where its row fits, and a
// paragraph's gap row after it takes room but may be cut off at the bottom.
void PlaceLines(TextPane* pane, std::int32_t pageHeight, std::vector<std::vector<Slice>>& pages,
                std::int32_t& y) {
    std::uint16_t index = 0;
    std::uint16_t row = 0;
    while (index < pane->lineCount && pane->lines[index].style != 0) {
        std::int32_t room = pageHeight - y;
        const std::uint16_t firstRow = row;
        const std::int32_t top = y;
        while (index < pane->lineCount && pane->lines[index].style != 0 &&
               pane->lines[index].height <= room) {
            const LineEntry& line = pane->lines[index];
            room -= line.height * RowsOf(line);
            row = std::uint16_t(row + RowsOf(line));
            ++index;
        }
        if (row != firstRow) {
            pages.back().push_back(Slice{pane, firstRow, top, pageHeight - top});
            y = pageHeight - std::max(room, 0);
        }
        if (index < pane->lineCount && pane->lines[index].style != 0) {
            // A line taller than a whole page can never be placed: the rest is left out.
            if (row == firstRow && top == 0) return;
            pages.emplace_back();
            y = 0;
        }
    }
}

// Draws the text on one line in the band, aligned as given and centred upright, as the glyph runs
// of Qt's layout of it: the log counts each run, and with kept set they are one span of its text.
void DrawLabel(QPainter& painter, PdfTextLog* log, const QFont& font, const QString& text,
               const QRectF& band, Qt::Alignment alignment, bool kept) {
    QTextLayout layout(text, font);
    QTextOption option(alignment);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(band.width());
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QPointF origin(band.left(), band.top() + (band.height() - line.height()) / 2);
    if (log && kept) log->Begin(text.toStdU16String());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        painter.drawGlyphRun(origin, run);
        if (log) log->Drawn();
    }
    if (log && kept) log->End();
}

void DrawHeader(QPainter& painter, PdfTextLog* log, const QFont& font, const QString& title,
                int page, int pages, std::int32_t width, std::int32_t height) {
    painter.setPen(Qt::black);
    const QRectF band(0, 0, width, height - kUnitsPerPixel * 4);
    // The title's points come back only through its kept text; the page number's digits read
    // back as they are.
    DrawLabel(painter, log, font, title, band, Qt::AlignRight | Qt::AlignVCenter, true);
    DrawLabel(painter, log, font, QStringLiteral("%1 / %2").arg(page).arg(pages), band,
              Qt::AlignLeft | Qt::AlignVCenter, false);
    painter.fillRect(QRectF(0, height - kUnitsPerPixel * 3, width, kUnitsPerPixel / 2.0),
                     Qt::black);
}

}  // namespace

int PrintArticlePages(QPagedPaintDevice& device, const ArticleText& article, PdfTextLog* log) {
    // The painter begins on the device only once the text is laid out, which needs no device: a
    // text that cannot be laid out leaves no empty file or print job behind.
    QPainter painter;
    const qreal scale = qreal(device.logicalDpiY()) / kUnitsPerInch;
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiY());
    const std::int32_t width = std::int32_t(paint.width() / scale);
    const std::int32_t height = std::int32_t(paint.height() / scale);

    PaneSettings settings = article.settings;
    const std::int32_t pixels = settings.fontSize != 0 ? settings.fontSize : kDefaultPixelSize;
    settings.fontSize = pixels * kUnitsPerPixel;
    PageDrawSurface surface(painter, kUnitsPerInch, log);
    DisplayContext display;
    display.options = article.options;
    display.colours = kDayPalette;  // paper is white, whatever the screen shows

    PaneHandle main =
        LaidOutPane(surface, display, settings, article.main, article.mainLength, width);
    if (!main) return 0;
    PaneHandle commentary = LaidOutPane(surface, display, settings, article.commentary,
                                        article.commentaryLength, width);

    // The header in the reader's face, three quarters of the text's size.
    FontRequest headerRequest{};
    std::copy(std::begin(settings.faceName), std::end(settings.faceName), headerRequest.faceName);
    headerRequest.height = settings.fontSize * 3 / 4;
    headerRequest.weight = kFontWeightNormal;
    const QFont headerFont = QFontFromRequest(headerRequest, kUnitsPerInch);
    const std::int32_t headerHeight = QFontMetrics(headerFont).height() * 2;
    const std::int32_t bodyHeight = height - headerHeight;

    if (!painter.begin(&device)) return 0;
    std::vector<std::vector<Slice>> pages(1);
    std::int32_t y = 0;
    PlaceLines(main.get(), bodyHeight, pages, y);
    main->punctuation = Punctuation::Scripture;
    if (commentary) {
        // The commentary follows after an empty row of the text's size, on a page of its own when
        // not even that fits.
        y += pixels * kUnitsPerPixel;
        if (y >= bodyHeight) {
            pages.emplace_back();
            y = 0;
        }
        PlaceLines(commentary.get(), bodyHeight, pages, y);
    }
    while (pages.size() > 1 && pages.back().empty()) pages.pop_back();

    // The title as the text shows it: bare when the points are hidden.
    const std::u16string shownTitle = PaneTitle(*main);
    const QString title = QString::fromStdU16String(
        article.options.pointsHidden ? WithoutPoints(shownTitle) : shownTitle);
    const int count = int(pages.size());
    for (int page = 0; page < count; ++page) {
        if (page > 0 && !device.newPage()) return 0;
        painter.resetTransform();
        painter.scale(scale, scale);
        if (log) log->NewPage();
        DrawHeader(painter, log, headerFont, title, page + 1, count, width, headerHeight);
        for (const Slice& slice : pages[std::size_t(page)]) {
            slice.pane->topRow = slice.topRow;
            slice.pane->top = headerHeight + slice.y;
            slice.pane->height = slice.height;
            PaintPane(slice.pane, false);
        }
    }
    // The panes' fonts are deleted through the surface, which goes after them.
    main.reset();
    commentary.reset();
    return painter.end() ? count : 0;
}

int WriteArticlePdf(const QString& path, const ArticleText& article) {
    PdfTextLog log;
    int pages = 0;
    {
        // The writer closes the file when it goes.
        QPdfWriter writer(path);
        writer.setCreator(QStringLiteral("pelmora"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        pages = PrintArticlePages(writer, article, &log);
    }
    // A file whose text cannot be marked still shows every page: it is kept as written.
    if (pages > 0) AddActualText(path, log);
    return pages;
}
