/*
 * Builds a style preset by dressing one reference object in filters and then capturing it. The
 * constructor sets up a canvas and places the object the base calls for; add() hangs filters on
 * that object, the setters tune them or the objects nested in them, and preset() reads the result
 * off the object. The setters all end in put(), which writes by key. A missing object, an unknown
 * filter class or a refused key ends the process through fail(), so callers get no error value to
 * check.
 */
#include "app/tools/StylePresetWorkbench.h"

#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace stylepresets {

namespace {

// Exits the whole process with status 1. std::exit does not unwind the stack, so a Workbench that
// is a local variable is not torn down on this path.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "style presets: %s\n", message.c_str());
    std::exit(1);
}

template <class T>
std::shared_ptr<T> placed(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The transform is set only on types that have a setter for it; the others keep what their
    // initialisation gave them. Scale 100 with offset 20 centres the object on the 140-point
    // canvas: 20 + 100 + 20.
    if constexpr (requires { object->setMaskTransform(platform::AffineTransform()); })
        object->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 20, 20));
    canvas->addObject(object);
    return object;
}

// A refused key is detected by the false that setValueForKey returns. Its argument order is value
// first, then key, the reverse of this function's.
void put(const std::shared_ptr<platform::Object>& target, const std::string& key, const platform::Value& value)
{
    if (!target)
        fail("no object for the key " + key);
    if (!target->setValueForKey(value, key))
        fail(target->objectClass().name() + " takes no value for " + key);
}

} // namespace

platform::Color rgb(double r, double g, double b, double a)
{
    return platform::Color::rgb(r, g, b, a);
}

platform::Color hex(const char* text, double a)
{
    unsigned value = 0;
    // Null is tested before the first character is read, and again when the message is built,
    // since a std::string cannot be made from a null pointer.
    if (!text || text[0] != '#' || std::sscanf(text + 1, "%6x", &value) != 1)
        fail(std::string("not a colour: ") + (text ? text : ""));
    // "#FF8000" is read as 0xFF8000, which splits into 255, 128 and 0 and gives 1.0, about 0.502
    // and 0.0.
    return rgb(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0, a);
}

Workbench::Workbench(Base base) : m_canvas(MNObjectsContainer::create()), m_base(base)
{
    m_canvas->setSize(platform::Size(140, 140));
    switch (base) {
    case Base::Shape:
        m_object = placed<MNStarObject>(m_canvas);
        break;
    case Base::Background:
        m_object = placed<MNBackgroundObject>(m_canvas);
        break;
    case Base::Image: {
        auto image = placed<MNImageObject>(m_canvas);
        image->setImageRef(HVImageHelper::createImageRefFromPNGNamed("SampleImageForThumbnails"));
        if (image->imageRef().isNull())
            fail("the sample image is missing: run scripts/draw-style-preset-images.py");
        m_object = image;
        break;
    }
    case Base::LensFlare:
        m_object = placed<MNLenseFlareObject>(m_canvas);
        break;
    }
}

// The teardown runs in the destructor's body, while m_object still holds its reference; the
// members are released afterwards.
Workbench::~Workbench()
{
    m_canvas->teardown();
}

// Null when the object is not a lens flare, so callers must check unless they chose that base.
std::shared_ptr<MNLenseFlareObject> Workbench::lensFlare() const
{
    return std::dynamic_pointer_cast<MNLenseFlareObject>(m_object);
}

// Suitability is checked before the filter joins the collection. Tune the returned filter only
// after this call, because insertion also assigns default values.
std::shared_ptr<MNBaseFilter> Workbench::add(const std::string& filterClassName)
{
    const MNFilterClass filterClass = MNFilterClass::named(filterClassName);
    if (!filterClass)
        fail("no filter class " + filterClassName);
    auto filter = filterClass.newFilter();
    if (!filter->isValidForObject(*m_object))
        fail(filterClassName + " does not suit a " + m_object->className());
    m_object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, m_object);
    return filter;
}

// The separate setter names fix the type stored in the Value: set(target, key, 3) stores the
// double 3.0, while setInt stores an integer.
void Workbench::set(const std::shared_ptr<platform::Object>& target, const std::string& key, double value)
{
    put(target, key, platform::Value(value));
}

void Workbench::setInt(const std::shared_ptr<platform::Object>& target, const std::string& key, std::int64_t value)
{
    put(target, key, platform::Value(value));
}

void Workbench::setBool(const std::shared_ptr<platform::Object>& target, const std::string& key, bool value)
{
    put(target, key, platform::Value(value));
}

void Workbench::setPoint(const std::shared_ptr<platform::Object>& target, const std::string& key, platform::Point value)
{
    put(target, key, platform::Value(value));
}

void Workbench::setColor(const std::shared_ptr<platform::Object>& target, const std::string& key, platform::Color color)
{
    // The handle is created with this canvas's colour container, so it suits targets on this
    // canvas; dotDocument() uses its own canvas's container instead.
    put(target, key, platform::Value(MNColorHandle::createWithColor(m_canvas->colorsContainer(), nullptr, color)));
}

void Workbench::setObject(const std::shared_ptr<platform::Object>& target, const std::string& key,
                          const std::shared_ptr<platform::Object>& value)
{
    put(target, key, platform::Value(value));
}

// Fetches a nested object so that it can be the target of further setters. A null target and a key
// holding no object end in the same failure.
std::shared_ptr<platform::Object> Workbench::objectFor(const std::shared_ptr<platform::Object>& target,
                                                       const std::string& key) const
{
    auto value = target ? target->valueForKey(key).asObject() : nullptr;
    if (!value)
        fail("no object under " + key);
    return value;
}

// Steps are added in the order given, without sorting; an empty list adds none.
std::shared_ptr<MNGradient> Workbench::gradient(const std::vector<Stop>& stops) const
{
    auto gradient = MNGradient::createEmpty();
    for (const Stop& stop : stops) {
        auto step = gradient->addGradientStep();
        step->setPosition(float(stop.position));
        // Converted to generic RGB first, so that the four components can be read as red, green,
        // blue and alpha whatever space the stop's colour came in.
        const auto rgba = stop.color.toGenericRGB().components;
        if (!step->colorHandle() || !step->colorHandle()->color())
            fail("a gradient step without colour");
        // The step's own colour is changed in place and its handle kept, which is why both must
        // exist.
        step->colorHandle()->color()->setRAndGAndBAndA(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    return gradient;
}

void Workbench::setGradient(const std::shared_ptr<platform::Object>& target, const std::vector<Stop>& stops,
                            const std::string& key)
{
    put(target, key, platform::Value(gradient(stops)));
}

void Workbench::setMaterial(const std::shared_ptr<platform::Object>& filterWithMaterial, platform::Color background,
                            const std::vector<Light>& lights, const std::string& key)
{
    // A fresh material is filled completely before it is put under the key, so nothing from the
    // previous one carries over. With no lights given, only the background is set.
    auto material = MNShadedMaterial::create();
    material->setBackgroundColor(background);
    for (const Light& light : lights) {
        auto made = MNShadedMaterialLight::create(material);
        made->setNormal(HVNormalValue::create(float(light.x), float(light.y), float(light.z)));
        made->setBrightness(float(light.brightness));
        made->setFocus(float(light.focus));
        made->setClamp(float(light.clamp));
        made->setTransmittance(float(light.transmittance));
        made->setColorHandle(MNColorHandle::createWithColor(nullptr, nullptr, light.color));
        material->addLight(made);
    }
    put(filterWithMaterial, key, platform::Value(material));
}

std::shared_ptr<platform::Object> Workbench::dotDocument(platform::Color color) const
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(10, 10));
    auto dot = std::make_shared<MNEllipseObject>();
    dot->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // Scale 10 at the origin makes the dot fill its 10-point canvas, with no margin.
    dot->setMaskTransform(platform::AffineTransform(10, 0, 0, 10, 0, 0));
    canvas->addObject(dot);
    auto fill = MNFilterClass::named("MNFillWithColorFilter").newFilter();
    dot->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, dot);
    put(fill, "colorHandle", platform::Value(MNColorHandle::createWithColor(canvas->colorsContainer(), nullptr, color)));
    return document;
}

// Object properties are requested only for the lens flare base; for the other bases that last
// argument is false.
std::shared_ptr<MNStylePreset> Workbench::preset() const
{
    return MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*m_object, true,
                                                                                      m_base == Base::LensFlare);
}

} // namespace stylepresets
