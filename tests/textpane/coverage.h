/*
 * Works in two passes over the same text: it first walks the records to mark which offsets are
 * codes, then tallies how many lines cover each offset. The tallies are checked only after the
 * table's terminator and its row count pass. A failure names the first offset or line that breaks
 * the rule.
 */
#pragma once
// Checks that a pane's line table accounts for its text: every code of every text record lies in
// exactly one line (as its body or as its first word), except the spaces where lines break, which
// lie in none; nothing outside the records' codes is covered.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "textpane/pane.h"

// Stops at the coverage size, so a line reaching past the buffer cannot write beyond it.
inline void CoverRange(std::vector<int>& coverage, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < coverage.size(); ++i) ++coverage[i];
}

inline ::testing::AssertionResult EveryCodeCoveredOnce(const TextPane& pane) {
    const std::uint8_t* text = pane.text.get();
    const std::size_t length = pane.textLength;
    std::vector<bool> isCode(length, false);
    // Each record is a style byte, a second byte, then codes up to a NUL; a zero style byte ends
    // the walk.
    for (std::size_t at = 0; at + 1 < length && text[at] != 0;) {
        const std::size_t codesEnd = RecordEnd(text, length, at + 2);
        // A rule whose second byte is zero is taken as three bytes: style, zero and NUL.
        if (IsRuleStyle(text[at]) && text[at + 1] == 0) {
            at += 3;
            continue;
        }
        // Other rules are stepped over to their NUL but mark no codes.
        if (!IsRuleStyle(text[at])) {
            for (std::size_t i = at + 2; i < codesEnd; ++i) isCode[i] = true;
        }
        at = codesEnd + 1;
    }

    std::vector<int> coverage(length, 0);
    std::uint32_t gaps = 0;
    for (std::uint16_t i = 0; i < pane.lineCount; ++i) {
        const LineEntry& line = pane.lines[i];
        // A zero style before lineCount means the terminator came too early.
        if (line.style == 0) return ::testing::AssertionFailure() << "line " << i << " ends early";
        if (line.style & kStyleGap) ++gaps;
        if (IsRuleStyle(line.style)) continue;
        std::size_t bodyStart = line.start;
        if (line.firstWordWidth != 0) {
            // Right-to-left records store their first word at the end, after the body and its
            // spaces, so it is covered from there to the record's NUL.
            if (line.style & kStyleRightToLeft) {
                std::size_t word = std::size_t(line.start) + line.length;
                while (word < length && text[word] == ' ') ++word;
                CoverRange(coverage, word, RecordEnd(text, length, word));
            } else {
                std::size_t wordEnd = line.start;
                while (wordEnd < length && text[wordEnd] != 0 && text[wordEnd] != ' ') ++wordEnd;
                CoverRange(coverage, line.start, wordEnd);
                // Left-to-right: the body starts after the word and the spaces that follow it.
                bodyStart = wordEnd;
                while (bodyStart < length && text[bodyStart] == ' ') ++bodyStart;
            }
        }
        CoverRange(coverage, bodyStart, bodyStart + line.length);
    }
    if (pane.lines[pane.lineCount].style != 0) {
        return ::testing::AssertionFailure() << "the table is not terminated";
    }
    // Each line with the gap bit adds one extra row.
    if (pane.rowCount != pane.lineCount + gaps) {
        return ::testing::AssertionFailure() << "rowCount " << pane.rowCount << " for "
                                             << pane.lineCount << " lines and " << gaps << " gaps";
    }
    for (std::size_t i = 0; i < length; ++i) {
        const bool space = text[i] == ' ';
        // A space may be covered once or not at all; any other code exactly once; a non-code
        // never.
        const int expectedMax = isCode[i] ? 1 : 0;
        const int expectedMin = isCode[i] && !space ? 1 : 0;
        if (coverage[i] < expectedMin || coverage[i] > expectedMax) {
            return ::testing::AssertionFailure() << "offset " << i << " (code " << int(text[i])
                                                 << ") covered " << coverage[i] << " times";
        }
    }
    return ::testing::AssertionSuccess();
}
