#pragma once
// Hebrew text without its points: for copying a passage as unpointed text.

#include <string>
#include <string_view>

// Removes every vowel point, dagesh, shin and sin dot and cantillation mark (U+0591 to U+05C7,
// except the maqaf U+05BE and the sof pasuq U+05C3, punctuation that stays) and turns every
// pointed letter form (U+FB1D to U+FB4E with a canonical decomposition) into its bare letter.
// Letters, final forms, the maqaf, the sof pasuq, spaces and punctuation are kept in their order.
// For Hebrew with Latin punctuation and digits, as the book holds, the result is in Normalization
// Form C; other scripts pass through untouched.
std::u16string WithoutPoints(std::u16string_view text);
