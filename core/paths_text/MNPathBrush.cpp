/*
 * Gives a brush its registered class, its name and its archive form. The name is the brush's
 * entire stored state, so copying, comparing and archiving each carry that one string and must be
 * extended together when a field is added.
 */
#include "core/paths_text/MNPathBrush.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNPathBrush::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathBrush>("MNPathBrush", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("name", &MNPathBrush::name, &MNPathBrush::setName)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathBrush)

std::shared_ptr<MNPathBrush> MNPathBrush::defaultPresetBrush()
{
    auto brush = std::make_shared<MNPathBrush>();
    brush->m_name = "Default";
    return brush;
}

platform::Rect MNPathBrush::expandPathRectForBrushWithBrushWidth(const platform::Rect& rect, float width) const
{
    if (!isValid())
        return rect;
    // Negative insets grow the rect: (0, 0, 100, 50) with width 4 becomes (-4, -4, 108, 58).
    return platform::rectInset(rect, -width, -width);
}

std::shared_ptr<platform::Object> MNPathBrush::copy() const
{
    // Created through the object's own class, so a subclass that overrides objectClass() is copied
    // as itself.
    auto made = std::dynamic_pointer_cast<MNPathBrush>(objectClass().create());
    if (made)
        made->m_name = m_name;
    return made;
}

bool MNPathBrush::isEqual(const platform::Object& other) const
{
    auto* brush = dynamic_cast<const MNPathBrush*>(&other);
    return brush && brush->m_name == m_name;
}

void MNPathBrush::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeString(m_name, "name");
}

void MNPathBrush::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    // An archive without a name gives an empty one.
    m_name = coder.decodeString("name").value_or("");
}
