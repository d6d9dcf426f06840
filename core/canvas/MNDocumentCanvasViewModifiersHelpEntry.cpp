/*
 * Turns a mask of the entry's own modifier bits into display text, and drops the link to the
 * owning help on teardown.
 */
#include "core/canvas/MNDocumentCanvasViewModifiersHelpEntry.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewModifiersHelpEntry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewModifiersHelpEntry>("MNDocumentCanvasViewModifiersHelpEntry",
                                                                      platform::Object::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewModifiersHelpEntry::teardown()
{
    m_help = nullptr;
    m_label.clear();
}

std::optional<std::string> MNDocumentCanvasViewModifiersHelpEntry::stringForModifierMask(std::int32_t mask)
{
    // The table's order, not the bit values, sets the order of the names: mask 6 gives "Meta+Alt",
    // mask 9 "Ctrl+Shift". Bits outside the table are ignored, so a mask of 16 alone yields no
    // string.
    static constexpr std::pair<std::int32_t, const char*> kKeys[] = {
        {kCommand, "Ctrl"}, {kControl, "Meta"}, {kOption, "Alt"}, {kShift, "Shift"}};
    std::string result;
    for (const auto& [bit, name] : kKeys) {
        if (!(mask & bit))
            continue;
        if (!result.empty())
            result += "+";
        result += name;
    }
    if (result.empty())
        return std::nullopt;
    return result;
}
