#pragma once

// One line of a modifiers help: the modifier keys (the help's own bits, not the platform's
// flags) and what holding them does to the drag.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

class MNDocumentCanvasViewModifiersHelp;

class MNDocumentCanvasViewModifiersHelpEntry : public platform::Object
{
public:
    static constexpr std::int32_t kCommand = 1; // shown as "Ctrl": it switches snapping off
    static constexpr std::int32_t kOption = 2;  // shown as "Alt"
    static constexpr std::int32_t kControl = 4; // shown as "Meta"
    static constexpr std::int32_t kShift = 8;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithModifiersHelp(MNDocumentCanvasViewModifiersHelp* help) { m_help = help; }
    void teardown() override;

    MNDocumentCanvasViewModifiersHelp* help() const { return m_help; }
    std::int32_t modifierMask() const { return m_modifierMask; }
    void setModifierMask(std::int32_t mask) { m_modifierMask = mask; }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }

    // The keys of the set bits joined by "+", in the order Ctrl, Meta, Alt, Shift; none for 0.
    static std::optional<std::string> stringForModifierMask(std::int32_t mask);

private:
    MNDocumentCanvasViewModifiersHelp* m_help = nullptr;
    std::int32_t m_modifierMask = 0;
    std::string m_label;
};
