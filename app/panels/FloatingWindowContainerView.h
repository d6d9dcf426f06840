#pragma once

// Minimal form until the floating panel windows land.
// Takes the panels whose placement is floating: it keeps their class names and the position
// name, logs that they are not shown, and builds no window.

#include <memory>
#include <string>
#include <vector>

class MNDocument;

class FloatingWindowContainerView {
public:
    void setDocument(const std::shared_ptr<MNDocument>& document) { m_document = document; }
    void setContentViewClassNames(const std::vector<std::string>& names);
    const std::vector<std::string>& contentViewClassNames() const { return m_names; }
    void setInitialWindowPositionForName(const std::string& name) { m_positionName = name; }
    const std::string& initialWindowPositionName() const { return m_positionName; }
    void teardown() { m_document.reset(); }

private:
    std::shared_ptr<MNDocument> m_document;
    std::vector<std::string> m_names;
    std::string m_positionName;
};
