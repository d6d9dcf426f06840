/*
 * Reads an SVG document into model objects and adds them to a container. importData collects the
 * definitions first, then walks the element tree, makes one object per supported element, and
 * afterwards hands the root's paints down and post-processes the container. Three maps carry what
 * is learned along the way: definitions by id, finished objects by id, and per-object notes on
 * fill, stroke and stroke scale. The walk also shares a count of created objects, the scale of the
 * enclosing groups and the failure of the element being read. Two further methods read a single
 * path or text element without a container.
 */
#include "core/io/MNSVGImporter.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <fmt/format.h>

namespace {
constexpr const char* kLogOrigin = "MNSVGImporter";

template <class Object> std::shared_ptr<Object> makeObject(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto object = std::make_shared<Object>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return object;
}
} // namespace

MNSVGImporter::MNSVGImporter(platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto)
{
    initWithDataAndObjectsContainerToImportInto(std::move(data), std::move(objectsContainerToImportInto));
}

std::unique_ptr<MNSVGImporter> MNSVGImporter::importerWithDataAndObjectsContainer(platform::ValueData data,
                                                                                  std::shared_ptr<MNObjectsContainer> container,
                                                                                  std::optional<std::string> fileURL)
{
    auto importer = std::make_unique<MNSVGImporter>(std::move(data), std::move(container));
    importer->setFileURL(std::move(fileURL));
    return importer;
}

std::unique_ptr<MNSVGImporter> MNSVGImporter::importerWithFileURLAndObjectsContainer(const std::string& path,
                                                                                     std::shared_ptr<MNObjectsContainer> container)
{
    auto importer = std::make_unique<MNSVGImporter>();
    importer->initWithFileURLAndObjectsContainerToImportInto(path, std::move(container));
    return importer;
}

void MNSVGImporter::initWithDataAndObjectsContainerToImportInto(platform::ValueData data,
                                                                std::shared_ptr<MNObjectsContainer> container)
{
    // Emptying the maps here lets an importer be given new data without ids of the former document
    // being found again.
    MNBaseImporter::initWithDataAndObjectsContainerToImportInto(std::move(data), std::move(container));
    m_definitions.clear();
    m_objectsByID.clear();
    m_objectInformation.clear();
}

void MNSVGImporter::teardown()
{
    // Only objects held by definitions are torn down here. Those in m_objectsByID are merely let
    // go, since the container may be using them.
    for (auto& [identifier, definition] : m_definitions) {
        if (definition->object)
            definition->object->teardown();
    }
    m_definitions.clear();
    m_objectsByID.clear();
    m_objectInformation.clear();
    m_outerGroupNameFromSVG.clear();
    MNBaseImporter::teardown();
}

// --- The information store ---------------------------------------------------------------------

std::shared_ptr<MNSVGDefinition> MNSVGImporter::defInformationForID(const std::string& identifier) const
{
    auto found = m_definitions.find(identifier);
    return found == m_definitions.end() ? nullptr : found->second;
}

std::shared_ptr<MNBaseObject> MNSVGImporter::objectForID(const std::string& identifier) const
{
    auto found = m_objectsByID.find(identifier);
    return found == m_objectsByID.end() ? nullptr : found->second;
}

const MNSVGImporter::ObjectInformation* MNSVGImporter::informationForObject(const MNBaseObject& object) const
{
    auto found = m_objectInformation.find(&object);
    return found == m_objectInformation.end() ? nullptr : &found->second;
}

MNSVGImporter::ObjectInformation& MNSVGImporter::informationForObjectCreatingIt(const std::shared_ptr<MNBaseObject>& object)
{
    // An object met for the first time gets a default entry; a known one keeps its recorded fill,
    // stroke and scale.
    ObjectInformation& information = m_objectInformation[object.get()];
    information.object = object;
    return information;
}

// --- Reading a document ------------------------------------------------------------------------

std::optional<platform::Error> MNSVGImporter::importData(const platform::ValueData& data)
{
    // The limits count per run, so they restart here; the maps are emptied in
    // initWithDataAndObjectsContainerToImportInto instead.
    m_createdObjectCount = 0;
    m_loggedObjectLimit = false;
    m_decodedImagePixels = 0;
    auto parsed = platform::XMLElement::rootElementOfDocumentWithBytes(data.data(), data.size());
    if (!parsed)
        return parsed.error();
    // Any other root ends the import without an error and without objects.
    const platform::XMLElement& root = *parsed;
    // Names count as written: a prefixed root is no drawing of ours.
    if (root.name() != "svg")
        return std::nullopt;
    readViewportSize(root);
    m_enclosingTransformScale = 1.0;
    m_loggedUnknownUnits.clear();

    // Gradients and colours first, so that everything below can refer to them.
    std::vector<platform::XMLElement> readFirst;
    // This pass sees only "defs" directly below the root and takes only paints from them. The pass
    // after it visits "defs" at every depth and reads what is left, including gradients nested in
    // groups.
    for (const auto& defs : root.childElements()) {
        if (defs.name() != "defs")
            continue;
        for (const auto& child : defs.childElements()) {
            const std::string name = child.name();
            if (name == "linearGradient" || name == "radialGradient" || name == "solidColor") {
                importDefNode(child);
                readFirst.push_back(child);
            }
        }
    }
    for (const auto& defs : root.descendantElementsNamed("defs")) {
        for (const auto& child : defs.childElements()) {
            // Elements are compared, not ids, so a different definition that repeats an id is
            // still read.
            const bool alreadyRead = std::any_of(readFirst.begin(), readFirst.end(),
                                                 [&](const platform::XMLElement& e) { return e.isSameElement(child); });
            if (alreadyRead)
                continue;
            // A true result ends the reading of this "defs" element only; the loop goes on with
            // the next one.
            if (importDefNode(child))
                break;
        }
    }
    m_outerGroupNameFromSVG = root.attributeForName("id").value_or("");
    // Links are resolved once all definitions are in, so one may refer to another that is written
    // further down. It has to happen before objects are made, because their paints look
    // definitions up.
    resolveXLinksInDefNodes();

    const auto& container = objectContainerToImportInto();
    container->beginAlteringObjectStructure();
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    // An error is kept rather than returned at once: the objects collected before it are still
    // added, and endAlteringObjectStructure still matches its begin.
    std::optional<platform::Error> error = recursivelyImportSubElementsOfElement(root, 0, 1, objects);
    // The root becomes no object of its own, so its paints are offered to the top-level objects.
    auto [fill, stroke] = parseFillsAndStrokesFromSVGElement(root);
    if (fill || stroke) {
        for (const auto& object : objects)
            proposeSVGFillAndStrokeToObject(fill, stroke, object);
    }
    for (const auto& object : objects)
        container->addObject(object);
    // This walks everything in the container, group members included, and therefore also objects
    // it held before the import.
    for (const auto& object : container->allObjectsIncludingSubObjects())
        postprocessAfterSVGImportForObject(object);
    container->endAlteringObjectStructure();
    return error;
}

void MNSVGImporter::readViewportSize(const platform::XMLElement& root)
{
    // These values stay for a side that is missing or not above zero: a width that reads as 640
    // without a height gives 640 by 150.
    m_viewportSize = platform::Size(300, 150);
    const std::vector<float> box = parseNumberComponentsString(root.attributeForName("viewBox").value_or(""));
    // Only the size of the box counts here: "0 0 200 100" gives 200 by 100. A box with a side of
    // zero or less is ignored in favour of width and height.
    if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
        m_viewportSize = platform::Size(box[2], box[3]);
        return;
    }
    // Without a view box the user units are the viewport's own; percentages of it mean nothing.
    const auto width = root.attributeForName("width"), height = root.attributeForName("height");
    const float w = width ? lengthFromString(*width, LengthDirection::None) : 0.0f;
    const float h = height ? lengthFromString(*height, LengthDirection::None) : 0.0f;
    if (w > 0)
        m_viewportSize.width = w;
    if (h > 0)
        m_viewportSize.height = h;
}

std::optional<platform::Error> MNSVGImporter::recursivelyImportSubElementsOfElement(
    const platform::XMLElement& element, int groupingLevel, int depth, std::vector<std::shared_ptr<MNBaseObject>>& objects)
{
    for (const auto& child : element.childElements()) {
        // The limit bounds the recursion, which would otherwise follow the nesting of the file
        // down the call stack. Going too deep skips the elements but is no error.
        if (depth > kMaximumElementDepth) {
            MNLogging::logFromObjectTypeMessage(
                kLogOrigin, 1, fmt::format("SVG elements nested deeper than {} are skipped", kMaximumElementDepth));
            return std::nullopt;
        }
        // A "switch" makes no group: all its children land in the same list as its siblings. It
        // adds to the depth but not to the grouping level.
        if (child.name() == "switch") {
            if (auto error = recursivelyImportSubElementsOfElement(child, groupingLevel, depth + 1, objects))
                return error;
            continue;
        }
        std::shared_ptr<MNBaseObject> object;
        if (auto error = importObjectFromSVGElement(child, groupingLevel, depth, object))
            return error;
        // Skipped elements come back as null without an error, and the walk carries on.
        if (object)
            objects.push_back(object);
    }
    return std::nullopt;
}

bool MNSVGImporter::mayCreateObjects(std::size_t count)
{
    // The first test keeps the unsigned subtraction from wrapping, and subtracting avoids a sum
    // that could overflow. If the limit were 10 with 8 objects made, 2 more would pass and 3 would
    // not. Nothing is counted here; callers raise m_createdObjectCount themselves.
    if (m_createdObjectCount <= kMaximumCreatedObjects && count <= kMaximumCreatedObjects - m_createdObjectCount)
        return true;
    if (!m_loggedObjectLimit) {
        m_loggedObjectLimit = true;
        MNLogging::logFromObjectTypeMessage(
            kLogOrigin, 1, fmt::format("SVG import stops making objects at {}", kMaximumCreatedObjects));
    }
    return false;
}

void MNSVGImporter::resetCurrentElement()
{
    m_report.clear();
    m_currentElementFailure.reset();
}

std::optional<platform::Error> MNSVGImporter::importObjectFromSVGElement(const platform::XMLElement& element,
                                                                         int groupingLevel, int depth,
                                                                         std::shared_ptr<MNBaseObject>& result)
{
    result.reset();
    const std::string name = element.name();
    // Definitions were read by importData before the walk began.
    if (name == "defs")
        return std::nullopt;
    const auto& container = objectContainerToImportInto();
    std::shared_ptr<MNBaseObject> object;
    if (name == "use") {
        object = importUseObjectFromSVGElement(element);
        if (!object)
            return std::nullopt;
    } else {
        const bool known = name == "g" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
                           name == "path" || name == "polyline" || name == "polygon" || name == "text" ||
                           name == "image";
        if (!known) {
            MNLogging::logFromObjectTypeMessage(kLogOrigin, 1, fmt::format("Unknown SVG Tag: {}", name));
            return std::nullopt;
        }
        if (!mayCreateObjects(1))
            return std::nullopt;
        // Without this, a failure left by the element before would be blamed on this one.
        resetCurrentElement();
        if (name == "g") {
            auto group = makeObject<MNGroupObject>(container);
            // The group is counted before its members are read, so they meet a limit that already
            // includes it.
            ++m_createdObjectCount;
            importObjectPropertiesFromSVGElement(group, element);
            std::vector<std::shared_ptr<MNBaseObject>> members;
            // The members' stroke widths are in the group's user units.
            const double enclosing = m_enclosingTransformScale;
            // Scales multiply down the tree: a group scaled by 2 inside one scaled by 3 reads its
            // members at 6. The old value is put back before the error check, so siblings never
            // see this group's scale.
            m_enclosingTransformScale = enclosing * ownTransformScale(element);
            auto error = recursivelyImportSubElementsOfElement(element, groupingLevel + 1, depth + 1, members);
            m_enclosingTransformScale = enclosing;
            if (error)
                return error;
            group->addSubObjects(members);
            // Groups at the top level stay open; those inside another group start collapsed.
            if (groupingLevel > 0)
                group->setIsCollapsed(true);
            object = group;
        } else {
            if (name == "rect")
                object = makeObject<MNRectObject>(container);
            else if (name == "circle" || name == "ellipse")
                object = makeObject<MNEllipseObject>(container);
            else if (name == "line")
                object = makeObject<MNLineObject>(container);
            else if (name == "image")
                object = makeObject<MNImageObject>(container);
            else if (name == "text")
                object = makeObject<MNTextObject>(container);
            else
                object = makeObject<MNPathObject>(container);
            ++m_createdObjectCount;
            importObjectPropertiesFromSVGElement(object, element);
            std::optional<std::string> failure;
            if (auto path = std::dynamic_pointer_cast<MNPathObject>(object))
                failure = failureOfImportedPath(*path, name);
            else if (auto text = std::dynamic_pointer_cast<MNTextObject>(object))
                failure = failureOfImportedText(*text);
            // A skipped object is torn down and gets no entry in the maps, but it stays in the
            // count of created objects.
            if (failure) {
                MNLogging::logFromObjectTypeMessage(kLogOrigin, 1, fmt::format("SVG {} skipped: {}", name, *failure));
                object->teardown();
                return std::nullopt;
            }
        }
    }
    ObjectInformation& information = informationForObjectCreatingIt(object);
    // The rectangle is recorded before evaluateTransformsFromSVGElementForObject runs below, so
    // the order of these steps matters.
    information.onUseMaskRect = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Three cases: a "use" multiplies the scale its copy already has, a plain element gets the
    // enclosing scale times its own, and a "g" gets nothing because its members took its scale in
    // while they were read. A "rect" scaled by 2 in a group scaled by 3 records 6.
    const double own = ownTransformScale(element);
    if (name == "use")
        setStrokeScaleOfCopy(object, m_enclosingTransformScale * own);
    else if (name != "g")
        information.strokeScale = m_enclosingTransformScale * own;
    evaluateTransformsFromSVGElementForObject(*object, element);
    importFillsAndStrokesFromSVGElementForObject(object, element);
    std::string identifier = element.attributeForName("id").value_or("");
    if (identifier.empty())
        identifier = element.attributeForName("xml:id").value_or("");
    // An element is registered only when it is finished, so a "use" inside a group does not find
    // that group here, and a "use" finds drawn objects only if they come earlier. When an id is
    // repeated, the later element takes it over.
    if (!identifier.empty())
        m_objectsByID[identifier] = object;
    result = object;
    return std::nullopt;
}

double MNSVGImporter::ownTransformScale(const platform::XMLElement& element)
{
    const std::string text = element.attributeForName("transform").value_or("");
    // No transform means a factor of 1, which leaves products of scales unchanged.
    return text.empty() ? 1.0 : lengthScaleOfTransform(transformFromSVGTransformString(text));
}

void MNSVGImporter::setStrokeScaleOfCopy(const std::shared_ptr<MNBaseObject>& object, double scale)
{
    // A copy keeps the scale it was read with, now also under the "use" element's transforms.
    ObjectInformation& information = informationForObjectCreatingIt(object);
    information.strokeScale *= scale;
    // The same factor goes to members at every depth, since each of them is stroked under the
    // "use" element's transforms.
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
        for (const auto& member : group->subObjects())
            setStrokeScaleOfCopy(member, scale);
}

std::shared_ptr<MNBaseObject> MNSVGImporter::importUseObjectFromSVGElement(const platform::XMLElement& element)
{
    // "xlink:href" wins when both attributes are given; the plain "href" is read only if it is
    // missing or empty.
    std::string reference = element.attributeForName("xlink:href").value_or("");
    if (reference.empty())
        reference = element.attributeForName("href").value_or("");
    if (reference.empty())
        return nullptr;
    const std::string identifier = parseContentFromURLStatement(reference).value_or("");
    if (identifier.empty())
        return nullptr;
    // Objects already drawn are searched before the definitions, so a drawn element hides a
    // definition with the same id.
    std::shared_ptr<MNBaseObject> referenced = objectForID(identifier);
    if (!referenced) {
        if (auto definition = defInformationForID(identifier))
            referenced = definition->object;
    }
    if (!referenced) {
        MNLogging::logFromObjectTypeMessage(kLogOrigin, 1, fmt::format("Use Object reference not found: {}", identifier));
        return nullptr;
    }
    // A copied group costs itself plus its members at all depths: with 4 of them the count is 5.
    // The maximum keeps a negative count from turning into a huge unsigned number.
    std::size_t count = 1;
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(referenced))
        count += static_cast<std::size_t>(std::max<std::int64_t>(0, group->recursiveCountOfAllSubObjects()));
    // The limit is checked before copying, because nested "use" elements can multiply objects
    // quickly from a small file.
    if (!mayCreateObjects(count))
        return nullptr;
    auto copied = std::dynamic_pointer_cast<MNBaseObject>(referenced->copy());
    if (!copied)
        return nullptr;
    m_createdObjectCount += count;
    const float x = lengthFromString(element.attributeForName("x").value_or(""), LengthDirection::Horizontal);
    const float y = lengthFromString(element.attributeForName("y").value_or(""), LengthDirection::Vertical);
    copied->moveByDelta(x, y);
    // `information` is still read after the copy's entry has gone into the same map, so
    // m_objectInformation must be a container whose entries stay in place on insertion.
    if (const ObjectInformation* information = informationForObject(*referenced)) {
        ObjectInformation& copiedInformation = informationForObjectCreatingIt(copied);
        copiedInformation.strokeScale = information->strokeScale;
        if (information->fill || information->stroke) {
            copiedInformation.fill = information->fill;
            copiedInformation.stroke = information->stroke;
        }
    }
    return copied;
}

// --- Placing the result ---------------------------------------------------------------------------

platform::AffineTransform MNSVGImporter::finalTransformToApplyToResultGroup() const
{
    // SVG's y axis runs down, the canvas's up.
    return platform::AffineTransform(1, 0, 0, -1, 0, 0);
}

void MNSVGImporter::accomodateFinalScaleForCreatedObject(double scale, const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseImporter::accomodateFinalScaleForCreatedObject(scale, object);
    accomodateFinalSVGScaleForObject(scale, object);
}

std::optional<std::string> MNSVGImporter::outerGroupName() const
{
    // The name comes from the root's id and is set during importData; before that, or without an
    // id, the base class decides.
    if (!m_outerGroupNameFromSVG.empty())
        return m_outerGroupNameFromSVG;
    return MNBaseImporter::outerGroupName();
}

// --- One path or text element ----------------------------------------------------------------------

void MNSVGImporter::failCurrentElement(std::string reason)
{
    // The first reason is kept, and later ones for the same element are dropped.
    if (!m_currentElementFailure)
        m_currentElementFailure = std::move(reason);
}

std::optional<std::string> MNSVGImporter::failureOfImportedPath(const MNPathObject& path, const std::string& name)
{
    // A failure noted during reading takes precedence, and the path is then not examined further.
    if (!m_currentElementFailure) {
        bool drawable = false;
        // Elements that merely start a run draw nothing, so a path made up only of starts is
        // refused; a single other element is enough to keep it.
        for (const auto& e : path.pathElements())
            drawable = drawable || !MNPathObjectPathElement::isRunStartType(e->type());
        if (!drawable)
            failCurrentElement("The " + name + " has nothing to draw.");
    }
    if (m_currentElementFailure)
        m_report.push_back(*m_currentElementFailure);
    return m_currentElementFailure;
}

std::optional<std::string> MNSVGImporter::failureOfImportedText(const MNTextObject& text)
{
    const std::u16string& content = text.textContainer()->text();
    // all_of is true for an empty range, so an empty text counts as blank too. 0xA0 is the
    // no-break space.
    const bool onlyBlanks = std::all_of(content.begin(), content.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0;
    });
    // Editors indent their tspan elements: the whitespace between them is no text either.
    if (!m_currentElementFailure && onlyBlanks)
        failCurrentElement("The text element has no text of its own (text inside tspan elements is not read).");
    if (m_currentElementFailure)
        m_report.push_back(*m_currentElementFailure);
    return m_currentElementFailure;
}

platform::Result<std::shared_ptr<MNPathObject>> MNSVGImporter::importPathObjectFromSVGElement(const platform::XMLElement& element,
                                                                                              double finalScale)
{
    resetCurrentElement();
    // The local name is used, so a prefixed element such as "svg:path" is accepted here, whereas
    // importData compares names as written.
    const std::string name = element.localName();
    if (name != "path" && name != "polyline" && name != "polygon")
        return platform::Error{kErrorDomain, 2, "Only path, polyline and polygon elements become paths.", ""};
    // The path is made without a container, and the object limit does not apply to it.
    auto path = MNPathObject::create(nullptr);
    path->importPropertiesFromSVGElementWithSVGImporter(element, *this);
    // A refused path is torn down before the error goes out, and the final scale is applied only
    // to one that is returned.
    if (auto failure = failureOfImportedPath(*path, name)) {
        path->teardown();
        return platform::Error{kErrorDomain, 3, *failure, ""};
    }
    path->accomodateFinalSVGScaleWithSVGImporter(finalScale, *this);
    return path;
}

platform::Result<std::shared_ptr<MNTextObject>> MNSVGImporter::importTextObjectFromSVGElement(const platform::XMLElement& element,
                                                                                              double finalScale)
{
    // The same sequence as for a path: reset, read, check, then scale. The reset must come first,
    // as the check trusts whatever failure is recorded.
    resetCurrentElement();
    if (element.localName() != "text")
        return platform::Error{kErrorDomain, 2, "Only text elements become texts.", ""};
    auto text = MNTextObject::create(nullptr);
    text->importPropertiesFromSVGElementWithSVGImporter(element, *this);
    if (auto failure = failureOfImportedText(*text)) {
        text->teardown();
        return platform::Error{kErrorDomain, 3, *failure, ""};
    }
    text->accomodateFinalSVGScaleWithSVGImporter(finalScale, *this);
    return text;
}
