#pragma once

// A small model class for the archive and undo tests, written the way every model class is
// (docs/CONVENTIONS.md walks through it): a colour swatch with a name, an opacity, a place,
// a free-form payload, child swatches that point back at their parent, and a shared link.

#include "platform/foundation/Object.h"
#include "platform/foundation/UndoManager.h"

#include <memory>
#include <string>
#include <vector>

namespace foundationtest {

class Swatch : public platform::Object {
public:
    static std::shared_ptr<Swatch> create(std::string name);

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    platform::Point origin() const { return m_origin; }
    void setOrigin(platform::Point origin);
    // Any value kind; archived with the standard value classes.
    const platform::Value& payload() const { return m_payload; }
    void setPayload(platform::Value payload);

    const std::vector<std::shared_ptr<Swatch>>& children() const { return m_children; }
    void addChild(const std::shared_ptr<Swatch>& child);
    std::shared_ptr<Swatch> parent() const { return m_parent.lock(); } // not owned
    std::shared_ptr<Swatch> linked() const { return m_linked; }         // shared, not owned alone
    void setLinked(std::shared_ptr<Swatch> linked) { m_linked = std::move(linked); }

    void setUndoManager(std::shared_ptr<platform::UndoManager> undoManager) { m_undoManager = std::move(undoManager); }
    void resetOpacity() { setOpacity(1.0f); }

    // What an owner hears about changed children (in the model: the document marks itself
    // dirty and redraws).
    int childChangeCount() const { return m_childChangeCount; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    void markContentAsDirty();

    std::string m_name;
    float m_opacity = 1.0f;
    platform::Point m_origin;
    platform::Value m_payload;
    std::vector<std::shared_ptr<Swatch>> m_children;
    std::weak_ptr<Swatch> m_parent;
    std::shared_ptr<Swatch> m_linked;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    int m_childChangeCount = 0;
};

// Tears down every swatch reachable from the value (for tests that read damaged files, whose
// graphs may hold strong cycles no owner knows about).
void tearDownReachable(const platform::Value& value);

} // namespace foundationtest
