/*
 * Reads the record format set out in index_records.h. ReadIndexEntry fills an entry only when the
 * record's header and its NUL-terminated title both fit before size. IndexRecordsLength steps from
 * record to record by Next until a read fails.
 */
#include "index/index_records.h"

bool ReadIndexEntry(const std::uint8_t* bytes, std::size_t size, std::size_t offset,
                    IndexEntry* entry) {
    if (!bytes || offset + kRecordHeader >= size) return false;
    const std::uint8_t* record = bytes + offset;
    if (record[2] == 0) return false;
    std::size_t n = 0;
    while (offset + kRecordHeader + n < size && record[kRecordHeader + n] != 0) ++n;
    if (offset + kRecordHeader + n >= size) return false;  // no NUL before the end
    entry->offset = offset;
    // The id is stored low byte first: the bytes 0x34, 0x12 give id 0x1234.
    entry->id = static_cast<std::uint16_t>(record[0] | (record[1] << 8));
    entry->flags = record[2];
    entry->level = record[3];
    entry->titleLength = n;
    return true;
}

std::size_t IndexRecordsLength(const std::uint8_t* bytes, std::size_t size) {
    IndexEntry entry;
    std::size_t offset = 0;
    while (ReadIndexEntry(bytes, size, offset, &entry)) offset = entry.Next();
    return offset;
}
