#pragma once

// A rectangle that archives like a real shape: a style of its own, a transform, a fill colour
// and a name besides its rectangle. The large-document benchmarks and the saved-bytes test use
// it, so both see the key mix a document of real shapes writes.

#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVColorHelper.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <string>

namespace doctest {

class StyledShape : public Rect {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<StyledShape>("MNTestStyledShapeObject", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The n-th shape of a grid: its place, name, colour and transform follow from n alone.
    static std::shared_ptr<StyledShape> make(const std::shared_ptr<MNObjectsContainer>& container, int n)
    {
        auto shape = std::make_shared<StyledShape>();
        shape->rect = platform::Rect((n % 100) * 3.0, (n / 100) * 4.0, 2, 3);
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        shape->transform = platform::AffineTransform(1, 0, 0, 1, n * 0.5, -n * 0.25);
        shape->fill = platform::Color::rgb((n % 7) / 7.0, (n % 11) / 11.0, (n % 13) / 13.0, 1);
        shape->setUserName("Shape " + std::to_string(n));
        shape->setFilterCollection(MNFilterCollection::createForSingleObject(container));
        return shape;
    }

    platform::AffineTransform transform;
    std::optional<platform::Color> fill;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Rect::encodeWithCoder(coder);
        coder.encodeObject(platform::Value(transform), "transform");
        HVColorHelper::archivePlatformColorForKeyWithCoder(fill, "fillColor", coder);
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Rect::initWithCoder(coder);
        const platform::Value stored = coder.decodeObjectOfClasses({"NSValue"}, "transform");
        if (auto t = stored.asAffineTransform())
            transform = *t;
        fill = HVColorHelper::unarchivePlatformColorForKeyWithCoder("fillColor", coder);
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<StyledShape>(Rect::copy());
        made->transform = transform;
        made->fill = fill;
        return made;
    }
};

} // namespace doctest
