#pragma once

// Shared pieces of the rendering tests: a capture of log lines, and pixel reads of images in
// the system layout (premultiplied B, G, R, A; rows top first) addressed y-up like drawing.

#include "core/helpers/HelperLog.h"

#include "platform/graphics/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace rendertest {

class LogCapture
{
public:
    LogCapture()
    {
        m_previous =
            HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
                std::lock_guard lock(m_mutex);
                m_lines.emplace_back(message);
            });
    }
    ~LogCapture() { HelperLog::setSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    bool contains(std::string_view text) const
    {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    HelperLog::Sink m_previous;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Premultiplied B, G, R, A of the pixel at (x, y), y counted from the bottom row.
inline std::array<int, 4> bgraAt(const platform::Image& image, int x, int y)
{
    const platform::Image bgra = image.convertedToBGRA();
    const int row = bgra.height() - 1 - y;
    const std::uint8_t* p =
        bgra.data() + static_cast<std::size_t>(row) * bgra.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline int alphaAt(const platform::Image& image, int x, int y)
{
    return bgraAt(image, x, y)[3];
}

MATCHER_P4(BGRANear, b, g, r, a, "")
{
    const int tolerance = 2;
    return std::abs(arg[0] - b) <= tolerance && std::abs(arg[1] - g) <= tolerance &&
           std::abs(arg[2] - r) <= tolerance && std::abs(arg[3] - a) <= tolerance;
}

} // namespace rendertest
