/*
 * Builds the size list's texts from kSizeChoices and reads an entry's text back as a height.
 * StepSizeChoice walks the same fixed choices for zoom and ignores any inserted size.
 */
#include "fontchooser/size_choices.h"

#include <algorithm>

#include "fontchooser/list_search.h"

SizeList BuildSizeList(std::int32_t storedSize) {
    std::vector<std::int32_t> sizes(kSizeChoices.begin(), kSizeChoices.end());
    const bool listed = std::find(sizes.begin(), sizes.end(), storedSize) != sizes.end();
    // Example: stored 15 goes before the first larger choice, 16, so the list reads 14, 15, 16.
    // Stored 80 has no larger choice and is not inserted.
    if (storedSize != 0 && !listed) {
        const auto larger = std::find_if(sizes.begin(), sizes.end(),
                                         [storedSize](std::int32_t s) { return s > storedSize; });
        if (larger != sizes.end()) sizes.insert(larger, storedSize);
    }
    SizeList list;
    for (const std::int32_t size : sizes) list.entries.push_back(DecimalText(size));
    // Selection goes by text prefix. With 80 left out, no entry begins with "80", so selection
    // stays -1.
    if (storedSize != 0)
        list.selection = FindEntryWithPrefix(list.entries, DecimalText(storedSize));
    return list;
}

std::int32_t ParseSizeText(const std::u16string& text) {
    // The digit rule alone would read "-5" as -25; the sign is taken apart.
    const bool negative = !text.empty() && text.front() == u'-';
    std::int32_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i)
        value = value * 10 + (static_cast<std::int32_t>(text[i]) - 48);
    return negative ? -value : value;
}

std::int32_t StepSizeChoice(std::int32_t size, int step, std::int32_t defaultHeight) {
    // Example: size 0 with a defaultHeight of 16 steps to 18 or to 14, and size 15 steps to 16 or
    // 14. Size 72 stepping up finds nothing larger, and size itself is returned, so a size of 0 at
    // either end stays 0.
    const std::int32_t height = size != 0 ? size : defaultHeight;
    if (step > 0) {
        for (const std::int32_t choice : kSizeChoices)
            if (choice > height) return choice;
    } else if (step < 0) {
        for (auto it = kSizeChoices.rbegin(); it != kSizeChoices.rend(); ++it)
            if (*it < height) return *it;
    }
    return size;
}

std::u16string DecimalText(std::int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}
