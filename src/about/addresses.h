#pragma once
// The web addresses the reader hands to the desktop's browser, all in this one place. The maker's
// site and the update server are on reserved example domains, which no real party can answer:
// the reader never sends anyone a request of its own accord, and these are where a distributor
// puts its own addresses.

// The maker's site, opened by the About box's link, and the link's text as the user reads it.
inline constexpr char16_t kMakerAddress[] = u"https://www.pelmora.example/";
inline constexpr char16_t kMakerLinkText[] = u"www.pelmora.example";

// The update server: scheme and host. The page's path and query follow it.
inline constexpr char16_t kUpdateServer[] = u"https://update.pelmora.example";
