/*
 * Finds a resource by id with a binary search over the table, which must be sorted by id; an
 * absent id gives null.
 */
#include "content/resources.h"

#include <algorithm>

const RawResource* FindRawResource(const ResourceTable& table, std::uint16_t id) {
    const RawResource* end = table.entries + table.count;
    const RawResource* found =
        std::lower_bound(table.entries, end, id,
                         [](const RawResource& r, std::uint16_t want) { return r.id < want; });
    return found != end && found->id == id ? found : nullptr;
}
