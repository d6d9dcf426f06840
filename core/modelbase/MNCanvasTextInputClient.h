#pragma once

// The text-input side of an object that takes typing on the canvas (a text object's container
// while no single letter is selected). The canvas view forwards the input method's calls to it;
// ranges are in UTF-16 code units, as input methods count.

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <string>

struct MNTextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const MNTextRange&, const MNTextRange&) = default;
};

class MNCanvasTextInputClient
{
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    virtual ~MNCanvasTextInputClient() = default;
    virtual bool wantsTextInputClientMethodsCalled() const = 0;
    // A replacement range of {kNotFound, 0} means "the current selection or marked text".
    virtual void insertText(const std::u16string& text, MNTextRange replacementRange) = 0;
    virtual void setMarkedText(const std::u16string& text, MNTextRange selectedRange, MNTextRange replacementRange) = 0;
    virtual void unmarkText() = 0;
    virtual MNTextRange selectedRange() const = 0;
    virtual MNTextRange markedRange() const = 0;
    virtual bool hasMarkedText() const = 0;
    virtual std::u16string attributedSubstringForProposedRange(MNTextRange range) const = 0;
    // In view coordinates (y up).
    virtual platform::Rect firstRectForCharacterRange(MNTextRange range) const = 0;
    virtual std::size_t characterIndexForPoint(platform::Point viewPoint) const = 0;
};
