#pragma once

// A run of letters of a typography input component: a location and a length. The range (0, 0)
// stands for the whole component wherever letters are laid out. Signed, so that a recipe's
// arithmetic on short names (n - 2 letters) gives an empty range rather than a huge one.

#include <cstdint>

struct MNTypographyLetterRange {
    std::int64_t location = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return location + length; }
    friend bool operator==(const MNTypographyLetterRange&, const MNTypographyLetterRange&) = default;
};

// The whole component.
inline constexpr MNTypographyLetterRange kTypographyWholeComponent {0, 0};
