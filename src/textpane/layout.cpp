#include "textpane/layout.h"

#include <algorithm>
#include <array>
#include <limits>

#include "textpane/pane.h"

namespace {

constexpr std::uint16_t kMaxLineCapacity = std::numeric_limits<std::uint16_t>::max();
constexpr int kRulePixelLengthMax = 160;  // rule indent bytes above this give a percentage
constexpr std::int32_t kUnboundedWidth = 0x7FFF;

std::uint16_t ClampToU16(std::int64_t value) {
    return std::uint16_t(std::clamp<std::int64_t>(value, 0, kMaxLineCapacity));
}

// The work of one layout pass. Offsets are into the text being laid out; a record is read only
// up to the text's length.
struct LayoutPass {
    TextPane* pane = nullptr;
    const std::uint8_t* text = nullptr;
    std::size_t length = 0;
    std::uint16_t lineIndex = 0;
    std::uint16_t gapRows = 0;
    std::int32_t lineHeight = 0;
    std::int32_t maxCharWidth = 0;
    int currentStyle = 1;
    std::uint16_t indent = 0;  // the running indent, kept in 16 bits
    // Right-to-left records are laid out on a reading-order copy; one buffer serves them all.
    Owned<std::uint8_t> readingOrder;
    // For each style key, the width of the widest first word of the text's column records with
    // the space after it: a column is never narrower, so no first word runs into its body.
    std::array<std::int32_t, 32> widestFirstWord{};
};

void TakeMetrics(LayoutPass& pass) {
    const TextMetrics metrics = pass.pane->surface->GetTextMetrics();
    pass.lineHeight = metrics.tmHeight;
    pass.maxCharWidth = metrics.tmMaxCharWidth;
}

bool EnsureLineRoom(LayoutPass& pass) {
    if (pass.lineIndex < pass.pane->lineCapacity) return true;
    return GrowLineTable(pass.pane, pass.lineIndex) == 0;
}

const std::uint8_t* ReadingOrderCopy(LayoutPass& pass, const std::uint8_t* codes, std::size_t n) {
    if (!pass.readingOrder) {
        // Sized for any record of the text at once: one allocation per layout, not one per record.
        pass.readingOrder = TryAllocateArray<std::uint8_t>(pass.length + 1);
        if (!pass.readingOrder) return nullptr;
    }
    std::uint8_t* copy = pass.readingOrder.get();
    std::reverse_copy(codes, codes + n, copy);
    copy[n] = 0;
    return copy;
}

std::uint16_t AlignedX(const TextPane& pane, std::uint8_t style, std::int32_t indent,
                       std::int32_t lead, std::int32_t measured) {
    // A code forced onto a line narrower than itself can stand left of the pane; the entry's
    // unsigned x would then wrap to the far right, so it is clamped to the surface.
    switch (style & kStyleAlignMask) {
        case kAlignRight:
            return ClampToU16(std::int64_t(pane.left) + pane.width - lead - measured);
        case kAlignCentre:
            return ClampToU16(std::int64_t(pane.left) + indent +
                              (pane.width - lead - measured) / 2);
        default:
            return ClampToU16(std::int64_t(pane.left) + lead);
    }
}

bool LayoutRule(LayoutPass& pass, std::size_t recordStart) {
    TextPane& pane = *pass.pane;
    const std::uint8_t style = pass.text[recordStart];
    const std::uint8_t indentByte = pass.text[recordStart + 1];
    if (!EnsureLineRoom(pass)) return false;
    std::int64_t length =
        indentByte <= kRulePixelLengthMax
            ? indentByte
            : (std::int64_t(indentByte - kRulePixelLengthMax) * 2 * pane.width) / 100;
    length = std::clamp<std::int64_t>(length, 0, std::max(pane.width, 0));
    LineEntry& line = pane.lines[pass.lineIndex];
    line = LineEntry{};
    line.start = ClampToU16(std::int64_t(recordStart) + 2);
    line.length = 0;
    line.width = ClampToU16(length);
    line.firstWordWidth = 0;
    line.height = ClampToU16(pass.lineHeight);
    line.style = style;
    switch (style & kStyleAlignMask) {
        case kAlignRight:
            line.x = ClampToU16(pane.left + pane.width - length);
            break;
        case kAlignCentre:
            line.x = ClampToU16(pane.left + (pane.width - length) / 2);
            break;
        default:
            line.x = ClampToU16(pane.left);
    }
    if (style & kStyleGap) ++pass.gapRows;
    ++pass.lineIndex;
    return true;
}

RunFit FitLine(LayoutPass& pass, bool rightToLeft, const std::uint8_t* codes, std::int32_t limit,
               std::int32_t largestCount) {
    if (rightToLeft) return FitPaneCodes(pass.pane, codes, std::uint32_t(limit), largestCount);
    return FitRun(*pass.pane->surface, *pass.pane->display, codes, limit, largestCount);
}

bool OnlySpacesFrom(const std::uint8_t* work, std::size_t from, std::size_t end) {
    for (std::size_t i = from; i < end; ++i) {
        if (work[i] != kSpaceCode) return false;
    }
    return true;
}

// Breaks one text record into lines. Returns false when memory runs out.
bool LayoutTextRecord(LayoutPass& pass, std::size_t recordStart, std::size_t codesEnd,
                      int firstWordColumns) {
    TextPane& pane = *pass.pane;
    const std::uint8_t style = pass.text[recordStart];
    if (StyleKey(style) != StyleKey(pass.currentStyle)) {
        SelectStyle(&pane, style);
        TakeMetrics(pass);
    }
    pass.currentStyle = style;

    const std::size_t codesStart = recordStart + 2;
    const std::size_t total = codesEnd - codesStart;  // codes in the whole record
    std::int32_t column = 0;
    if (firstWordColumns != 0) {
        pass.indent &= ~0xC0;
        column = std::max(((firstWordColumns + 1) * pass.maxCharWidth) / 2,
                          pass.widestFirstWord[StyleKey(style)]);
    }

    const bool rightToLeft = (style & kStyleRightToLeft) != 0;
    const std::uint8_t* work = pass.text + codesStart;
    if (rightToLeft) {
        work = ReadingOrderCopy(pass, pass.text + codesStart, total);
        if (!work) return false;
    }
    if (std::int32_t(pass.indent) >= pane.width) pass.indent = 0;

    std::size_t pos = 0;
    while (pos < total) {
        while (pos < total && work[pos] == kSpaceCode) ++pos;
        if (pos >= total) break;
        if (!EnsureLineRoom(pass)) return false;

        // Never below 0: a negative width compared unsigned would let the whole rest fit.
        std::int32_t available = std::max(pane.width - std::int32_t(pass.indent), 0);
        const bool hasFirstWord = column != 0;
        const std::size_t firstWord = pos;
        if (hasFirstWord) {
            while (pos < total && work[pos] != kSpaceCode) ++pos;
            while (pos < total && work[pos] == kSpaceCode) ++pos;
            available = std::max(available - column, 0);
        }
        const std::int32_t remaining = std::int32_t(total - pos);

        RunFit fit = FitLine(pass, rightToLeft, work + pos, available, remaining);
        const std::size_t after = pos + std::size_t(fit.count);
        if (after < total && work[after] != kSpaceCode) {
            // Break at the last space or hyphen that fits; a hyphen stays on the line.
            for (std::int32_t k = fit.count - 1; k >= 1; --k) {
                const std::uint8_t code = work[pos + std::size_t(k)];
                if (code == kSpaceCode || code == kHyphenCode) {
                    const std::int32_t count = k + (code == kHyphenCode ? 1 : 0);
                    fit = FitLine(pass, rightToLeft, work + pos, fit.width, count);
                    break;
                }
            }
        }
        if (fit.count == 0 && !hasFirstWord && remaining > 0) {
            // Not even one code fits (a pane narrower than a glyph, or an indent that leaves no
            // room): the line takes one code and the points on it anyway, so layout always moves
            // on instead of making empty lines until memory runs out.
            std::int32_t count = 1;
            while (count < remaining && !HasAdvance(work[pos + std::size_t(count)])) ++count;
            fit = FitLine(pass, rightToLeft, work + pos, kUnboundedWidth, count);
            fit.count = count;
        }

        LineEntry& line = pane.lines[pass.lineIndex];
        line = LineEntry{};
        if (rightToLeft) {
            // The fitted reading-order codes are one contiguous run of the stored display order.
            line.start =
                ClampToU16(std::int64_t(codesStart + total) - fit.count - std::int64_t(pos));
        } else {
            line.start = ClampToU16(std::int64_t(codesStart + (hasFirstWord ? firstWord : pos)));
        }
        const std::int32_t lead = std::int32_t(pass.indent) + column;
        line.length = ClampToU16(fit.count);
        line.width = ClampToU16(fit.width);
        line.firstWordWidth = ClampToU16(column);
        line.height = ClampToU16(pass.lineHeight);
        line.x = AlignedX(pane, style, pass.indent, lead, fit.width);
        // Later lines of the paragraph hang under the body of its first line.
        pass.indent = std::uint16_t(lead);

        const std::size_t next = pos + std::size_t(fit.count);
        // The rest of the record placed (trailing spaces aside): the paragraph's last line, which
        // alone keeps the gap bit.
        const bool last = OnlySpacesFrom(work, next, total);
        line.style = last ? style : std::uint8_t(style & ~kStyleGap);
        if (last && (style & kStyleGap)) ++pass.gapRows;
        ++pass.lineIndex;
        pos = next;
        column = 0;
    }
    return true;
}

// Whether the record at `at` has a first-word column of its own: a column record that opens
// with a space continues the paragraph before it instead (unless it is the text's first).
bool HasFirstWordColumn(const std::uint8_t* text, std::size_t at, std::size_t codesEnd) {
    const bool beginsWithSpace = at + 2 < codesEnd && text[at + 2] == kSpaceCode;
    return (text[at + 1] >> 6) != 0 && !IsRuleStyle(text[at]) && (at == 0 || !beginsWithSpace);
}

// Measures, in each style's font, the first word of every record with a first-word column
// together with the space after it, and keeps the widest per style key. Returns false when
// memory runs out.
bool MeasureFirstWords(LayoutPass& pass) {
    int selected = pass.currentStyle;
    for (std::size_t at = 0; at + 1 < pass.length && pass.text[at] != 0;) {
        const std::size_t codesStart = at + 2;
        const std::size_t codesEnd = RecordEnd(pass.text, pass.length, codesStart);
        const std::uint8_t style = pass.text[at];
        if (HasFirstWordColumn(pass.text, at, codesEnd)) {
            if (StyleKey(style) != StyleKey(selected)) {
                SelectStyle(pass.pane, style);
                selected = style;
            }
            const std::size_t total = codesEnd - codesStart;
            const bool rightToLeft = (style & kStyleRightToLeft) != 0;
            const std::uint8_t* work = pass.text + codesStart;
            if (rightToLeft) {
                work = ReadingOrderCopy(pass, work, total);
                if (!work) return false;
            }
            std::size_t pos = 0;
            while (pos < total && work[pos] == kSpaceCode) ++pos;
            const std::size_t first = pos;
            while (pos < total && work[pos] != kSpaceCode) ++pos;
            if (pos < total) ++pos;  // the space that parts the word from the body
            const RunFit fit = FitLine(pass, rightToLeft, work + first, kUnboundedWidth,
                                       std::int32_t(pos - first));
            std::int32_t& widest = pass.widestFirstWord[StyleKey(style)];
            widest = std::max(widest, fit.width);
        }
        at = (IsRuleStyle(style) && pass.text[at + 1] == 0) ? at + 3 : codesEnd + 1;
    }
    if (StyleKey(selected) != StyleKey(pass.currentStyle))
        SelectStyle(pass.pane, pass.currentStyle);
    return true;
}

// Ends the table after the lines made so far and counts its rows. The chunk's last line never
// carries a gap row.
void FinishTable(LayoutPass& pass) {
    TextPane& pane = *pass.pane;
    pane.lines[pass.lineIndex] = LineEntry{};
    pane.lineCount = pass.lineIndex;
    pane.rowCount = std::uint16_t(pass.lineIndex + pass.gapRows);
    if (pass.lineIndex > 0) {
        LineEntry& lastLine = pane.lines[pass.lineIndex - 1];
        if (lastLine.style & kStyleGap) {
            --pane.rowCount;
            lastLine.style &= std::uint8_t(~kStyleGap);
        }
    }
}

bool FirstRecordIsValid(const std::uint8_t* text, std::size_t length) {
    if (length < 2 || text[0] == 0) return false;
    if (IsRuleStyle(text[0])) return true;
    return length > 2 && text[2] != 0;
}

// Lays out text (owned by the caller or already the pane's) into the pane's table.
int LayoutText(TextPane* pane, const std::uint8_t* text, std::size_t length) {
    if (!pane->lines || pane->lineCapacity == 0) {
        pane->lines = TryAllocateArray<LineEntry>(std::size_t(kLineTableStep) + 1);
        if (!pane->lines) {
            pane->lineCapacity = 0;
            return kLayoutNoMemory;
        }
        pane->lineCapacity = kLineTableStep;
        pane->lines[0] = LineEntry{};
    }

    LayoutPass pass;
    pass.pane = pane;
    pass.text = text;
    pass.length = length;
    const FontHandle kept = SelectStyle(pane, 1);
    TakeMetrics(pass);

    std::uint8_t previousIndent = 0;
    std::size_t at = 0;
    bool ok = MeasureFirstWords(pass);
    while (ok && at + 1 < length && text[at] != 0) {
        const std::uint8_t style = text[at];
        const std::uint8_t indentByte = text[at + 1];
        const std::size_t codesStart = at + 2;
        const std::size_t codesEnd = RecordEnd(text, length, codesStart);
        int firstWordColumns = indentByte >> 6;
        const bool beginsWithSpace = codesStart < codesEnd && text[codesStart] == kSpaceCode;
        if (firstWordColumns != 0 && beginsWithSpace && pass.lineIndex > 0) {
            // A record that opens with a space continues the paragraph before it.
            pass.indent =
                std::uint16_t(pass.indent + (indentByte & 0x3F) - (previousIndent & 0x3F));
            firstWordColumns = 0;
        } else {
            pass.indent = indentByte;
        }
        previousIndent = indentByte;

        if (IsRuleStyle(style)) {
            if (indentByte == 0) {
                at += 3;  // an empty rule is exactly style, 0 and NUL
                continue;
            }
            ok = LayoutRule(pass, at);
        } else {
            ok = LayoutTextRecord(pass, at, codesEnd, firstWordColumns);
        }
        at = codesEnd + 1;
    }

    FinishTable(pass);
    pane->surface->SelectObject(kept);
    return ok ? kLayoutOk : kLayoutNoMemory;
}

void ClearLayoutState(TextPane* pane) {
    pane->hitStart = 0;
    pane->hitEnd = 0;
    pane->selection = {};
    pane->rowCount = 0;
    pane->maxTopRow = 0;
}

}  // namespace

int LayoutPane(TextPane* pane, Owned<std::uint8_t> text, std::size_t length) {
    if (!pane) return kLayoutNoPane;
    ClearLayoutState(pane);
    if (!text) {
        pane->text.reset();
        pane->textLength = 0;
        return kLayoutNoText;
    }
    if (!FirstRecordIsValid(text.get(), length)) return kLayoutBadText;
    pane->text.reset();
    pane->textLength = 0;
    const int result = LayoutText(pane, text.get(), length);
    if (result != kLayoutOk) return result;
    pane->text = std::move(text);
    pane->textLength = length;
    ComputeMaxTopRow(pane);
    return kLayoutOk;
}

int LayoutPane(TextPane* pane) {
    if (!pane) return kLayoutNoPane;
    ClearLayoutState(pane);
    if (!pane->text) return kLayoutNoText;
    if (!FirstRecordIsValid(pane->text.get(), pane->textLength)) return kLayoutBadText;
    const int result = LayoutText(pane, pane->text.get(), pane->textLength);
    if (result != kLayoutOk) return result;
    ComputeMaxTopRow(pane);
    return kLayoutOk;
}

int GrowLineTable(TextPane* pane, std::uint16_t index) {
    // Offsets and counts are 16-bit, so the table stops growing at 65535 lines; a chunk of at
    // most 65535 bytes never needs more.
    const std::uint16_t capacity = pane->lineCapacity;
    Owned<LineEntry> grown;
    if (capacity < kMaxLineCapacity) {
        const std::uint16_t wanted =
            std::uint16_t(std::min<std::uint32_t>(capacity + kLineTableStep, kMaxLineCapacity));
        grown = TryAllocateArray<LineEntry>(std::size_t(wanted) + 1);
        if (grown) {
            if (pane->lines) std::copy_n(pane->lines.get(), capacity, grown.get());
            pane->lines = std::move(grown);
            pane->lineCapacity = wanted;
            return 0;
        }
    }
    if (pane->lines) pane->lines[index] = LineEntry{};
    return -2;
}

int ComputeMaxTopRow(TextPane* pane) {
    if (!pane || !pane->lines || pane->rowCount == 0 || pane->lineCount == 0) return -1;
    std::int32_t room = pane->height;
    std::int32_t rows = 0;
    for (std::int32_t i = pane->lineCount - 1; i >= 0; --i) {
        const LineEntry& line = pane->lines[i];
        if (room < line.height) break;
        room -= line.height;
        if (line.style & kStyleGap) {
            room -= line.height;
            ++rows;
        }
        ++rows;
    }
    // The gap row of the last entry counted did not fit.
    if (room < 0) --rows;
    pane->maxTopRow = std::uint16_t(std::max<std::int32_t>(pane->rowCount - rows, 0));
    return pane->maxTopRow;
}
