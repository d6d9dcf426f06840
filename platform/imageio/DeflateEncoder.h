#pragma once

// Our own deflate (the compressed format inside zlib streams, PNG files and ZIP channels),
// written for the bytes our exports hand it: filtered or predicted image rows, deflated in
// strips on many tasks. Matches are found through a hash of 4 bytes with short chains of
// candidates and, where the settings ask for it, one step of lazy matching; each block takes
// the cheapest of a dynamic code, the fixed code and stored bytes. Any inflater reads the
// result: codes are complete and at most 15 bits long, and every tree has at least two codes.
//
// A piece is one strip of a longer stream: the bytes before it (up to 32 KiB of them) are
// history that matches may reach back into, and a piece that is not the last ends on an empty
// stored block, so the next piece starts on a byte boundary and pieces simply follow each
// other. The output depends only on the bytes and the settings, never on threads or timing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::deflate {

struct Settings {
    int chain = 8;          // candidates tried for a match
    int lazy = 16;          // a match shorter than this waits to see whether the next byte starts a longer one
    int nice = 128;         // a match this long ends the search
    int minimumMatch = 4;   // shorter matches are sent as literals
    int hashBytes = 4;      // bytes a position's hash covers (4-8): only matches that long are found
    int longInsert = 32;    // of a longer match, only the first and last positions enter the hash
    int blockSymbols = 16384; // symbols per block before its code is built
    bool store = false;     // stored blocks only, nothing is searched
};

// For residuals of filtered image rows at zlib's levels 0-9 (the default, 6, keeps files as small
// as zlib's at its own level 6 with its filtered strategy).
Settings settingsForFilteredRows(int level);
// For byte differences of single channels, at speed first.
Settings settingsForFastChannels();

// Appends deflate blocks for data[start, end) to `out`. data[start - 32768 .. start) (as much as
// there is) may be matched; nothing at or beyond `end` is read. With `last` the final block ends
// the stream (then padded to a byte); otherwise an empty stored block ends the piece.
void compressPiece(const std::uint8_t* data, std::size_t start, std::size_t end, bool last, const Settings& settings,
                   std::vector<std::uint8_t>& out);

// The two bytes in front of a zlib stream of a 32 KiB window, without a dictionary, flagged with
// the class of zlib's `level`.
std::uint16_t zlibHeader(int level);

// The code lengths a block's code is built from: at most `limit` bits for `count` symbols of the
// given frequencies, a complete code with at least two words, longer words never to more
// frequent symbols. Public so that the rare skewed counts that need the limit can be tried.
void codeLengthsForFrequencies(const std::uint32_t* frequencies, int count, int limit, std::uint8_t* lengths);

} // namespace platform::deflate
