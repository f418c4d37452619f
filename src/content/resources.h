#pragma once
// The program's built-in raw-data resources. The book compiler generates one table of them; the
// library it builds is linked into the reader (the real book) or into a test (a fixture book).

#include <cstddef>
#include <cstdint>

struct RawResource {
    std::uint16_t id;          // chunk number + 1000
    const std::uint8_t* data;  // the stored chunk: 6-byte header, payload, trailer
    std::size_t size;
};

struct ResourceTable {
    const RawResource* entries;
    std::size_t count;
};

// Defined by the generated chunk library that the program links; entries sorted by id.
extern const ResourceTable kProgramResources;

const RawResource* FindRawResource(const ResourceTable& table, std::uint16_t id);
