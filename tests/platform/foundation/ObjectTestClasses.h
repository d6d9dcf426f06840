/*
 * Node offers the runtime one property of several kinds, such as float, integer, object,
 * dictionary and read-only text, and SubNode extends it to test inheritance. Their setters hold a
 * ChangeAnnouncement around the assignment, so it begins while the old value is in place and ends
 * after the new one is stored. The static classInfo() describes a class, and the virtual
 * objectClass() links an instance to that description.
 */
#pragma once

// Small model classes for the object runtime tests.

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace objecttest {

class Node : public platform::Object {
public:
    // Builds in two steps, default construction and then initWithName(), which stores the name
    // without a ChangeAnnouncement, unlike setName().
    static std::shared_ptr<Node> create(std::string name)
    {
        auto node = std::make_shared<Node>();
        node->initWithName(std::move(name));
        return node;
    }
    void initWithName(std::string name) { m_name = std::move(name); }

    static const platform::ClassInfo& classInfo();
    // Has to be overridden in each subclass; otherwise its instances answer with the parent's
    // class and the subclass's own keys are not found.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name)
    {
        // Must be a named local declared before the assignment: a temporary would end at its own
        // semicolon, before the value changes.
        platform::ChangeAnnouncement a(this, "name");
        m_name = name;
    }
    float opacity() const { return m_opacity; }
    void setOpacity(float v)
    {
        platform::ChangeAnnouncement a(this, "opacity");
        m_opacity = v;
    }
    std::int32_t count() const { return m_count; }
    void setCount(std::int32_t v)
    {
        platform::ChangeAnnouncement a(this, "count");
        m_count = v;
    }
    std::shared_ptr<Node> child() const { return m_child; }
    void setChild(std::shared_ptr<Node> child)
    {
        platform::ChangeAnnouncement a(this, "child");
        m_child = std::move(child);
    }
    const platform::ValueDictionary& settings() const { return m_settings; }
    void setSettings(platform::ValueDictionary v)
    {
        platform::ChangeAnnouncement a(this, "settings");
        m_settings = std::move(v);
    }
    // Derived from name.
    std::string title() const { return "Title: " + m_name; }

    void simplifyPath() { ++simplifyCount; }
    void newRandomSeed(const platform::Value& sender) { seedSenders.push_back(sender); }

    std::shared_ptr<platform::Object> copy() const override
    {
        // The copy constructor carries over the name, numbers, settings and recorded senders. The
        // child is then cleared, so that original and copy do not share one. The result is a Node,
        // so a subclass with fields of its own to keep must override this.
        auto copy = std::make_shared<Node>(*this);
        copy->m_child = nullptr;
        return copy;
    }

    bool visible = true; // a property straight on a data member
    int simplifyCount = 0;
    std::vector<platform::Value> seedSenders;

private:
    std::string m_name;
    float m_opacity = 1.0f;
    std::int32_t m_count = 0;
    std::shared_ptr<Node> m_child;
    platform::ValueDictionary m_settings;
};

class SubNode : public Node {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double extra() const { return m_extra; }
    void setExtra(double v)
    {
        platform::ChangeAnnouncement a(this, "extra");
        m_extra = v;
    }
    void reset() { m_extra = 0; }

private:
    double m_extra = 0;
};

// Registers itself but forgets to override objectClass(): it answers as a Node.
class ForgetfulNode : public Node {
public:
    static const platform::ClassInfo& classInfo();
};

// Collects runtime reports for the life of the fixture.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    // Holds reports in order of arrival; tests clear it between steps to count afresh. The handler
    // takes no lock when it appends.
    std::vector<std::string> messages;
};

} // namespace objecttest
