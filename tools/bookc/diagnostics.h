#pragma once
// Errors found while compiling the book. Each names the place in the source so the author can fix
// it; the compiler collects them all and fails when there is any.

#include <string>
#include <vector>

struct SourcePlace {
    std::string file;
    int line = 0;    // 1-based; 0 when the error concerns the whole file or chunk
    int column = 0;  // 1-based, in characters; 0 when not known
};

struct Diagnostic {
    SourcePlace place;
    std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

void Report(Diagnostics& diagnostics, const SourcePlace& place, std::string message);

// "file:line:column: message", leaving out the parts that are 0.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// "U+05BD 'ֽ'": the code point and the character itself (left out for control characters).
std::string DescribeCodePoint(char32_t c);

std::string ToUtf8(char32_t c);
