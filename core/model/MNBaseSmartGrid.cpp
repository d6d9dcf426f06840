/*
 * Provides what all smart grids share: creation by class name, change tracking with undo,
 * archiving, copying and the preview picture. Setters go through changeSetting or changeColor,
 * which register an undo step, store the value and call notifyChange; that takes a new generation
 * and tells the canvas. Geometry comes from the virtual snappingGeometryForObjectsContainerSize,
 * asked with the canvas size for snapping and with the pixel size for a preview. The canvas is
 * held weakly, and without one a change is still stored but leaves no undo step and notifies
 * nobody.
 */
#include "core/model/MNBaseSmartGrid.h"

#include "platform/foundation/UndoManager.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/Path.h"

#include <atomic>
#include <cmath>

// The local static builds the class information once, on the first call. The property is bound to
// the public setter, so a change made by name takes the same undo and notification path as a
// direct call.
const platform::ClassInfo& MNBaseSmartGrid::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseSmartGrid>("MNBaseSmartGrid", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("floatsAboveObjects", &MNBaseSmartGrid::floatsAboveObjects, &MNBaseSmartGrid::setFloatsAboveObjects)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseSmartGrid)

std::shared_ptr<MNBaseSmartGrid> MNBaseSmartGrid::create()
{
    return std::make_shared<MNBaseSmartGrid>();
}

std::shared_ptr<MNBaseSmartGrid> MNBaseSmartGrid::createGridOfClassNamed(std::string_view className)
{
    const platform::ClassInfo* cls = platform::ClassRegistry::shared().classNamed(className);
    // An unknown name stops here before anything is created, and so does a registered class that
    // is not a grid, so a name taken from data cannot produce an object of an unrelated kind.
    if (!cls || !cls->isSubclassOf(classInfo()))
        return nullptr;
    return std::dynamic_pointer_cast<MNBaseSmartGrid>(cls->create());
}

std::vector<const platform::ClassInfo*> MNBaseSmartGrid::availableSmartGridClasses()
{
    static constexpr const char* kNames[] = {"MNGridSmartGrid",  "MNCenterCircleSmartGrid", "MNThreeCirclesSmartGrid",
                                             "MNBoxesSmartGrid", "MNRaysSmartGrid",         "MNGoldenRatioSmartGrid"};
    std::vector<const platform::ClassInfo*> classes;
    // Names the registry does not know are left out: the result may be shorter than the name list,
    // but it keeps the order and holds no null entries.
    for (const char* name : kNames)
        if (const platform::ClassInfo* cls = platform::ClassRegistry::shared().classNamed(name))
            classes.push_back(cls);
    return classes;
}

std::uint64_t MNBaseSmartGrid::nextGeneration()
{
    // One counter for all grids: a grid made where a freed one lay still gets a generation of its own.
    static std::atomic<std::uint64_t> counter{1};
    // Relaxed order is enough, since the atomic increment alone makes the numbers unique and no
    // other data is published through the counter. Counting starts at 1, so 0 is not handed out.
    return counter.fetch_add(1, std::memory_order_relaxed);
}

void MNBaseSmartGrid::notifyChange()
{
    // Taken before the canvas is told, so that a delegate comparing generations during the
    // notification already sees the new number and drops geometry it kept.
    m_generation = nextGeneration();
    // shared_from_this() needs a grid owned by a shared_ptr, so a grid with a canvas must not live
    // on the stack or as a plain member.
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutChangedGrid(std::static_pointer_cast<MNBaseSmartGrid>(shared_from_this()));
}

std::string MNBaseSmartGrid::localized(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

void MNBaseSmartGrid::setFloatsAboveObjects(bool yes)
{
    changeSetting(m_floatsAboveObjects, yes);
}

void MNBaseSmartGrid::registerUndoOfSetting(std::function<void(MNBaseSmartGrid&)> undo)
{
    // A grid edits the canvas it is drawn on; its settings are undone with the canvas's steps.
    auto container = objectsContainer();
    auto undoManager = container ? container->undoManager() : nullptr;
    if (!undoManager)
        return;
    undoManager->registerUndo(*this, std::move(undo));
}

// Replacing blue with red registers a step back to blue; running that step comes through here
// again and registers one back to red. The step passes false, so it stores and notifies even if
// the colour is already equal.
void MNBaseSmartGrid::changeColor(std::optional<platform::Color>& field, const std::optional<platform::Color>& color,
                                  bool onlyWhenDifferent)
{
    if (onlyWhenDifferent && color == field)
        return;
    // The step keeps this address after the call returns and writes through it, so the field must
    // be a member of this same grid, not a local variable or a member of another grid.
    auto* target = &field;
    // Registered before the assignment below, because the lambda has to capture the old colour.
    registerUndoOfSetting([target, old = field](MNBaseSmartGrid& grid) { grid.changeColor(*target, old, false); });
    field = color;
    notifyChange();
}

void MNBaseSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(objectsContainer())), "objectsContainer");
    coder.encodeBool(m_floatsAboveObjects, "floatsAboveObjects");
}

void MNBaseSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Stored in a weak pointer, so decoding a grid does not keep its canvas alive; something else
    // has to own it.
    m_objectsContainer = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer");
    m_floatsAboveObjects = coder.decodeBool("floatsAboveObjects");
    // Decoding sets the settings without their setters: nothing made before still holds.
    m_generation = nextGeneration();
}

std::shared_ptr<platform::Object> MNBaseSmartGrid::copy() const
{
    // objectClass() is virtual, so a subclass instance yields a new object of its own class. Only
    // the floating flag is carried over here; a kind with further settings has to override this
    // method, as MNBoxesSmartGrid does.
    auto grid = std::dynamic_pointer_cast<MNBaseSmartGrid>(objectClass().create());
    if (!grid)
        grid = std::make_shared<MNBaseSmartGrid>();
    grid->setFloatsAboveObjects(m_floatsAboveObjects);
    return grid;
}

MNBaseSmartGrid::GeometryList MNBaseSmartGrid::snappingGeometry() const
{
    return snappingGeometryForObjectsContainerSize(snappingGeometrySize());
}

platform::Size MNBaseSmartGrid::snappingGeometrySize() const
{
    if (auto container = objectsContainer())
        return container->size();
    return platform::Size(128, 128);
}

platform::ValueArray MNBaseSmartGrid::propertyEditorDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    return platform::ValueArray{platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kBoolValueEditor},
        {Keys::kValueTargetKey, "floatsAboveObjects"},
        {Keys::kTextDescription, localized("_FloatsAboveObjects")}})};
}

void MNBaseSmartGrid::drawSnappingGeometryInDrawingContextWithZoomFactor(const GeometryList& geometry,
                                                                        MNBaseDrawingContext& context, float zoomFactor)
{
    for (const auto& item : geometry)
        if (item)
            item->drawInDrawingContextWithZoomFactor(context, zoomFactor);
}

// With a size of 64 x 48 and a scale of 2, geometry and bitmap are made for 128 x 96 pixels, the
// context itself gets scale 1 and the zoom factor is 0.5.
platform::Image MNBaseSmartGrid::generatePreviewImageWithSizeWithContentsScale(platform::Size size,
                                                                               double contentsScale) const
{
    const double pixelWidth = size.width * contentsScale;
    const double pixelHeight = size.height * contentsScale;
    // The negated comparisons also reject NaN, for which >= is false. The test must stay ahead of
    // the integer casts below, because converting NaN or a value out of range is undefined.
    if (!(pixelWidth >= 1) || !(pixelHeight >= 1) ||
        pixelWidth > MNDrawingContextProvider::kMaximumContextSide ||
        pixelHeight > MNDrawingContextProvider::kMaximumContextSide)
        return platform::Image();
    const GeometryList geometry = snappingGeometryForObjectsContainerSize(platform::Size(pixelWidth, pixelHeight));
    // The cast drops fractions while the geometry keeps them: a pixel width of 100.5 gives a
    // bitmap 100 wide with lines laid out for 100.5.
    const auto width = static_cast<std::int64_t>(pixelWidth);
    const auto height = static_cast<std::int64_t>(pixelHeight);

    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(width, height,
                                                                                                          1.0));
    if (!context)
        return platform::Image();
    context->beginDrawingToImageDescriptor();
    const platform::Rect bounds(0, 0, static_cast<double>(width), static_cast<double>(height));
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        bounds, MNAppearanceHelper::sharedAppearanceHelper()->opaqueBackgroundColor(), 1.0, 17);
    auto frame = MNPathDescriptor::create(platform::Path::fromRect(bounds));
    frame->setPathMode(1);
    frame->setStrokeLineWidth(2.0f);
    context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        frame, platform::Color::rgb(0.5, 0.5, 0.5, 0.5), 1.0, 0);
    // Drawn after the background and the frame, which would otherwise cover the lines.
    drawSnappingGeometryInDrawingContextWithZoomFactor(geometry, *context,
                                                       static_cast<float>(1.0 / contentsScale));
    std::shared_ptr<MNImageDescriptor> descriptor = context->endDrawingToImageDescriptor();
    // The image has to be made before the descriptor is torn down; context and provider follow, in
    // the reverse order of their creation.
    platform::Image image = descriptor ? descriptor->createCGImageRef() : platform::Image();
    if (descriptor)
        descriptor->teardown();
    context->teardown();
    provider->teardown();
    return image;
}

PlatformImage MNBaseSmartGrid::noGridImage()
{
    return HVImageHelper::platformImageFromPNGNamed("ProhibitionSign");
}
