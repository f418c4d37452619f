#pragma once
// IndexEntry records: the index chunk, and every buffer built from it, is a run of records
// (16-bit id, low byte first; flags byte; level byte; NUL-terminated title in the book's 8-bit
// code) ended by a record whose flags byte is 0. Every walk here also stops at the buffer's end,
// so a buffer that lacks its terminator is never read past.

#include <cstddef>
#include <cstdint>

#include "core/memory.h"

// Bits of a record's id.
inline constexpr std::uint16_t kIdHeading = 0x8000;  // a line that expands and collapses
inline constexpr std::uint16_t kIdEntry = 0x4000;    // a tap chooses lesson id & kIdNumber
inline constexpr std::uint16_t kIdNumber = 0x3FFF;

// Bits of a record's (and a line's) flags.
inline constexpr std::uint8_t kFlagShown = 0x80;
inline constexpr std::uint8_t kFlagExpanded = 0x40;
inline constexpr std::uint8_t kFlagStyleKey = 0x1F;

inline constexpr std::size_t kRecordHeader = 4;      // id, flags, level
inline constexpr std::size_t kRecordTerminator = 5;  // id 0, flags 0, level 0, empty title

// A buffer of records and the number of bytes that may be read from it.
struct IndexRecords {
    Owned<std::uint8_t> bytes;
    std::size_t size = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

// One record as read from a buffer.
struct IndexEntry {
    std::size_t offset = 0;  // of the record in the buffer
    std::uint16_t id = 0;
    std::uint8_t flags = 0;
    std::uint8_t level = 0;
    std::size_t titleLength = 0;  // bytes before the title's NUL
    std::size_t Title() const { return offset + kRecordHeader; }
    std::size_t Next() const { return Title() + titleLength + 1; }
};

// The record at offset; false at the end of the list (a flags byte of 0, or a record that does not
// fit in the buffer with its NUL).
bool ReadIndexEntry(const std::uint8_t* bytes, std::size_t size, std::size_t offset,
                    IndexEntry* entry);

// Bytes of the records before the end of the list (the terminator not counted).
std::size_t IndexRecordsLength(const std::uint8_t* bytes, std::size_t size);
