/*
 * Sets up text containers in one known font for the text tests. containerWithText attaches an
 * Owner as delegate, then sets font and text between one pair of change calls and, given an owner,
 * empties its undo stack. The container asks the Owner for its undo manager, change manager and
 * transform, so a test steers or reads them through the same public fields. Containers that are
 * given one Owner share its undo stack and its counter.
 */
#pragma once

// Text tests: a shipped font (so outlines stay the same from run to run), a container owner
// that counts what it is told, and small geometry helpers.

#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace texttest {

// A bold sans installed with the application's fonts.
inline platform::Font shippedFont(double size = 80)
{
    auto font = platform::Font::withName("NimbusSans-Bold", size);
    // EXPECT records the failure and goes on, so the fallback below still hands the caller a
    // usable font and the test fails with this message, not by reading an empty optional.
    EXPECT_TRUE(font.has_value()) << "NimbusSans-Bold is not installed";
    return font ? *font : platform::Font::defaultFont(size);
}

class Owner : public platform::Object, public MNTextContainerDelegateProtocol
{
public:
    // The lambda runs at once, so grouping by event is already off before a container can ask for
    // the manager.
    std::shared_ptr<platform::UndoManager> undo = [] {
        auto u = platform::UndoManager::create();
        u->setGroupsByEvent(false);
        return u;
    }();
    std::shared_ptr<MNObjectsChangeManager> changes = std::make_shared<MNObjectsChangeManager>();
    platform::AffineTransform transform;
    // containerWithText does not reset this, so changes reported while it fills the container stay
    // counted; compare with a value read beforehand.
    int didChangeCount = 0;

    std::shared_ptr<MNObjectsContainer> textContainerRequestsObjectsContainer(const MNTextContainer&) override
    {
        return nullptr;
    }
    std::shared_ptr<MNObjectsChangeManager>
    textContainerRequestsChangeManager(const MNTextContainer&) override
    {
        return changes;
    }
    std::shared_ptr<platform::UndoManager> textContainerRequestsUndoManager(const MNTextContainer&) override
    {
        return undo;
    }
    void textContainerDidChange(MNTextContainer&) override { ++didChangeCount; }
    platform::AffineTransform lettersTransformForTextContainer(const MNTextContainer&) override
    {
        return transform;
    }
    bool supportsJustifiedTextAlignment() const override { return false; }
    std::shared_ptr<MNStylePreset>
    presetToUseWhenSelectingFontsForTextContainer(const MNTextContainer&) override
    {
        return nullptr;
    }
    std::shared_ptr<MNTimelineAnimateableObject> textContainerDelegateAsAnimateableObject() override
    {
        return nullptr;
    }
};

// A container in the shipped font holding `text`, owned by `owner`.
inline std::shared_ptr<MNTextContainer> containerWithText(const std::shared_ptr<Owner>& owner,
                                                          const std::u16string& text, double size = 80)
{
    auto container = MNTextContainer::create();
    container->setTextContainerDelegate(owner);
    container->beginChanges();
    container->setFont(shippedFont(size));
    container->setText(text);
    container->endChanges();
    // Filling the container can leave undo steps behind. The check allows a null owner.
    if (owner)
        owner->undo->removeAllActions();
    return container;
}

inline platform::Point center(const platform::Rect& r)
{
    return platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

inline std::string utf8(const std::u16string& text)
{
    std::string out;
    // Works unit by unit: ASCII stays, each other UTF-16 unit becomes '?'. A character stored as a
    // surrogate pair therefore gives two question marks.
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace texttest
