/*
 * Builds the window icon from a 48 x 48 table of unpremultiplied ARGB pixels compiled into the
 * program, as an image or as a QIcon.
 */
#include "platform/program_icon.h"

#include <QPixmap>
#include <cstdint>

namespace {

constexpr int kIconSize = 48;

// Unpremultiplied ARGB, row by row.
constexpr std::uint32_t kIconPixels[kIconSize * kIconSize] = {
#include "platform/resources/program_icon_pixels.inc"
};

}  // namespace

QImage ProgramIconImage() {
    // The QImage only wraps the constant table; copy() gives the caller pixels of its own.
    return QImage(reinterpret_cast<const uchar*>(kIconPixels), kIconSize, kIconSize, kIconSize * 4,
                  QImage::Format_ARGB32)
        .copy();
}

QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(ProgramIconImage()));
}
