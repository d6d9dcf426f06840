#pragma once

// Minimal form until the brush work lands.
// A brush laid along an object's outline; here only its name, its copy and its archive.

#include "platform/foundation/Object.h"

#include <memory>
#include <string>

class MNPathBrush : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new brush of the default preset.
    static std::shared_ptr<MNPathBrush> defaultPresetBrush();

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    std::shared_ptr<platform::Object> copy() const override;
    bool isEqual(const platform::Object& other) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string m_name;
};
