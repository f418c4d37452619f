#pragma once
// Canonical decomposition of UTF-8 text, the form in which the book compiler prints text back.

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>

inline std::string Nfd(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out;
    icu::Normalizer2::getNFDInstance(status)
        ->normalize(icu::UnicodeString::fromUTF8(utf8), status)
        .toUTF8String(out);
    return out;
}
