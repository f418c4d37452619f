/*
 * Case folding covers only ASCII A to Z. Sorting and prefix search use the same Fold, so they
 * agree on which names count as equal.
 */
#include "fontchooser/list_search.h"

#include <algorithm>

namespace {

char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool FoldedLess(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

}  // namespace

int FindEntryWithPrefix(const std::vector<std::u16string>& entries, const std::u16string& prefix) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::u16string& entry = entries[i];
        // An entry shorter than the prefix cannot begin with it. This check also keeps std::equal
        // within the entry. An empty prefix matches the first entry.
        if (entry.size() < prefix.size()) continue;
        if (std::equal(prefix.begin(), prefix.end(), entry.begin(),
                       [](char16_t x, char16_t y) { return Fold(x) == Fold(y); }))
            return static_cast<int>(i);
    }
    return -1;
}

void SortListEntries(std::vector<std::u16string>& entries) {
    // Names that differ only in case keep the order they came in.
    std::stable_sort(entries.begin(), entries.end(), FoldedLess);
}
