#pragma once

// The message a second launch sends to the running instance: a header line, one absolute path
// per line, an empty line. A path is written with its backslashes doubled and its line breaks
// as "\n", so any file name arrives as it was. Anything else -- relative paths, NUL bytes,
// other escapes, too many paths, too many bytes, data after the end -- is refused whole.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class SingleInstanceMessage {
public:
    static constexpr std::size_t kMaximumBytes = 256 * 1024;
    static constexpr std::size_t kMaximumPaths = 256;

    static std::string make(const std::vector<std::string>& absolutePaths);
    // The paths, or none when the message is malformed.
    static std::optional<std::vector<std::string>> parse(const std::string& message);
};
