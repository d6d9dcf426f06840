#pragma once

// Pictures and temporary folders shared by the image codec tests.

#include "platform/graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdlib.h>
#include <filesystem>
#include <string>
#include <vector>
#include "support/SourceTree.h"

namespace imageiotest {

// A premultiplied B G R A picture from a function giving straight (r, g, b, a).
template <class F>
platform::Image makeImage(int width, int height, F&& straight)
{
    std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto [r, g, b, a] = straight(x, y);
            std::uint8_t* p = &px[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = platform::premultiplyComponent(std::uint8_t(b), std::uint8_t(a));
            p[1] = platform::premultiplyComponent(std::uint8_t(g), std::uint8_t(a));
            p[2] = platform::premultiplyComponent(std::uint8_t(r), std::uint8_t(a));
            p[3] = std::uint8_t(a);
        }
    return platform::Image::createBGRAFromBytes(px.data(), width, height);
}

struct Rgba {
    int r, g, b, a;
};

// Pixel (x, y) of a system-layout image as straight-free premultiplied bytes.
inline Rgba pixelAt(const platform::Image& image, int x, int y)
{
    const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

// Largest per-byte difference of two same-sized system-layout images.
inline int maxDifference(const platform::Image& a, const platform::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x) {
            const int d = int(a.data()[std::size_t(y) * a.bytesPerRow() + std::size_t(x)]) -
                          int(b.data()[std::size_t(y) * b.bytesPerRow() + std::size_t(x)]);
            worst = std::max(worst, d < 0 ? -d : d);
        }
    return worst;
}

// A fresh folder under the system temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mondrel-imageio-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            out.push_back(entry.path().filename().string());
        return out;
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::vector<std::uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            out.insert(out.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return out;
}

// The regular files under the folder (hidden ones left out), sorted; none for a missing folder.
inline std::vector<std::string> filesUnder(const std::string& folder)
{
    std::vector<std::string> out;
    if (!std::filesystem::exists(folder))
        return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string fixturesDir()
{
    return std::string(MONDREL_FIXTURES_DIR) + "/imageio";
}

} // namespace imageiotest
