#pragma once

// A group header of an image browser: the thumbnails listed after it, up to the next header,
// belong to its group. 24 points high, 26 with the large font.

#include "core/canvas/ImageBrowserBaseItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ImageBrowserGroupItem : public ImageBrowserBaseItem
{
public:
    // Title alignments, as text containers number them.
    static constexpr std::int64_t kAlignmentLeft = 0;
    static constexpr std::int64_t kAlignmentRight = 1;
    static constexpr std::int64_t kAlignmentCenter = 2;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<ImageBrowserGroupItem> create(std::optional<std::string> groupTitle);

    const std::optional<std::string>& groupTitle() const { return m_groupTitle; }
    void setGroupTitle(std::optional<std::string> title) { m_groupTitle = std::move(title); }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool flag) { m_drawsBackground = flag; }
    // 21-point title in a 26-point header instead of 13 in 24.
    bool useLargeFont() const { return m_useLargeFont; }
    void setUseLargeFont(bool flag) { m_useLargeFont = flag; }
    bool useBoldFont() const { return m_useBoldFont; }
    void setUseBoldFont(bool flag) { m_useBoldFont = flag; }
    std::int64_t textAlignment() const { return m_textAlignment; }
    void setTextAlignment(std::int64_t alignment) { m_textAlignment = alignment; }

    double headerHeight() const { return m_useLargeFont ? 26.0 : 24.0; }

private:
    std::optional<std::string> m_groupTitle;
    bool m_drawsBackground = true;
    bool m_useLargeFont = false;
    bool m_useBoldFont = false;
    std::int64_t m_textAlignment = kAlignmentLeft;
};
