/*
 * Gives labels their identity, title and colour, makes title and colour changes undoable and
 * observable, and moves labels in and out of archives. Fresh labels get their values from init(),
 * while reading an archive fills the fields from the coder instead. The two undoable setters share
 * one order: skip equal values, register the inverse, then change the field between the will and
 * did notifications. The colour is optional, and its absence is handled where it is read: the
 * registered property reports transparent black, encoding leaves the key out and the highlight
 * colour is none.
 */
#include "core/model/MNLabel.h"

#include "core/helpers/HVCountString.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <fmt/format.h>

const char* const MNLabelsEditRequestInObjectsContainerNotificationName = "MNLabelsEditRequestInObjectsContainerNotification";

namespace {
// Falls back to the key itself when the bundle is not there, so a title is still produced.
std::string localized(std::string_view key)
{
    if (auto bundle = platform::Bundle::named("core"))
        return bundle->localizedStringForKey(key);
    return std::string(key);
}
} // namespace

const platform::ClassInfo& MNLabel::classInfo()
{
    // The static reference makes the registration run once, on the first call. Later calls return
    // the same info.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNLabel>("MNLabel", MNChangeManagerAwareObject::classInfo())
            .supportsSecureCoding()
            .property("uniqueIdentifier", &MNLabel::uniqueIdentifier, &MNLabel::setUniqueIdentifier)
            .property("title", &MNLabel::title, &MNLabel::setTitle)
            .property("platformColor",
                      [](const MNLabel& l) { return l.platformColor().value_or(platform::Color::rgb(0, 0, 0, 0)); },
                      [](MNLabel& l, platform::Color c) { l.setPlatformColor(c); })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLabel)

std::shared_ptr<MNLabel> MNLabel::create()
{
    auto label = std::make_shared<MNLabel>();
    label->init();
    return label;
}

std::shared_ptr<MNLabel> MNLabel::create(const std::string& title, const platform::Color& color)
{
    auto label = create();
    // Written straight to the fields after init(), so a new label starts with its own identifier
    // and without undo steps or change notifications for these values.
    label->m_title = title;
    label->m_platformColor = color;
    return label;
}

void MNLabel::init()
{
    m_uniqueIdentifier = platform::Identifiers::globallyUniqueString();
    const std::int32_t r = ProcessRandom::next();
    // The remainder picks one of a hundred hues: 237 gives 37 and a hue of 0.37. Full saturation
    // and brightness keep the colour clear of the limits in highlightColorToUseForLabel.
    m_platformColor = platform::Color::hsb((r % 100) * 0.01, 1, 1, 1);
    m_title = localized("_Labels_UntitledLabelTitle");
    m_labeledObjects.clear();
}

void MNLabel::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNChangeManagerAwareObject::encodeWithCoder(coder);
    coder.encodeString(m_uniqueIdentifier, "uniqueIdentifier");
    coder.encodeString(m_title, "title");
    // Writes the colour as a string under a suffixed key, while initWithCoder hands the plain key
    // to the helper. The two have to stay matched or saved colours are lost.
    if (m_platformColor)
        coder.encodeString(HVColorHelper::stringFromPlatformColor(*m_platformColor), "platformColor_ColorString");
    coder.encodeObjects(labeledObjects(), "labeledObjects");
}

void MNLabel::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNChangeManagerAwareObject::initWithCoder(coder);
    m_uniqueIdentifier = coder.decodeString("uniqueIdentifier").value_or("");
    m_title = coder.decodeString("title").value_or("");
    m_platformColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("platformColor", coder);
    // Cleared first so that decoding does not add to earlier entries. The list holds weak
    // references, so a decoded object stays in it only while something else owns it.
    m_labeledObjects.clear();
    for (const auto& object : coder.decodeObjectsOfClass<MNBaseObject>("labeledObjects"))
        m_labeledObjects.push_back(object);
}

std::shared_ptr<platform::Object> MNLabel::copy() const
{
    // Skips init(), which would draw an identifier and a colour only to have them overwritten.
    auto label = std::make_shared<MNLabel>();
    label->m_uniqueIdentifier = m_uniqueIdentifier;
    label->m_title = m_title;
    label->m_platformColor = m_platformColor;
    return label;
}

void MNLabel::teardown()
{
    invalidateIconCache();
    m_uniqueIdentifier.clear();
    m_title.clear();
    m_platformColor.reset();
    m_labeledObjects.clear();
    MNChangeManagerAwareObject::teardown();
}

void MNLabel::setTitle(const std::string& title)
{
    // An equal title returns before the undo step, so setting the same text again leaves nothing
    // to undo.
    if (title == m_title)
        return;
    // Captures the old title before it is replaced. Undoing runs this setter again, which
    // registers the opposite change and so makes redo work.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_title](MNLabel& l) { l.setTitle(old); });
    willChangeValueForKey("title");
    m_title = title;
    didChangeValueForKey("title");
}

void MNLabel::setPlatformColor(const std::optional<platform::Color>& color)
{
    if (color == m_platformColor)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_platformColor](MNLabel& l) { l.setPlatformColor(old); });
    willChangeValueForKey("platformColor");
    m_platformColor = color;
    // Done before the did notification, so an observer that redraws in response already sees the
    // new icon generation.
    invalidateIconCache();
    didChangeValueForKey("platformColor");
}

std::string MNLabel::localizedObjectsCountString() const
{
    // Counts live objects, not stored entries.
    return HVCountString::localizedObjectsCountString(labeledObjects().size());
}

std::optional<platform::Color> MNLabel::highlightColorToUseForLabel() const
{
    if (!m_platformColor)
        return std::nullopt;
    float hue = 0, brightness = 0, saturation = 0, alpha = 0;
    // Brightness comes before saturation here. All four are float pointers, so swapping two would
    // compile without complaint.
    HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&hue, &brightness, &saturation, &alpha,
                                                                                 *m_platformColor);
    // Hue 0.6 with saturation 0.4 and brightness 0.5 becomes the full-strength 0.6 hue. At
    // saturation 0.05 there is no highlight, and a value of exactly 0.1 does not pass either.
    if (brightness > 0.1f && saturation > 0.1f)
        return platform::Color::hsb(hue, 1, 1, 1);
    return std::nullopt;
}

// The target keys are property names registered in classInfo(), whose setters are the undoable
// ones.
platform::ValueArray MNLabel::editLabelPropertyEditDictionary() const
{
    platform::ValueDictionary title{{"PropertyEditorClassName", platform::Value("StringValueEditor")},
                                    {"ValueTargetKey", platform::Value("title")},
                                    {"TextDescription", platform::Value("_Title")}};
    platform::ValueDictionary color{{"PropertyEditorClassName", platform::Value("ColorValueEditor")},
                                    {"ValueTargetKey", platform::Value("platformColor")},
                                    {"TextDescription", platform::Value("_Color")}};
    return {platform::Value(std::move(title)), platform::Value(std::move(color))};
}

platform::ValueDictionary MNLabel::assignLabelPropertyEditDictionaryForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    return {{"PropertyEditorClassName", platform::Value("AssignedLabelValueEditor")},
            {"ValueTargetKey", platform::Value("assignedLabel")},
            {"TextDescription", platform::Value(localized("_Label"))},
            {"ObjectsContainer", platform::Value(std::shared_ptr<platform::Object>(container))}};
}

void MNLabel::boardcastEditLabelsNotification(const std::shared_ptr<MNObjectsContainer>& container)
{
    // The container travels as the notification's object, which tells a listener whose labels to
    // edit.
    platform::NotificationCenter::defaultCenter().post(MNLabelsEditRequestInObjectsContainerNotificationName, container);
}
