// Renders one book chunk in a text pane of a given size to a PNG, on the Qt surface offscreen:
// a way to look at what layout and painting make of the text without starting the reader.
//
//   render_chunk CHUNK WIDTH HEIGHT OUT.png [--layout 1488|128|224|97] [--face NAME]
//                [--size PIXELS] [--top ROW] [--reverse]

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/chunk.h"
#include "platform/qt_draw_surface.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"

namespace {

// Holds the values that ParseOptions fills. Layout, face and size keep these defaults unless their
// flags are given, and a size of 0 is passed on to the pane settings as it is.
struct Options {
    int chunk = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QString output;
    std::int32_t layout = 1488;
    QString face = QStringLiteral("Ezra SIL");
    std::int32_t size = 0;
    int topRow = 0;
    bool reverse = false;
};

// Exit code 2 for any argument the parser rejects.
int Usage() {
    std::fprintf(stderr,
                 "usage: render_chunk CHUNK WIDTH HEIGHT OUT.png [--layout 1488|128|224|97]\n"
                 "                    [--face NAME] [--size PIXELS] [--top ROW] [--reverse]\n");
    return 2;
}

// The four positional arguments come first, then flags in any order. Each flag is only taken when
// a value follows it, so a trailing "--top" with nothing after it falls to the else branch and
// fails. atoi gives 0 for text that is not a number, so a width of "abc" fails the width check
// below. The chunk number is not checked here and is left to LoadChunk.
bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 5) return false;
    options.chunk = std::atoi(argv[1]);
    options.width = std::atoi(argv[2]);
    options.height = std::atoi(argv[3]);
    options.output = QString::fromLocal8Bit(argv[4]);
    for (int i = 5; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--reverse") {
            options.reverse = true;
        } else if (flag == "--layout" && hasValue) {
            options.layout = std::atoi(argv[++i]);
        } else if (flag == "--face" && hasValue) {
            options.face = QString::fromLocal8Bit(argv[++i]);
        } else if (flag == "--size" && hasValue) {
            options.size = std::atoi(argv[++i]);
        } else if (flag == "--top" && hasValue) {
            options.topRow = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    // Only these four layout numbers are accepted; any other value makes the whole parse fail.
    const bool knownLayout = options.layout == 1488 || options.layout == 128 ||
                             options.layout == 224 || options.layout == 97;
    return options.width > 0 && options.height > 0 && knownLayout && options.topRow >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    // Offscreen unless the caller's environment already names a platform, so no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    int result = 0;
    std::size_t length = 0;
    // LoadChunk reports its code through result and the text's length through length; an empty
    // text is reported with that code.
    ChunkText text = LoadChunk(options.chunk, &result, &length);
    if (!text) {
        std::fprintf(stderr, "render_chunk: chunk %d cannot be loaded (code %d)\n", options.chunk,
                     result);
        return 1;
    }

    // The drawing surface is exactly the pane's size, so the saved picture is the pane and nothing
    // else.
    QtDrawSurface surface(options.width, options.height);
    DisplayContext display;
    display.options = DisplayOptions{options.layout, options.reverse};
    PaneSettings settings{};
    // Copies at most 31 UTF-16 units and writes no terminator itself; faceName units past the name
    // keep the zeros from the value-initialisation on the line above.
    const std::u16string face = options.face.left(31).toStdU16String();
    std::copy(face.begin(), face.end(), settings.faceName);
    settings.fontSize = options.size;
    // The same number given for the display layout is used as the font's base.
    settings.FontAsciiBase = options.layout;
    const Rect rect{0, 0, options.width, options.height};
    PaneHandle pane = CreatePane(&surface, &display, &rect, settings, 100);
    if (!pane) {
        std::fprintf(stderr, "render_chunk: no memory for the pane\n");
        return 1;
    }
    // The text is moved into the pane. Layout sets the line, row and last-top-row counts printed
    // at the end.
    const int laidOut = LayoutPane(pane.get(), std::move(text), length);
    if (laidOut != kLayoutOk) {
        std::fprintf(stderr, "render_chunk: layout failed (%d)\n", laidOut);
        return 1;
    }
    // Set after layout and before painting. The summary prints it beside maxTopRow, so a requested
    // row past the end can be seen.
    pane->topRow = std::uint16_t(options.topRow);
    PaintPane(pane.get(), true);
    if (!surface.SaveImage(options.output)) {
        std::fprintf(stderr, "render_chunk: cannot write %s\n", argv[4]);
        return 1;
    }
    // Summary of what layout and painting produced, on standard output, separate from the picture.
    std::printf("chunk %d: %u lines, %u rows, top row %u of %u, %d rows drawn\n", options.chunk,
                unsigned(pane->lineCount), unsigned(pane->rowCount), unsigned(pane->topRow),
                unsigned(pane->maxTopRow), pane->drawnRows);
    return 0;
}
