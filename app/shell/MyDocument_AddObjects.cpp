/*
 * Adds drawn shapes, backgrounds, instances and ruler guides to the active canvas. Shapes are
 * driven by a table that links a selector to a class name; addObjectForCommand creates the object
 * through the class registry, while backgrounds and instances are built directly. The routines
 * start from documentCanvasView and activeObjectsContainer, either of which can be null, and then
 * do nothing. New objects follow one order: initialise with the container, add, select, reveal. A
 * background is moved to the first place as well and then styled from the colours of the canvas.
 */
#include "app/shell/MyDocument.h"

#include "app/inspector/LocalizedText.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/inspector/ApplicationAlert.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/ProcessRandom.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/objects/MNArcObject.h"
#include "core/objects/MNArrowObject.h"
#include "core/objects/MNAtomObject.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNCloudObject.h"
#include "core/objects/MNCogwheelObject.h"
#include "core/objects/MNCrownObject.h"
#include "core/objects/MNDotCircleObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNFlowerObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNLoopedRectObject.h"
#include "core/objects/MNRadioactiveObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNRegularConvexObject.h"
#include "core/objects/MNShineObject.h"
#include "core/objects/MNSnowFlakeObject.h"
#include "core/objects/MNSpiderWebObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNStrokedEllipseObject.h"
#include "core/objects/MNStrokedRectObject.h"
#include "core/objects/MNStrokedTriangleObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/objects/MNWaveObject.h"
#include "core/objects/MNWhirlObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cmath>

// Posted by revealObject; the object travels in the user info under "objectToReveal", and
// listeners must use that same key.
const char* const LayersContentView_RevealObjectNotification = "LayersContentView_RevealObjectNotification";

// The table is built on first use and then stays unchanged for the life of the program, so
// pointers to its entries remain valid.
const std::vector<MyDocument::AddObjectCommand>& MyDocument::addObjectCommands()
{
    // Each entry holds the selector, the class name and a function that makes the class register.
    // An entry with nullptr in the last place is available only if its class has been registered
    // by other means.
    static const std::vector<AddObjectCommand> commands = {
        {"addText:", "MNTextObject", [] { MNTextObject::classInfo(); }},
        {"addTextBox:", "MNTextBoxObject", [] { MNTextBoxObject::classInfo(); }},
        {"addRect:", "MNRectObject", [] { MNRectObject::classInfo(); }},
        {"addStrokedRect:", "MNStrokedRectObject", [] { MNStrokedRectObject::classInfo(); }},
        {"addTriangle:", "MNTriangleObject", [] { MNTriangleObject::classInfo(); }},
        {"addStrokedTriangle:", "MNStrokedTriangleObject", [] { MNStrokedTriangleObject::classInfo(); }},
        {"addEllipse:", "MNEllipseObject", [] { MNEllipseObject::classInfo(); }},
        {"addStrokedEllipse:", "MNStrokedEllipseObject", [] { MNStrokedEllipseObject::classInfo(); }},
        {"addLine:", "MNLineObject", [] { MNLineObject::classInfo(); }},
        {"addLenseFlare:", "MNLenseFlareObject", nullptr},
        {"addStar:", "MNStarObject", [] { MNStarObject::classInfo(); }},
        {"addShine:", "MNShineObject", [] { MNShineObject::classInfo(); }},
        {"addFlower:", "MNFlowerObject", [] { MNFlowerObject::classInfo(); }},
        {"addCogwheel:", "MNCogwheelObject", [] { MNCogwheelObject::classInfo(); }},
        {"addCloud:", "MNCloudObject", [] { MNCloudObject::classInfo(); }},
        {"addRadioactive:", "MNRadioactiveObject", [] { MNRadioactiveObject::classInfo(); }},
        {"addRegularConvex:", "MNRegularConvexObject", [] { MNRegularConvexObject::classInfo(); }},
        {"addDotCircle:", "MNDotCircleObject", [] { MNDotCircleObject::classInfo(); }},
        {"addLoopedRect:", "MNLoopedRectObject", [] { MNLoopedRectObject::classInfo(); }},
        {"addCrown:", "MNCrownObject", [] { MNCrownObject::classInfo(); }},
        {"addAtom:", "MNAtomObject", [] { MNAtomObject::classInfo(); }},
        {"addSnowFlake:", "MNSnowFlakeObject", [] { MNSnowFlakeObject::classInfo(); }},
        {"addWave:", "MNWaveObject", [] { MNWaveObject::classInfo(); }},
        {"addSpiderWeb:", "MNSpiderWebObject", [] { MNSpiderWebObject::classInfo(); }},
        {"addWhirl:", "MNWhirlObject", [] { MNWhirlObject::classInfo(); }},
        {"addArc:", "MNArcObject", [] { MNArcObject::classInfo(); }},
        {"addArrow:", "MNArrowObject", [] { MNArrowObject::classInfo(); }},
        {"addPath:", "MNPathObject", [] { MNPathObject::classInfo(); }},
    };
    return commands;
}

// Takes the first colour that qualifies, so the order of the list decides: the caller passes the
// colours sorted by usage. Nullopt, also the result for an empty list, sends the caller to the
// presets.
std::optional<MyDocument::BackgroundGradient>
MyDocument::backgroundGradientForColorsByUsage(const std::vector<std::array<double, 4>>& colors)
{
    for (const auto& [r, g, b, a] : colors) {
        // The sum of the channels runs from 0 for black to 3 for white. Colours close to either
        // end are passed over, as they give no usable hue for a gradient.
        const double sum = r + g + b;
        // A translucent colour would make the background show what lies behind the canvas.
        if (a != 1.0 || !(sum > 0.25 && sum < 2.5))
            continue;
        // Light colours are darkened and dark ones brightened, so the background stands apart from
        // the colour it came from. (0.8, 0.6, 0.4) has the sum 1.8 and gives (0.2, 0.15, 0.1) at
        // zero and (0.4, 0.3, 0.2) at one; (0.2, 0.1, 0.1) has the sum 0.4 and gives (0.4, 0.2,
        // 0.2) and (0.6, 0.3, 0.3).
        const bool light = sum >= 1.0;
        const double f1 = light ? 0.5 : 3.0;
        const double f0 = light ? 0.25 : 2.0;
        return BackgroundGradient{{r * f0, g * f0, b * f0, 1.0}, {r * f1, g * f1, b * f1, 1.0}};
    }
    return std::nullopt;
}

// Gives the middle of the visible span as a whole number, kept within the canvas. An origin of
// -100 with an extent of 150 gives -25, raised to 0; an origin of 900 with an extent of 400 gives
// 1100, which on a canvas of 1000.5 becomes 1000.
std::optional<double> MyDocument::rulerGuidePositionForVisibleRect(double origin, double extent,
                                                                   double canvasExtent)
{
    double position = std::trunc(origin + extent / 2.0);
    if (position < 0)
        position = 0;
    if (position > canvasExtent)
        position = std::trunc(canvasExtent);
    return position;
}

// The raw pointer does not keep the view alive. Fetch it anew in each operation, as the methods
// here do, and do not hold it in a callback.
MNDocumentCanvasView* MyDocument::documentCanvasView() const
{
    if (!m_mainWindow || !m_mainWindow->documentCanvasView())
        return nullptr;
    return m_mainWindow->documentCanvasView()->canvasView().get();
}

std::shared_ptr<MNObjectsContainer> MyDocument::activeObjectsContainer() const
{
    auto* view = documentCanvasView();
    return view ? view->activeObjectsContainer() : nullptr;
}

// Returns a pointer into the static table, not owned by the caller, or null for an unknown
// selector.
const MyDocument::AddObjectCommand* MyDocument::addObjectCommandForSelector(const std::string& selector)
{
    for (const auto& command : addObjectCommands())
        if (selector == command.selector)
            return &command;
    return nullptr;
}

// Registration must come before the lookup, since the registry is searched by name and knows just
// the classes registered so far.
bool MyDocument::isObjectClassAvailable(const AddObjectCommand& command)
{
    if (command.registerClass)
        command.registerClass();
    return platform::ClassRegistry::shared().classNamed(command.className) != nullptr;
}

void MyDocument::revealObject(const std::shared_ptr<MNBaseObject>& object)
{
    platform::ValueDictionary userInfo;
    userInfo.emplace("objectToReveal", platform::Value(object));
    platform::NotificationCenter::defaultCenter().post(LayersContentView_RevealObjectNotification, nullptr,
                                                       std::move(userInfo));
}

std::shared_ptr<MNBaseObject> MyDocument::addObjectForCommand(const AddObjectCommand& command)
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container || !isObjectClassAvailable(command))
        return nullptr;
    // The registry creates by name, so the type is checked at run time; a failed creation and a
    // class that is no MNBaseObject both end in null, before the container is touched.
    auto object = std::dynamic_pointer_cast<MNBaseObject>(
        platform::ClassRegistry::shared().createObject(command.className));
    if (!object)
        return nullptr;
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    // A path is drawn at its own size; every other shape starts at the standard size.
    const bool standardSize = std::string(command.selector) != "addPath:";
    // The flags follow the order of the words in the method name: add to the selection's super
    // object, set the standard size, centre in the visible rect, copy properties from a similar
    // recent object. Swapping two of them would still compile.
    container
        ->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
            object, view, true, standardSize, true, true);
    view->setSelectedObjects({object});
    revealObject(object);
    return object;
}

// Lets addBackground decide whether to ask first. finallyAddBackground does not repeat this check,
// so calling it directly can add a second background.
bool MyDocument::hasBackgroundOnActiveCanvas() const
{
    auto container = activeObjectsContainer();
    if (!container)
        return false;
    return std::any_of(container->objects().begin(), container->objects().end(), [](const auto& object) {
        return object && object->isKindOfClass("MNBackgroundObject");
    });
}

// The first background is added at once; a further one needs the person's consent. The method can
// return before the question is answered, so its return does not mean that a background exists.
void MyDocument::addBackground()
{
    if (!activeObjectsContainer())
        return;
    if (!hasBackgroundOnActiveCanvas()) {
        finallyAddBackground();
        return;
    }
    AlertRequest request;
    request.messageText = localizedAppString("_MyDocument_SecondBackgroundMessage");
    request.informativeText = localizedAppString("_MyDocument_SecondBackgroundInformative");
    request.buttons = {localizedAppString("_MyDocument_AddBackground"), localizedCoreString("_Common_Cancel")};
    request.window = m_mainWindow.get();
    // The callback keeps neither the document nor the container. If the document is still there,
    // finallyAddBackground looks up the container again, so the background goes to the canvas
    // active at the time of the answer.
    std::weak_ptr<MyDocument> weak = weak_from_this();
    ApplicationAlert::runAlert(std::move(request), [weak](int returnCode) {
        if (auto self = weak.lock(); self && returnCode == ApplicationAlert::kFirstButtonReturn)
            self->finallyAddBackground();
    });
}

std::shared_ptr<MNBaseObject> MyDocument::finallyAddBackground()
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return nullptr;
    auto background = std::make_shared<MNBackgroundObject>();
    background->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    // Uses the plain add, without the view, so no standard size or centring is asked for as with
    // other shapes.
    container->addNewlyCreatedObject(background);
    // The new object must be in the container before it can be reordered; index 0 makes it the
    // first of the container's objects.
    container->reorderObjectToIndex(background, 0);
    view->setSelectedObjects({background});
    revealObject(background);
    // Comes after the add because styling works through the background's own container and filter
    // collection and gives up when either is missing.
    styleNewBackground(background);
    return background;
}

// Tries three sources in turn: a gradient made from a colour of the canvas, a random preset, and a
// plain white fill. The last two are reached only when no colour qualifies.
void MyDocument::styleNewBackground(const std::shared_ptr<MNBaseObject>& background)
{
    const auto container = background ? background->objectsContainer() : nullptr;
    const auto& style = background ? background->filterCollection() : nullptr;
    if (!container || !style)
        return;
    // A missing palette leaves this list empty, which leads to the presets just as a palette
    // without a suitable colour does.
    std::vector<std::array<double, 4>> colors;
    if (const auto& palette = container->colorsContainer())
        for (const auto& color : palette->colorsSortedByUsage())
            if (color)
                colors.push_back({color->r(), color->g(), color->b(), color->a()});
    const auto gradient = backgroundGradientForColorsByUsage(colors);
    if (!gradient) {
        // Without a colour of the canvas to go by, a ready-made background: a category picked at
        // random, then one of its presets. Only categories that hold a preset are drawn from, so
        // that an empty category of the person's own never leaves the background unstyled.
        MNStylePresetCategoryList offered;
        for (const auto& category : MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({background}, false))
            if (!category->filterPresets.empty())
                offered.push_back(category);
        if (!offered.empty()) {
            // The remainder keeps the index in range: with 3 categories, a random 7 picks index 1.
            // Both divisors are above zero, because the offered list was just checked and holds no
            // category without presets.
            const auto& category = offered[std::size_t(ProcessRandom::next()) % offered.size()];
            const auto& presets = category->filterPresets;
            presets[std::size_t(ProcessRandom::next()) % presets.size()]->applyToObject(background);
            return;
        }
        // No preset at all: a plain white sheet rather than the black of a shape without fill.
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, background);
        // The colour is set after the filter is added, since adding assigns default values that
        // would otherwise replace it.
        fill->setColor(platform::Color::rgb(1, 1, 1, 1));
        return;
    }
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, background);
    const auto& steps = fill->gradient();
    if (!steps)
        return;
    // Adding the filter gave the gradient its default values, so existing steps are cleared first;
    // left in place, they would mix with the two added below.
    while (!steps->gradientSteps().empty())
        steps->removeGradientStep(steps->gradientSteps().back());
    // A step that has no colour handle, or a handle without a colour, still gets its position but
    // keeps the colour it was created with.
    const auto addStep = [&steps](float position, const std::array<double, 4>& color) {
        auto step = steps->addGradientStep();
        step->setPosition(position);
        if (const auto& handle = step->colorHandle(); handle && handle->color())
            handle->color()->setRAndGAndBAndAFromColorHandle(color[0], color[1], color[2], color[3], handle);
    };
    // The brighter colour goes to position 1 and the darker to position 0, for light and dark
    // source colours alike.
    addStep(1.0f, gradient->atOne);
    addStep(0.0f, gradient->atZero);
}

// Works on a selection of exactly one object, which becomes the root of the instance; an empty or
// multiple selection is ignored without a message.
void MyDocument::addInstance()
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return;
    // Held as a copy, so the root object stays at hand when the selection is replaced by the
    // instance further down.
    const MNBaseObjectList selection = view->selectedObjects();
    if (selection.size() != 1 || !selection.back())
        return;
    auto instance = std::make_shared<MNInstanceObject>();
    instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    // An instance cannot show what contains it: nothing is added then.
    if (!instance->setRootObjectOfInstance(selection.back())) {
        instance->teardown();
        return;
    }
    // The flags again follow the method name; the false one turns off scaling by canvas zoom, so
    // the size of a new instance does not depend on how far the view is zoomed.
    container
        ->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
            instance, view, true, true, false, true, true);
    view->setSelectedObjects({instance});
    revealObject(instance);
}

// Puts a guide through the middle of what is visible now, so the person sees it appear without
// scrolling. The flag also picks the axis: true measures along x against the canvas width, false
// along y against its height.
void MyDocument::addRulerGuide(bool horizontal)
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view || !container)
        return;
    auto layer = view->objectsContainerLayerForObjectsContainer(container);
    if (!layer)
        return;
    // The rect is taken in object space so that it can be compared with the container's width and
    // height; view coordinates would shift with zoom and scrolling.
    const platform::Rect visible = layer->visibleRectInObjectSpace();
    const auto position =
        horizontal
            ? rulerGuidePositionForVisibleRect(visible.origin.x, visible.size.width, container->width())
            : rulerGuidePositionForVisibleRect(visible.origin.y, visible.size.height, container->height());
    // The position can be dereferenced unchecked because the helper returns a value on every path.
    auto guide = MNObjectsContainerRulerGuide::create(*position, horizontal);
    guide->setObjectsContainer(container);
    container->addRulerGuide(guide);
    // With guides hidden, the new one would not be seen, so showing them is switched on; the
    // setting is left alone when it is on already.
    if (!container->showRulerGuides())
        container->setShowRulerGuides(true);
}
