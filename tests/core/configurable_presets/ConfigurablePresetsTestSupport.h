/*
 * Gives the preset tests a preset they can steer, documents for it to read and recorders for what
 * it does. The drawing helpers fill a two-canvas document that is written to a folder; a
 * TestPreset given that folder and the file's name then loads it through its base class on the
 * first document request. The file, the editor list and any probe have to be in place before that
 * request, because editors are registered only once. The preset's counters, the delegate and the
 * log capture show what happened, and the functions at the end pick out single descriptions and
 * points for comparison.
 */
#pragma once

// The configurable presets' tests: a preset class of the tests' own whose document is a file of
// a temporary folder (and whose editors the test lists), preset documents drawn with named
// objects of every kind the editors work on, a delegate that records what the preset tells it,
// and the system log captured.

#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/colors/MNHueAdjustFilter.h"
#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPresetDelegate.h"
#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/platform/foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace configurablepresetstest {

using platform::Point;
using platform::Rect;
using Canvas = std::shared_ptr<MNObjectsContainer>;

// A preset whose file, folder and editors the test gives; it counts its regenerations and can
// run a probe inside the first one.
class TestPreset : public MNBaseFileConfigurableObjectsContainerPreset {
public:
    // The local static is initialised once, on the first call, so the class is registered a single
    // time however many presets are made. Naming the base's class info as parent runs the base's
    // registration first.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestPreset>("ConfigurablePresetsTestPreset", MNBaseFileConfigurableObjectsContainerPreset::classInfo())
                // A preset's own plain property, as a logo preset's text is.
                .property("text", &TestPreset::text)
                .registerClass();
        return info;
    }
    // Without this override an instance would present itself as the base class, and the "text"
    // property registered above would not be found by key path.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The type is one of the base preset's editor constants. The anchor is a fraction of the
    // object's rectangle, (0, 0) being its origin and (1, 1) the opposite corner.
    struct Editor {
        std::int32_t type;
        std::string keyPath;
        Point anchor;
    };
    // A name of nullopt stands for a preset that names no file. The result is a plain TestPreset,
    // so tests that derive from it make their own object and set the fields themselves.
    static std::shared_ptr<TestPreset> create(std::string folder, std::optional<std::string> name, std::vector<Editor> editors = {})
    {
        auto preset = std::make_shared<TestPreset>();
        preset->folder = std::move(folder);
        preset->name = std::move(name);
        preset->editors = std::move(editors);
        return preset;
    }

    // Given without an extension, the name gets ".mondrel" from the base; one that already has an
    // extension is used as it is.
    std::optional<std::string> documentFileNameForPreset() const override { return name; }
    std::string presetDocumentsFolder() const override { return folder; }
    // The order matters to the probes: the base's own editors come first, then the count goes up,
    // then the probe runs, and the listed editors follow. A probe therefore sees this registration
    // counted but none of the listed editors yet.
    void addStandardEditors() override
    {
        MNBaseFileConfigurableObjectsContainerPreset::addStandardEditors();
        ++registrations;
        // Most tests set no probe, and calling an empty std::function would throw.
        if (duringRegistration)
            duringRegistration(*this);
        for (const auto& editor : editors)
            addStandardEditorWithTypeForComplexKeyPathWithAnchorPointOnObject(editor.type, editor.keyPath, editor.anchor);
    }
    void generateObjectsInDocument(const std::shared_ptr<MNDocument>& document) override
    {
        // Counted before the base does its work, so anything that reads the count while objects
        // are being generated already finds this run in it. Registration comes earlier, which is
        // why a probe there still reads 0 in the first run.
        ++regenerations;
        MNBaseFileConfigurableObjectsContainerPreset::generateObjectsInDocument(document);
    }
    // Stays at 0 when no document could be read, which is how the tests tell a failed load from
    // one that merely produced nothing to edit.
    void objectsContainerHasBeenLoadedFromFile() override { ++loads; }

    // The overrides above read these fields at the time they are called. A change to the editors
    // after the first document request has no effect, as registration is not repeated.
    std::string folder;
    std::optional<std::string> name;
    std::vector<Editor> editors;
    std::string text;
    int regenerations = 0;
    int registrations = 0;
    int loads = 0;
    std::function<void(TestPreset&)> duringRegistration;
};

// Objects are addressed by the user name they were drawn with, since the drawing helpers ask for
// no particular unique identifier and so have none to put into a key path.
inline std::string keyPathFor(const std::string& userName)
{
    return MNBaseConfigurableObjectsContainerPreset::keyPathForObjectWithUserName(userName);
}

// A rectangle over the frame, named, with the given filters (and a colour fill when none).
inline std::shared_ptr<MNRectObject> namedRect(const Canvas& canvas, const Rect& frame, const std::string& name,
                                               std::vector<std::shared_ptr<MNBaseFilter>> filters = {})
{
    auto object = std::make_shared<MNRectObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The matrix stretches the unit square over the frame: the size is the scale and the origin
    // the shift. For a frame of (10, 20, 100, 50) the corner (0, 0) goes to (10, 20) and (1, 1) to
    // (110, 70).
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    object->setUserName(name);
    // The list is taken by value so that the default fill can be added to it without touching the
    // caller's.
    if (filters.empty()) {
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        fill->setColor(platform::Color::rgb(0.2, 0.4, 0.8));
        filters.push_back(fill);
    }
    for (const auto& filter : filters) {
        filter->setEnabled(true);
        // The collection chooses the position itself, so the filters may end up in another order
        // than they were listed in. That is why filterIn searches by type and not by index.
        object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    }
    canvas->addObject(object);
    return object;
}

// Gives the first filter of the type, a derived class included. The failure is the non-fatal kind
// because gtest's fatal macros need a function returning void; callers that use the result at once
// rely on having passed such a filter themselves.
template <class T>
std::shared_ptr<T> filterIn(const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& filter : object->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<T>(filter))
            return found;
    ADD_FAILURE() << "no filter";
    return nullptr;
}

// No frame is taken, unlike in namedRect: the text lies wherever the new object puts it, so tests
// should look at its text and not count on fixed coordinates.
inline std::shared_ptr<MNTextObject> namedText(const Canvas& canvas, const std::string& text, const std::string& name)
{
    auto object = MNTextObject::create(canvas);
    canvas->addObject(object);
    object->textContainer()->setTextUTF8(text);
    object->setUserName(name);
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(0.1, 0.1, 0.1));
    fill->setEnabled(true);
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
    return object;
}

inline std::shared_ptr<MNFillWithGradientFilter> redToBlueGradient()
{
    auto filter = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    // The first four numbers are the start colour and the last four the end colour, each as red,
    // green, blue and alpha: opaque red to opaque blue.
    filter->setGradient(MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1));
    return filter;
}

// Writes a two-canvas document drawn by `draw` (front, back) as <folder>/<file>.
inline void writePresetDocument(const std::string& folder, const std::string& file,
                                const std::function<void(const Canvas& front, const Canvas& back)>& draw)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // Both canvases get their size before anything is drawn, so the drawing function finds them at
    // their final size. Frames used with it should fit into 252 by 144.
    document->primaryObjectsContainer()->setSize(platform::Size(252, 144));
    auto back = document->addNewObjectsContainer();
    back->setSize(platform::Size(252, 144));
    // The front is the document's primary container and the back the one added after it, which the
    // loaded document lists at index 1.
    draw(document->primaryObjectsContainer(), back);
    // The assertion ends only this function, which has to return void for it; the failure is still
    // recorded for the running test. The folder must already exist when this is called.
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, platform::FileSystem::appendingPathComponent(folder, file)).ok());
    // The drawn document has served its purpose once it is written. Tests work on what a preset
    // reads back from the file.
    document->teardown();
}

// The document every base test reads: a text, a filled rectangle at (10, 20, 100, 50), a
// red-to-blue gradient, the glows and blurs, a hue adjustment, a picture and a clipart.
inline void writeEditorsDocument(const std::string& folder, const std::string& file = "Editors.mondrel")
{
    writePresetDocument(folder, file, [](const Canvas& front, const Canvas& back) {
        // Tests compare with these literals: the text "Acme Corp" after a reset, the frame of
        // "Box" for the position of points, and the names in their key paths. Changing one here
        // means changing it there.
        namedText(front, "Acme Corp", "Company");
        namedRect(front, Rect(10, 20, 100, 50), "Box");
        namedRect(front, Rect(120, 20, 100, 50), "Gradient", {redToBlueGradient()});
        // Filter values set once the filters are in place (adding one gives it its defaults).
        auto hdrObject = namedRect(back, Rect(10, 10, 40, 40), "HDR",
                                   {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNHDRGlowFilter>()});
        // Fetched from the object's collection, so the values are set on the very filter that will
        // be written to the file.
        auto hdr = filterIn<MNHDRGlowFilter>(hdrObject);
        hdr->setStrength(2);
        hdr->setFocusPercentage(0.5f);
        hdr->setRadius(8);
        auto blurGlow = filterIn<MNBlurGlowFilter>(namedRect(
            back, Rect(60, 10, 40, 40), "BlurGlow", {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNBlurGlowFilter>()}));
        blurGlow->setRadius(6);
        blurGlow->setOpacity(2);
        filterIn<MNGlowFilter>(namedRect(back, Rect(110, 10, 40, 40), "Glow",
                                         {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNGlowFilter>()}))
            ->setRadius(4);
        filterIn<MNGaussianBlurFilter>(namedRect(back, Rect(160, 10, 40, 40), "Blur",
                                                 {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNGaussianBlurFilter>()}))
            ->setRadius(3);
        filterIn<MNHueAdjustFilter>(namedRect(back, Rect(10, 60, 40, 40), "Hue",
                                              {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNHueAdjustFilter>()}))
            ->setAngle(30);
        // No value is set on this filter or on the background blur below, so both are written with
        // what adding them to the object gave them.
        namedRect(back, Rect(60, 60, 40, 40), "Extrude",
                  {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNColorExtrudeFilter>()});
        namedRect(back, Rect(110, 60, 40, 40), "BackgroundBlur",
                  {MNFillWithColorFilter::initForCopyOrDecoder(), MNBaseFilter::createNewFilter<MNGaussianBlurBackgroundFilter>()});
        // A group member, found by its name as any object is.
        auto inner = namedRect(back, Rect(160, 60, 20, 20), "Inside");
        auto group = MNGroupObject::create(back);
        // namedRect has already put the square on the canvas. It has to come off before the group
        // takes it, or the document would hold it twice, on the canvas and inside the group.
        back->removeObject(inner);
        group->setSubObjects({inner});
        back->addObject(group);
    });
}

// Answers nothing by itself: a request for a clipart is only counted, and the test plays the
// chooser by calling the preset afterwards. Clicked points are kept as shared pointers, so they
// can still be examined once the preset has moved on.
class RecordingDelegate : public MNBaseConfigurableObjectsContainerPresetDelegate {
public:
    // Passing false gives a delegate that is present but shows no clipart chooser, a different
    // case from having no delegate.
    explicit RecordingDelegate(bool showsCliparts = true) : m_showsCliparts(showsCliparts) {}
    void configurableObjectsContainerPresetPointOfInterestHasBeenClicked(
        MNBaseConfigurableObjectsContainerPreset&,
        const std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>& point) override
    {
        clicked.push_back(point);
    }
    bool respondsToConfigurableObjectsContainerPresetRequestsClipart() const override { return m_showsCliparts; }
    void configurableObjectsContainerPresetRequestsClipart(MNBaseConfigurableObjectsContainerPreset&) override
    {
        ++clipartRequests;
    }
    std::vector<std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>> clicked;
    int clipartRequests = 0;

private:
    bool m_showsCliparts;
};

// The system log lines while it lives.
class SystemLogCapture {
public:
    SystemLogCapture()
    {
        // The sink is shared by the process and holds this object's address, so the capture must
        // stay where it is while installed; its mutex member rules out copying and moving.
        // Captures that overlap have to end in reverse order, since each puts back the sink it
        // found.
        m_previous = HelperLog::setSink([this](HelperLog::Channel channel, std::string_view, int, std::string_view message) {
            // Lines of other channels are dropped and nothing is passed on to the previous sink,
            // so those lines are lost for as long as the capture lives.
            if (channel != HelperLog::Channel::SystemLog)
                return;
            std::lock_guard lock(m_mutex);
            // The message is only a view and may not outlast the call, so a string of its own is
            // stored.
            m_lines.emplace_back(message);
        });
    }
    ~SystemLogCapture() { HelperLog::setSink(m_previous); }
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        // A copy made while the lock is held, so lines logged later do not change a list the test
        // already has.
        return m_lines;
    }

private:
    HelperLog::Sink m_previous;
    // Mutable because lines() is const and still has to lock.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The property descriptions' editor classes and value keys, in order.
inline std::vector<std::string> editorClasses(const platform::ValueArray& descriptions)
{
    std::vector<std::string> classes;
    for (const auto& description : descriptions)
        if (const auto* d = description.asDictionary()) {
            auto it = d->find("PropertyEditorClassName");
            // A description without an editor class adds an empty string and keeps its place in
            // the list, whereas a value that is no dictionary is left out and the following ones
            // move up.
            classes.push_back(it == d->end() ? std::string() : it->second.stringValue());
        }
    return classes;
}

// A missing key and a description that is no dictionary both give an empty Value, so callers can
// ask for its string without checking first.
inline platform::Value entry(const platform::Value& description, const char* key)
{
    const auto* d = description.asDictionary();
    if (!d)
        return {};
    auto it = d->find(key);
    return it == d->end() ? platform::Value() : it->second;
}

// --- What the shipped presets' tests ask of points, widgets and pictures

inline MNBaseConfigurableObjectsContainerPreset::PointOfInterestPointer pointNamed(const MNBaseConfigurableObjectsContainerPreset::PointOfInterestList& points, const std::string& identifier)
{
    // The first match wins, and an identifier that no point has gives null, which lets a test
    // state that an object has no point.
    for (const auto& point : points)
        if (point->identifier() == identifier)
            return point;
    return nullptr;
}

inline MNBaseConfigurableObjectsContainerPreset::PointOfInterestPointer pointOfObject(MNBaseConfigurableObjectsContainerPreset& preset, const MNBaseConfigurableObjectsContainerPreset::PointOfInterestList& points, const std::string& name)
{
    // Points carry the object's unique identifier, so the name is turned into that first. The
    // result is null both when no object has the name and when the object has no point.
    const auto object = preset.objectInObjectsContainerWithUserName(name);
    return object ? pointNamed(points, object->uniqueIdentifier()) : nullptr;
}

inline Point anchored(MNBaseConfigurableObjectsContainerPreset& preset, const std::string& name, Point anchor)
{
    // The object must exist, as the lookup is used straight away. With a rectangle of (10, 20,
    // 100, 50) and an anchor of (0.5, 0.5) the result is (60, 45), the same sum a preset's own
    // points are expected to follow.
    const auto rect = preset.objectInObjectsContainerWithUserName(name)->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    return Point(rect.origin.x + rect.size.width * anchor.x, rect.origin.y + rect.size.height * anchor.y);
}

// Only descriptions whose editor is a button are taken, so the result can be shorter than the
// list, and its indices do not match those of the descriptions.
inline std::vector<std::string> actions(const platform::ValueArray& descriptions)
{
    std::vector<std::string> names;
    for (const auto& description : descriptions)
        if (entry(description, "PropertyEditorClassName").stringValue() == "ButtonValueEditor")
            names.push_back(entry(description, "Action").stringValue());
    return names;
}

// The sides differ by default, 40 by 30, so a mix-up of width and height would show. The content
// is PNG whatever extension the path has.
inline void writePicture(const std::string& path, platform::Color color, platform::Size size = platform::Size(40, 30))
{
    auto context = platform::GraphicsContext::createBitmap(size);
    context->setFillColor(color);
    context->fillRect(platform::Rect(0, 0, size.width, size.height));
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, context->takeImage()).ok());
}

} // namespace configurablepresetstest
