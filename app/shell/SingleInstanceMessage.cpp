#include "app/shell/SingleInstanceMessage.h"

namespace {

constexpr const char* kHeader = "MONDREL-OPEN 1\n";

} // namespace

std::string SingleInstanceMessage::make(const std::vector<std::string>& absolutePaths)
{
    std::string message = kHeader;
    for (const auto& path : absolutePaths)
        message += path + "\n";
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
        std::string line = message.substr(position, end - position);
        position = end + 1;
        if (line.empty())
            return position == message.size() ? std::optional(paths) : std::nullopt;
        if (line.front() != '/' || line.find('\0') != std::string::npos || paths.size() == kMaximumPaths)
            return std::nullopt;
        paths.push_back(std::move(line));
    }
}
