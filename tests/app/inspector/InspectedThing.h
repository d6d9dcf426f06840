#pragma once

// A model object for the property editor tests, written the way model classes are: every
// property has a setter that ignores equal values, registers its undo step and announces the
// change. It keeps the value a setter received, so tests can check the kind an editor wrote
// (the timeline interpolates only floats), counts the writes per key, and owns two colour
// handles on its canvas's palette. Two named actions count their calls.

#include "core/paint/MNColorHandleDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UndoManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MNColorHandle;
class MNColorsContainer;

namespace inspectortest {

class InspectedThing : public platform::Object, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The properties with their initial values: opacity 0.5f, amount 3.0, count 2, position
    // {10, 20}, frame {{1, 2}, {3, 4}}, vector / normal (1, 2, 3), time 0, name "Thing", notes "",
    // flag NO, isEditable YES, choice 0, tint opaque red, anything null.
    static std::shared_ptr<InspectedThing> create(const std::shared_ptr<platform::UndoManager>& undoManager = nullptr,
                                                  const std::shared_ptr<MNColorsContainer>& palette = nullptr);

    void teardown() override;
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    platform::Value get(const std::string& key) const;
    // The undoable, announcing store every setter goes through.
    bool set(const std::string& key, const platform::Value& value);
    int writes(const std::string& key) const;
    int totalWrites() const;
    int colorChanges() const { return m_colorChanges; }
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    const std::shared_ptr<MNColorHandle>& secondaryColorHandle() const { return m_secondaryColorHandle; }
    void setColorHandles(std::shared_ptr<MNColorHandle> first, std::shared_ptr<MNColorHandle> second);

    // The named actions: "doSomething:" and "rememberSender:".
    int actionCalls() const { return m_actionCalls; }
    const platform::Value& lastActionArgument() const { return m_lastActionArgument; }

private:
    std::map<std::string, platform::Value> m_values;
    std::map<std::string, int> m_writes;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorHandle> m_secondaryColorHandle;
    int m_colorChanges = 0;
    int m_actionCalls = 0;
    platform::Value m_lastActionArgument;
};

} // namespace inspectortest
