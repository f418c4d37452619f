#pragma once
// Small conversions between the drawing interface's types and Qt's, shared by the screen and page
// surfaces and by the PDF text marking, so that all of them agree on what a point is.

#include <QChar>
#include <QColor>
#include <QRect>
#include <cstdint>

#include "textpane/draw_surface.h"

namespace qt_surface {

inline QColor ToQColor(Colour c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The units of a text: count of them, or up to its terminating 0 when count is negative.
inline std::int32_t LengthOf(const char16_t* text, std::int32_t count) {
    if (!text) return 0;
    if (count >= 0) return count;
    std::int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// A character drawn over the one before it (a Hebrew point), not beside it.
inline bool IsMark(char16_t c) {
    const QChar::Category category = QChar::category(char32_t(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

}  // namespace qt_surface
