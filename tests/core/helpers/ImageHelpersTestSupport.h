#pragma once

// Small pixel fixtures shared by the image and bitmap tests.

#include "core/helpers/HelperLog.h"

#include "platform/graphics/Image.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace imagetests {

// B G R A of pixel (x, y), y counted from the top row in memory.
inline std::array<int, 4> pixel(const platform::Image& image, int x, int y)
{
    const platform::Image bgra = image.convertedToBGRA();
    const std::uint8_t* p = bgra.data() + std::size_t(y) * bgra.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A system-layout image whose pixels `fn(x, y)` gives as B G R A.
template <class Fn>
platform::Image makeImage(int width, int height, Fn&& fn)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<int, 4> bgra = fn(x, y);
            for (int i = 0; i < 4; ++i)
                bytes[(std::size_t(y) * width + x) * 4 + i] = static_cast<std::uint8_t>(bgra[i]);
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

inline platform::Image solid(int width, int height, std::array<int, 4> bgra)
{
    return makeImage(width, height, [&](int, int) { return bgra; });
}

// Collects what the helpers log while it lives.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view origin, int, std::string_view message) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(std::string(origin) + ": " + std::string(message));
        });
    }
    ~LogCapture() { HelperLog::setSink(m_previous); }
    std::vector<std::string> lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    bool contains(const std::string& text)
    {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    HelperLog::Sink m_previous;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace imagetests
