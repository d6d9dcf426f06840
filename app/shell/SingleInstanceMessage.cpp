/*
 * Turns a list of paths into one newline-delimited text and back. make() escapes each path so that
 * a raw newline can only be a separator, which lets parse() split on newlines first and unescape
 * each line afterwards. Both use the same header constant, and parse() yields the full list or
 * nothing.
 */
#include "app/shell/SingleInstanceMessage.h"

namespace {

// Version 2 escapes its paths; a version 1 message (paths as they are) is refused rather than
// read with another meaning.
constexpr const char* kHeader = "MONDREL-OPEN 2\n";

std::string escaped(const std::string& path)
{
    std::string line;
    line.reserve(path.size());
    for (char c : path) {
        // The backslash is escaped too, or a name holding a backslash followed by n would come
        // back with a line break.
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

std::optional<std::string> unescaped(const std::string& line)
{
    std::string path;
    path.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            path += line[i];
            continue;
        }
        if (++i == line.size())
            return std::nullopt;
        if (line[i] == '\\')
            path += '\\';
        else if (line[i] == 'n')
            path += '\n';
        else
            return std::nullopt;
    }
    return path;
}

} // namespace

std::string SingleInstanceMessage::make(const std::vector<std::string>& absolutePaths)
{
    std::string message = kHeader;
    for (const auto& path : absolutePaths)
        message += escaped(path) + "\n";
    message += "\n";
    return message;
}

std::optional<std::vector<std::string>> SingleInstanceMessage::parse(const std::string& message)
{
    const std::string header = kHeader;
    if (message.size() > kMaximumBytes || message.compare(0, header.size(), header) != 0)
        return std::nullopt;
    std::vector<std::string> paths;
    std::size_t position = header.size();
    while (true) {
        const auto end = message.find('\n', position);
        if (end == std::string::npos)
            return std::nullopt; // unterminated
        const std::string line = message.substr(position, end - position);
        position = end + 1;
        // The empty line must end the message: the header plus one newline is a valid, empty list.
        if (line.empty())
            return position == message.size() ? std::optional(paths) : std::nullopt;
        auto path = unescaped(line);
        // front() has a character to read, as a non-empty line decodes to at least one.
        if (!path || path->front() != '/' || path->find('\0') != std::string::npos || paths.size() == kMaximumPaths)
            return std::nullopt;
        paths.push_back(std::move(*path));
    }
}
