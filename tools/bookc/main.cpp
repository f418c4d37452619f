// bookc: compiles the book's Unicode source into the stored chunks the reader carries, and prints
// stored chunks back as readable records.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "book_compiler.h"
#include "chunk_printer.h"
#include "content/chunk.h"
#include "cpp_writer.h"
#include "palmdoc_compress.h"
#include "stored_chunk.h"

namespace {

// Printed to stdout for a help request and to stderr after every usage error, so the text in both
// places stays the same.
constexpr const char* kUsage =
    "Usage:\n"
    "  bookc compile <book-dir> -o <out.cpp> [--raw-dir <dir>] [--partial]\n"
    "      Compiles every chunk of the book source folder into C++ arrays and the resource\n"
    "      table; with --raw-dir also writes each stored chunk as chunk-<n>.bin. A book needs\n"
    "      all 48 article chunks and the index; --partial compiles one that lacks some (a\n"
    "      test book).\n"
    "  bookc dump <book-dir> <chunk-number | index>\n"
    "      The chunk number is decimal.\n"
    "      Compiles one chunk, decodes it as the reader does and prints its records.\n"
    "  bookc dump-raw <chunk-file>\n"
    "      Prints the header and records of a stored chunk file.\n"
    "  bookc stats <book-dir>\n"
    "      Stored sizes of every chunk with the optimal and the greedy parse.\n"
    "  bookc --help\n";

// Returns exit status 2, which each subcommand and main pass straight back; this keeps a bad
// command line apart from compile or write failures, which return 1.
int UsageError(const std::string& message) {
    std::cerr << "bookc: " << message << "\n" << kUsage;
    return 2;
}

// Prints each diagnostic and then a count. It returns true when there were any, so callers stop
// before using chunks compiled with errors. With no diagnostics it prints nothing and returns
// false.
bool ReportErrors(const Diagnostics& diagnostics) {
    for (const Diagnostic& d : diagnostics) std::cerr << FormatDiagnostic(d) << "\n";
    if (!diagnostics.empty()) std::cerr << "bookc: " << diagnostics.size() << " error(s)\n";
    return !diagnostics.empty();
}

// Opens in binary mode so that stored chunk bytes and the generated source are written unchanged.
// Checking good() after close() catches a failed open, a failed write and a failed flush alike.
bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();  // a failure to flush shows only here
    if (out.good()) return true;
    std::cerr << "bookc: cannot write " << path.string() << "\n";
    return false;
}

// Options and the book folder may come in any order. The first argument that does not start with
// '-' is the folder. A second such argument, or an option with no value, falls through to the
// error branch; for example "compile book -o" reports unexpected argument '-o'.
int Compile(const std::vector<std::string>& args) {
    std::string dir, output, rawDir;
    bool partial = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--partial") {
            partial = true;
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--raw-dir" && i + 1 < args.size()) {
            rawDir = args[++i];
        } else if (dir.empty() && !args[i].starts_with("-")) {
            dir = args[i];
        } else {
            return UsageError("unexpected argument '" + args[i] + "'");
        }
    }
    // Both the folder and the output file are required; --raw-dir and --partial are optional.
    if (dir.empty() || output.empty())
        return UsageError("compile needs <book-dir> and -o <out.cpp>");

    Diagnostics diagnostics;
    const std::vector<CompiledChunk> chunks = CompileBookFolder(dir, diagnostics);
    // Source errors are reported and stop the run before completeness is checked, so the
    // missing-chunk message only appears for a book that otherwise compiles.
    if (ReportErrors(diagnostics)) return 1;
    // With --partial the list of missing chunks is ignored and compilation goes on with the chunks
    // that exist.
    if (const std::vector<int> missing = MissingBookChunks(chunks); !missing.empty() && !partial) {
        std::cerr << "bookc: " << dir << " is not a whole book: it lacks";
        for (int number : missing) {
            // The index is named in words because its chunk number means nothing to the reader of
            // the message.
            if (number == kIndexChunk)
                std::cerr << " the index";
            else
                std::cerr << " " << number;
        }
        std::cerr << ". A book needs the chunks 1 to 48 (main text and commentary of each of 24 "
                     "articles) and the index; --partial compiles a test book that lacks some.\n";
        return 1;
    }

    const std::string source = WriteResourceSource(chunks, std::filesystem::path(dir).filename());
    // The C++ file is written before any raw chunk. If a raw write fails, the .cpp output is
    // already on disk even though the command returns 1.
    if (!WriteFile(output, source.data(), source.size())) return 1;
    if (!rawDir.empty()) {
        std::error_code error;
        // The error_code overload reports failure without throwing. A directory that already
        // exists is not an error.
        std::filesystem::create_directories(rawDir, error);
        if (error) {
            std::cerr << "bookc: cannot create " << rawDir << ": " << error.message() << "\n";
            return 1;
        }
        for (const CompiledChunk& chunk : chunks) {
            const auto path =
                std::filesystem::path(rawDir) / ("chunk-" + std::to_string(chunk.number) + ".bin");
            if (!WriteFile(path, chunk.stored.data(), chunk.stored.size())) return 1;
        }
    }
    // The summary is printed only after every file has been written.
    std::cout << "bookc: " << CompileSummary(chunks) << "\n";
    return 0;
}

// Shared by dump and dump-raw, so the same stored bytes print the same way whether they come from
// a fresh compile or from a file. Both the header and the stream must be readable before anything
// is printed.
int PrintStoredChunk(std::span<const std::uint8_t> stored) {
    StoredHeader header;
    Bytes text;
    if (!ReadStoredHeader(stored, header) || !DecodeStoredChunk(stored, text)) {
        std::cerr << "bookc: not a stored chunk, or its stream does not decode\n";
        return 1;
    }
    // 0x00FF in the second number field is the value HeaderNumbers gives the index.
    const bool isIndex = header.secondNumber == 0x00FF;
    // The fields are printed in the order they are stored: L, both numbers, P, then U.
    std::printf("# L=%u numbers=%u/%u P=%u U=%u%s\n", header.payloadLength, header.number,
                header.secondNumber, header.packedLength, header.textLength,
                isIndex ? " (index)" : "");
    const std::string printed = isIndex ? PrintIndexText(text) : PrintArticleText(text);
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    return 0;
}

// The whole folder is compiled even to show one chunk, so an error in any chunk stops the dump.
int Dump(const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError("dump needs <book-dir> <chunk-number | index>");
    int number = 0;
    if (args[1] == "index") {
        number = kIndexChunk;
    } else {
        // Decimal only: "010" is chunk 10, and "0x1F" is no number.
        const std::string& text = args[1];
        // Requiring end to reach the end of the string rejects trailing characters such as "12a".
        // The sign check rejects "-3". The explicit empty check makes "" an error by itself.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 0)
            return UsageError("not a decimal chunk number: " + text);
    }
    Diagnostics diagnostics;
    // The chunk is compiled from source rather than read from a file, so the output shows what
    // compile would store.
    const std::vector<CompiledChunk> chunks = CompileBookFolder(args[0], diagnostics);
    if (ReportErrors(diagnostics)) return 1;
    // The first chunk with the requested number is printed.
    for (const CompiledChunk& chunk : chunks) {
        if (chunk.number == number) return PrintStoredChunk(chunk.stored);
    }
    std::cerr << "bookc: the book has no chunk " << number << "\n";
    return 1;
}

int DumpRaw(const std::vector<std::string>& args) {
    if (args.size() != 1) return UsageError("dump-raw needs <chunk-file>");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::cerr << "bookc: cannot read " << args[0] << "\n";
        return 1;
    }
    // Reads the whole file as raw bytes. istreambuf_iterator does not skip whitespace bytes. The
    // extra parentheses make this a variable definition rather than a function declaration.
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return PrintStoredChunk(stored);
}

// Both parsers run on every chunk's text here, whichever stream the compiler actually stored.
int Stats(const std::vector<std::string>& args) {
    if (args.size() != 1) return UsageError("stats needs <book-dir>");
    Diagnostics diagnostics;
    const std::vector<CompiledChunk> chunks = CompileBookFolder(args[0], diagnostics);
    if (ReportErrors(diagnostics)) return 1;
    std::size_t text = 0, greedy = 0, optimal = 0;
    std::printf("%6s %8s %8s %8s\n", "chunk", "text", "greedy", "optimal");
    for (const CompiledChunk& chunk : chunks) {
        const std::size_t g = CompressGreedy(chunk.text).size();
        const std::size_t o = CompressOptimal(chunk.text).size();
        std::printf("%6d %8zu %8zu %8zu\n", chunk.number, chunk.text.size(), g, o);
        text += chunk.text.size();
        greedy += g;
        optimal += o;
    }
    std::printf("%6s %8zu %8zu %8zu\n", "total", text, greedy, optimal);
    // The ratios are stream bytes per text byte. For example, greedy 600 and optimal 570 give
    // "optimal is 5.00% smaller".
    std::printf("stream/text: greedy %.4f, optimal %.4f; optimal is %.2f%% smaller than greedy\n",
                static_cast<double>(greedy) / text, static_cast<double>(optimal) / text,
                100.0 * (1.0 - static_cast<double>(optimal) / greedy));
    return 0;
}

}  // namespace

// argv[1] selects the command and the remaining arguments go to it unchanged. Help has three
// spellings, and any other unknown command exits with status 2.
int main(int argc, char** argv) {
    if (argc < 2) return UsageError("no command");
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "compile") return Compile(args);
    if (command == "dump") return Dump(args);
    if (command == "dump-raw") return DumpRaw(args);
    if (command == "stats") return Stats(args);
    return UsageError("unknown command '" + command + "'");
}
