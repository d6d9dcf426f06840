#pragma once

// The target of the buttons the inspector puts into its descriptions. Buttons call actions by
// name, and only names this class registers run; each reaches the inspector while it lives.

#include "platform/foundation/Object.h"

#include <QPointer>

class InspectorContentView;

class InspectorContentViewActions : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<InspectorContentViewActions> create(InspectorContentView* inspector);
    InspectorContentView* inspector() const { return m_inspector; }
    void teardown() override { m_inspector = nullptr; }

private:
    QPointer<InspectorContentView> m_inspector;
};
