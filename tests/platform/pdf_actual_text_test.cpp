// The written PDF's words marked with their text: on the real Genesis 12 pages, whose look must
// not change, and on files and logs that do not fit, which must be left as they are.
#include "platform/pdf_actual_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "book_source_records.h"
#include "content/chunk.h"
#include "platform/article_pages.h"
#include "platform/article_print.h"

namespace {

bool HavePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

std::string Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

std::string PageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"),
                                             number, pdf, QStringLiteral("-")});
}

QImage PagePicture(const QString& pdf, int page, const QString& stem) {
    const QString number = QString::number(page);
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), number,
         QStringLiteral("-l"), number, QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
         stem});
    return QImage(stem + QStringLiteral(".png"));
}

bool WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The first verse of Genesis 12 as the book's source has it, as copying gives it back: in NFC,
// with the qamats qatan and the holam haser for vav as the plain qamats and holam.
std::string FirstVerse() {
    const std::vector<std::string> source =
        SourceRecords(std::string(BOOK_SOURCE_DIR) + "/main-12.txt", 23);
    if (source.size() < 3) return {};
    QString text = QString::fromStdString(source[2]);
    text.replace(QChar(0x05C7), QChar(0x05B8)).replace(QChar(0x05BA), QChar(0x05B9));
    text = text.normalized(QString::NormalizationForm_C);
    return text.left(text.indexOf(QChar(0x05C3)) + 1).toStdString();
}

// Genesis 12 and its commentary as the reader exports them with the points shown, written by
// Qt's PDF writer alone, with the log of its words.
class Genesis12Pdf : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        int result = 0;
        std::size_t mainLength = 0;
        std::size_t commentaryLength = 0;
        main_ = LoadChunk(23, &result, &mainLength);
        commentary_ = LoadChunk(24, &result, &commentaryLength);
        ASSERT_TRUE(main_ && commentary_);
        ArticleText& article = article_;
        article.main = main_.get();
        article.mainLength = mainLength;
        article.commentary = commentary_.get();
        article.commentaryLength = commentaryLength;
        const std::u16string face = u"David CLM";
        std::copy(face.begin(), face.end(), article.settings.faceName);
        article.settings.FontAsciiBase = 1488;
        ASSERT_TRUE(dir_.isValid());
        written_ = dir_.filePath(QStringLiteral("written.pdf"));
        {
            QPdfWriter writer(written_);
            pages_ = PrintArticlePages(writer, article, &log_);
        }
        ASSERT_GE(pages_, 2);
        ASSERT_EQ(log_.pages.size(), std::size_t(pages_));
        bytes_ = ReadBytes(written_);
        ASSERT_FALSE(bytes_.empty());
    }

    QString Save(const char* name, const std::string& bytes) {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    QTemporaryDir dir_;
    ArticleText article_;
    ChunkText main_;
    ChunkText commentary_;
    QString written_;
    int pages_ = 0;
    PdfTextLog log_;
    std::string bytes_;
};

TEST_F(Genesis12Pdf, MarkingEveryPageLeavesThePagesLookingAsWritten) {
    std::string marked = bytes_;
    EXPECT_EQ(AddActualText(marked, log_), pages_);
    const QString after = Save("marked.pdf", marked);
    for (int page = 1; page <= pages_; ++page) {
        const QImage before = PagePicture(written_, page, dir_.filePath(QStringLiteral("before")));
        const QImage now = PagePicture(after, page, dir_.filePath(QStringLiteral("after")));
        ASSERT_FALSE(before.isNull());
        EXPECT_EQ(before.size(), now.size());
        EXPECT_TRUE(before == now) << "page " << page << " looks different once marked";
        // The text did change: the marked page reads back otherwise than the glyphs alone.
        EXPECT_NE(PageText(written_, page), PageText(after, page)) << "page " << page;
    }
    // The rewritten file's table points at every object where it now stands (a reader would mend
    // a wrong table unseen, so the pictures and the text above cannot tell).
    const std::size_t table = marked.rfind("\nxref\n0 ");
    ASSERT_NE(table, std::string::npos);
    std::istringstream entries(marked.substr(table + 6));
    int count = 0;
    entries >> std::ws;
    entries.ignore(2);
    entries >> count;
    ASSERT_GT(count, 10);
    int inUse = 0;
    for (int number = 0; number < count; ++number) {
        std::string offset;
        std::string generation;
        std::string kind;
        entries >> offset >> generation >> kind;
        if (kind != "n") continue;
        ++inUse;
        const std::string start =
            std::to_string(number) + " " + std::to_string(std::stoi(generation)) + " obj";
        EXPECT_EQ(marked.compare(std::stoul(offset), start.size(), start), 0) << number;
    }
    EXPECT_EQ(inUse, count - 1);
    const std::size_t startxref = marked.rfind("startxref");
    ASSERT_NE(startxref, std::string::npos);
    EXPECT_EQ(std::stoul(marked.substr(startxref + 9)), table + 1);
}

TEST_F(Genesis12Pdf, PrintedToAPdfFileTheWordsAreMarkedToo) {
    const std::string verse = FirstVerse();
    ASSERT_GT(verse.size(), 80u);
    const QString path = dir_.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_GE(PrintArticle(printer, article_), 2);
    const std::string text = PageText(path, 1);
    EXPECT_NE(text.find(verse), std::string::npos) << text.substr(0, 600);
    // Written alone, the glyphs read back otherwise.
    EXPECT_EQ(PageText(written_, 1).find(verse), std::string::npos);
}

TEST_F(Genesis12Pdf, APageWhoseTextObjectsAreNotTheLogsIsLeftAsWritten) {
    PdfTextLog wrong = log_;
    wrong.pages[0].count += 1;  // one glyph run more than the page holds
    std::string marked = bytes_;
    EXPECT_EQ(AddActualText(marked, wrong), pages_ - 1);
    const QString after = Save("partly.pdf", marked);
    EXPECT_EQ(PageText(after, 1), PageText(written_, 1));
    EXPECT_NE(PageText(after, 2), PageText(written_, 2));

    // A log of fewer pages marks those it has, and the rest stay as they were.
    PdfTextLog shorter = log_;
    shorter.pages.resize(1);
    std::string first = bytes_;
    EXPECT_EQ(AddActualText(first, shorter), 1);
    const QString firstOnly = Save("first.pdf", first);
    EXPECT_NE(PageText(firstOnly, 1), PageText(written_, 1));
    EXPECT_EQ(PageText(firstOnly, 2), PageText(written_, 2));
}

TEST_F(Genesis12Pdf, BytesNotLaidOutAsThisWriterLaysThemOutAreLeftAlone) {
    const std::size_t table = bytes_.rfind("\nxref\n");
    ASSERT_NE(table, std::string::npos);
    std::string withPrev = bytes_;
    withPrev.insert(withPrev.find("/Root", table), "/Prev 9 ");
    std::string wrongOffset = bytes_;
    wrongOffset.replace(wrongOffset.find(" n ", table) - 16, 10, "0000000001");
    std::string notDigits = bytes_;
    notDigits.replace(notDigits.find(" n ", table) - 16, 10, "--00000015");
    for (const std::string& bytes : {std::string(), std::string("%PDF-1.4\nnot a file\n"),
                                     bytes_.substr(0, table), withPrev, wrongOffset, notDigits}) {
        std::string kept = bytes;
        EXPECT_EQ(AddActualText(kept, log_), -1) << bytes.size();
        EXPECT_EQ(kept, bytes);
    }
    EXPECT_EQ(AddActualText(dir_.filePath(QStringLiteral("missing.pdf")), log_), -1);
}

TEST(PdfActualTextOrder, TextGoesInAsItsGlyphsStandOnThePage) {
    struct Case {
        std::u16string reading;
        std::u16string drawn;
    };
    const Case cases[] = {
        // Letters turned round, each point ahead of its letter.
        {u"\u05D1\u05BC\u05B0\u05E8\u05B5", u"\u05B5\u05E8\u05B0\u05BC\u05D1"},
        // Maqaf and sof pasuq are turned round with the letters.
        {u"\u05D0\u05BE\u05D1\u05C3", u"\u05C3\u05D1\u05BE\u05D0"},
        // Digits keep their order, with the separators between them.
        {u"12:3", u"12:3"},
        {u"\u05D0 12:3,", u",12:3 \u05D0"},
        {u"(\u05D0)", u")\u05D0("},
        // A Latin word inside Hebrew stays readable; its mark stays after its letter.
        {u"\u05D0 abc\u0301 \u05D1", u"\u05D1 abc\u0301 \u05D0"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InDrawingOrder(c.reading), c.drawn)
            << QString::fromStdU16String(c.reading).toStdString();
}

TEST(PdfTextLogTest, CountsTextObjectsPerPageAndDropsEmptySpans) {
    PdfTextLog log;
    log.NewPage();
    log.Drawn();  // a header glyph outside any span
    log.Begin(u"\u05D0");
    log.Drawn();
    log.Drawn();
    log.End();
    log.Begin(u" ");  // nothing drawn in it
    log.End();
    log.NewPage();
    log.Begin(u"\u05D1");
    log.Drawn();
    log.End();
    ASSERT_EQ(log.pages.size(), 2u);
    EXPECT_EQ(log.pages[0].count, 3);
    ASSERT_EQ(log.pages[0].spans.size(), 1u);
    EXPECT_EQ(log.pages[0].spans[0].first, 1);
    EXPECT_EQ(log.pages[0].spans[0].count, 2);
    ASSERT_EQ(log.pages[1].spans.size(), 1u);
    EXPECT_EQ(log.pages[1].spans[0].first, 0);
    EXPECT_EQ(log.pages[1].spans[0].count, 1);
}

}  // namespace
