#pragma once

// The application-level image the interface works with: a size in points, one or more pixel
// representations (a double-resolution one first when present) and a template flag (template
// images are tinted by the interface). Immutable representations, so copies are cheap.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <vector>

class PlatformImage {
public:
    // The null image.
    PlatformImage() = default;
    // An image without representations of the size in points (filled by addRepresentation).
    explicit PlatformImage(platform::Size sizeInPoints) : m_size(sizeInPoints) {}
    // One representation; the size in points is its pixel size. Null for a null image.
    static PlatformImage withImage(const platform::Image& image);

    bool isNull() const { return m_representations.empty(); }
    explicit operator bool() const { return !isNull(); }

    platform::Size size() const { return m_size; }
    void setSize(platform::Size size) { m_size = size; }
    bool isTemplate() const { return m_template; }
    void setTemplate(bool isTemplate) { m_template = isTemplate; }

    const std::vector<platform::Image>& representations() const { return m_representations; }
    // Null images are not added.
    void addRepresentation(const platform::Image& image);
    // The pixels used where one bitmap stands for the whole image: the first representation.
    platform::Image primaryImage() const;

private:
    platform::Size m_size;
    bool m_template = false;
    std::vector<platform::Image> m_representations;
};
