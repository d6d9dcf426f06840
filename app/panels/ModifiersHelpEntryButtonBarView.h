#pragma once

// One line of the canvas's modifier-key help in the canvas button bar: the keys, then what
// they do, vertically centred with a 4-point gap.

#include <QFont>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A help line as the canvas hands it over. Each line carries a serial number of its own, given
// when it is made, so bar items keep their identity without relying on addresses.
class ModifiersHelpEntry {
public:
    ModifiersHelpEntry(std::uint32_t modifierMask, std::string label);

    std::uint32_t modifierMask() const { return m_modifierMask; }
    const std::string& label() const { return m_label; }
    std::uint64_t serial() const { return m_serial; }
    // The keys of the set bits: 1 command (Ctrl), 4 control (Meta), 2 option (Alt), 8 shift, in
    // that order, joined by "+"; none when no known bit is set.
    static std::optional<std::string> stringForModifierMask(std::uint32_t mask);

private:
    std::uint32_t m_modifierMask;
    std::string m_label;
    std::uint64_t m_serial;
};

using ModifiersHelpEntryList = std::vector<std::shared_ptr<const ModifiersHelpEntry>>;

class ModifiersHelpEntryButtonBarView : public QWidget {
public:
    explicit ModifiersHelpEntryButtonBarView(std::shared_ptr<const ModifiersHelpEntry> entry, QWidget* parent = nullptr);

    const std::shared_ptr<const ModifiersHelpEntry>& entry() const { return m_entry; }
    static QFont modifiersFont();
    static QFont labelFont();
    int requiredWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const ModifiersHelpEntry> m_entry;
};
