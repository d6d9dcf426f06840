#pragma once

// Minimal form until the brush work lands.
// A brush laid along an object's outline; here only its name, its copy, its archive and the
// two questions the canvas rect asks.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

class MNPathBrush : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new brush of the default preset.
    static std::shared_ptr<MNPathBrush> defaultPresetBrush();

    // Whether the brush can be laid along a path.
    virtual bool isValid() const { return true; }
    // The rect grown by `width` on every side for a valid brush, else the rect unchanged.
    virtual platform::Rect expandPathRectForBrushWithBrushWidth(const platform::Rect& rect, float width) const;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    std::shared_ptr<platform::Object> copy() const override;
    bool isEqual(const platform::Object& other) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string m_name;
};
