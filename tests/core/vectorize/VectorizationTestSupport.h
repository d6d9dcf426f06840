/*
 * Turns pictures written as text, or computed pixel by pixel, into byte buffers with four bytes
 * per pixel, row after row, and wraps such a buffer as an image descriptor. The buffer carries no
 * size, so the width and height given to imageOf must match the rows it was built from.
 */
#pragma once

// Small pictures for the vectorization tests: rows of characters, one colour per character.

#include "core/render/MNImageDescriptor.h"
#include "platform/graphics/Image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vectorizationtest {

// B, G, R, A bytes of the rows; each character's colour from the table ('.' transparent).
inline std::vector<std::uint8_t> bytesOfRows(const std::vector<std::string>& rows,
                                             const std::map<char, std::array<std::uint8_t, 4>>& colours = {})
{
    std::vector<std::uint8_t> bytes;
    for (const auto& row : rows)
        for (char c : row) {
            // The table comes first, so it can recolour even '.'. Other characters get their
            // products modulo 256: 'a' (97) becomes {5, 123, 21, 255}, and the odd factors keep
            // different characters apart.
            std::array<std::uint8_t, 4> bgra;
            if (const auto found = colours.find(c); found != colours.end())
                bgra = found->second;
            else if (c == '.')
                bgra = {0, 0, 0, 0};
            else
                bgra = {std::uint8_t(c * 37), std::uint8_t(c * 91), std::uint8_t(c * 53), 255};
            bytes.insert(bytes.end(), bgra.begin(), bgra.end());
        }
    return bytes;
}

inline std::vector<std::uint8_t> bytesOf(int width, int height, const std::function<void(int, int, std::uint8_t*)>& pixel)
{
    // Starts zeroed, so a pixel the callback leaves alone stays transparent.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel(x, y, bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4);
    return bytes;
}

inline std::shared_ptr<MNImageDescriptor> imageOf(const std::vector<std::uint8_t>& bytes, int width, int height)
{
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), width, height));
}

} // namespace vectorizationtest
