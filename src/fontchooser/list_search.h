#pragma once
// How the dialog's list boxes order and find their entries: sorted without regard to case, and
// searched from the top for the first entry that begins with a text, without regard to case.

#include <string>
#include <vector>

// The index of the first entry that begins with prefix, or -1.
int FindEntryWithPrefix(const std::vector<std::u16string>& entries, const std::u16string& prefix);

// Sorts entries as a sorted list box shows them.
void SortListEntries(std::vector<std::u16string>& entries);
