/*
 * Links a coloured property to one colour and keeps both ends of that link in step: the handle
 * holds the colour, and the colour lists the handle. New or replaced colours come in through
 * setColor, which registers undo, updates the handle lists, joins the colour to the palette and
 * then tells the delegate and observers. setColorsContainer moves the handle to another palette
 * without telling the delegate. While an undo or redo runs, both methods restore only the handle's
 * own field. Handles must be owned by a shared_ptr, since these methods call shared_from_this.
 */
#include "core/paint/MNColorHandle.h"

#include "core/helpers/HVColorHelper.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

// The static reference makes the registration run once, on the first call. Of the three properties
// only colorString has a setter here; the other two are registered for reading.
const platform::ClassInfo& MNColorHandle::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorHandle>("MNColorHandle", MNChangeManagerAwareObject::classInfo())
            .supportsSecureCoding()
            // Written by the inspector when several selected objects take one edited colour.
            .property("colorString", &MNColorHandle::colorString,
                      [](MNColorHandle& handle, const std::string& text) { handle.setColorString(text); })
            .property("userColorDescription", &MNColorHandle::userColorDescription)
            // Observed by the colour wells and pickers.
            .property("color", &MNColorHandle::color)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorHandle)

namespace {

// Having no undo manager counts as neither undoing nor redoing.
bool undoingOrRedoing(const std::shared_ptr<platform::UndoManager>& undo)
{
    return undo && (undo->isUndoing() || undo->isRedoing());
}

// The leading number of the text (blanks and a plus sign allowed before it), else 0; the same
// in every locale.
float leadingFloat(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    float value = 0.0f;
    // from_chars accepts a minus sign but neither blanks nor a plus, which is why those are
    // skipped above. Text after the number is ignored, so "0.5abc" gives 0.5; text without a
    // number or a value out of range gives 0.
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

} // namespace

std::shared_ptr<MNColorHandle> MNColorHandle::create(const std::shared_ptr<MNColorsContainer>& container,
                                                     const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    auto handle = std::make_shared<MNColorHandle>();
    handle->initWithColorsContainerAndDelegate(container, delegate);
    return handle;
}

std::shared_ptr<MNColorHandle> MNColorHandle::createWithColor(const std::shared_ptr<MNColorsContainer>& container,
                                                              const std::shared_ptr<MNColorHandleDelegate>& delegate,
                                                              const platform::Color& color)
{
    auto handle = create(container, delegate);
    // The components are read by position as red, green, blue and alpha, so the colour must be in
    // RGB first.
    const platform::Color rgb = color.toGenericRGB();
    handle->setNewOrEqualColorWithRAndGAndBAndA(rgb.components[0], rgb.components[1], rgb.components[2],
                                                rgb.components[3]);
    return handle;
}

void MNColorHandle::setNewOrEqualColorWithRAndGAndBAndA(double r, double g, double b, double a)
{
    // Without a palette there is nothing to search, and the new colour is made with a null
    // container.
    if (m_colorsContainer)
        if (auto equal = m_colorsContainer->findColorWithRAndGAndBAndANotContainedInColors(r, g, b, a)) {
            setColor(equal);
            return;
        }
    setColor(MNColorsContainer::newColorInContainerWithRAndGAndBAndA(m_colorsContainer, r, g, b, a));
}

// The undo manager is taken from the palette; with a null container the one already set, if any,
// stays. The delegate is held weakly, so the handle does not keep its owner alive.
void MNColorHandle::initWithColorsContainerAndDelegate(const std::shared_ptr<MNColorsContainer>& container,
                                                       const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    m_colorsContainer = container;
    m_delegate = delegate;
    if (container)
        setLatestUndoManager(container->undoManager());
}

void MNColorHandle::teardown()
{
    m_colorsContainer.reset();
    // The member is emptied before the colour is told, so the handle shows no colour during that
    // call. Going around setColor means no undo step and no delegate call here. The colour's list
    // must still be updated, or it would keep listing a handle that is gone.
    if (auto color = std::move(m_color)) {
        m_color.reset();
        color->removeColorHandle(std::static_pointer_cast<MNColorHandle>(shared_from_this()));
    }
    m_delegate.reset();
    MNChangeManagerAwareObject::teardown();
}

// The delegate is not archived; whoever decodes the handle has to set it again.
void MNColorHandle::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNChangeManagerAwareObject::encodeWithCoder(coder);
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_color)), "color");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer)), "colorsContainer");
}

// The colour is assigned directly and not through setColor, so decoding registers no undo step and
// sends no notifications.
void MNColorHandle::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNChangeManagerAwareObject::initWithCoder(coder);
    initWithColorsContainerAndDelegate(coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer"), nullptr);
    // The colour's own archive lists this handle: nothing to add here.
    m_color = coder.decodeObjectOfClass<MNColor>("color");
}

// The colour is copied too, so the two handles never share one. Using setColor enters the new
// handle in the copy's list.
std::shared_ptr<platform::Object> MNColorHandle::copy() const
{
    auto handle = create(nullptr, nullptr);
    if (m_color)
        handle->setColor(platform::copyAs<MNColor>(m_color));
    return handle;
}

void MNColorHandle::setColor(const std::shared_ptr<MNColor>& color)
{
    // Compares identity, not components: a different colour object with equal components still
    // replaces the old one.
    if (color == m_color)
        return;
    auto undo = latestUndoManager();
    // Registered before the change, while m_color is still the old colour. It also runs during an
    // undo, so the replayed call registers its own inverse.
    if (undo)
        undo->registerUndo(*this, [old = m_color](MNColorHandle& h) { h.setColor(old); });
    auto self = std::static_pointer_cast<MNColorHandle>(shared_from_this());
    // Asked once and kept, so that the will and did notifications stay paired. Off the main thread
    // observers of the key hear nothing, but the delegate is still called.
    const bool mainThread = platform::isMainThread();
    if (mainThread)
        willChangeValueForKey("color");
    if (undoingOrRedoing(undo)) {
        // The colours' handle lists come back through their own undo steps.
        m_color = color;
    } else {
        auto previous = m_color;
        // Switched before the two list updates, so color() already returns the new colour if
        // either call reads it.
        m_color = color;
        if (color)
            color->addColorHandle(self);
        if (previous)
            previous->removeColorHandle(self);
        // A free colour or one of another palette joins this handle's palette. A handle
        // without palette leaves the colour where it is rather than orphaning a palette entry.
        if (color && m_colorsContainer)
            color->setColorsContainer(m_colorsContainer);
    }
    // Runs during undo and redo as well, so the owner follows a restored colour. Locking keeps the
    // owner alive for the call; an owner already gone is skipped.
    if (auto delegate = m_delegate.lock())
        delegate->colorInColorHandleDidChange(self);
    if (mainThread)
        didChangeValueForKey("color");
    userColorDescriptionDidChange();
}

void MNColorHandle::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    if (container == m_colorsContainer)
        return;
    // When leaving a palette for none, the earlier undo manager is kept, so that this step can
    // still be undone.
    if (container)
        setLatestUndoManager(container->undoManager());
    auto undo = latestUndoManager();
    // This call changes both the palette and the colour, so it needs two steps. On replay each one
    // puts back just its own field.
    if (undo) {
        undo->registerUndo(*this, [old = m_colorsContainer](MNColorHandle& h) { h.setColorsContainer(old); });
        undo->registerUndo(*this, [old = m_color](MNColorHandle& h) { h.setColor(old); });
    }
    if (undoingOrRedoing(undo)) {
        m_colorsContainer = container;
        return;
    }
    auto self = std::static_pointer_cast<MNColorHandle>(shared_from_this());
    std::shared_ptr<MNColor> target;
    if (m_color) {
        if (container)
            target = container->findColorWithRAndGAndBAndANotContainedInColors(m_color->r(), m_color->g(), m_color->b(),
                                                                               m_color->a());
        // With no equal colour, or no new palette, the handle takes a copy. Moving the original
        // would pull it out of the old palette under any other handles that share it.
        if (!target)
            target = platform::copyAs<MNColor>(m_color);
    }
    auto previous = m_color;
    m_color = target;
    if (previous)
        previous->removeColorHandle(self);
    if (target)
        target->addColorHandle(self);
    m_colorsContainer = container;
    if (target)
        target->setColorsContainer(container);
}

std::string MNColorHandle::userColorDescription() const
{
    return m_color ? m_color->userColorDescription() : std::string();
}

// The text is computed from the colour, so it has already changed when this is called. The empty
// will and did pair merely makes observers read it again.
void MNColorHandle::userColorDescriptionDidChange()
{
    if (!platform::isMainThread())
        return;
    willChangeValueForKey("userColorDescription");
    didChangeValueForKey("userColorDescription");
}

std::string MNColorHandle::colorString() const
{
    if (!m_color)
        return std::string();
    // Six decimals each: 1, 0.5, 0.25, 1 gives "1.000000;0.500000;0.250000;1.000000". Finer
    // differences are lost in the text.
    return fmt::format("{:f};{:f};{:f};{:f}", m_color->r(), m_color->g(), m_color->b(), m_color->a());
}

void MNColorHandle::setColorString(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // Empty parts are kept: "1;;0;1" has four parts and sets green to 0, while a trailing
        // semicolon makes a fifth part and the whole text is ignored.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (parts.size() != 4 || !m_color)
        return;
    // The handle passes itself along, because the colour may have to move this one handle to
    // another colour instead of changing in place.
    m_color->setRAndGAndBAndAFromColorHandle(leadingFloat(parts[0]), leadingFloat(parts[1]), leadingFloat(parts[2]),
                                             leadingFloat(parts[3]),
                                             std::static_pointer_cast<MNColorHandle>(shared_from_this()));
}

platform::Color MNColorHandle::platformColor() const
{
    return m_color ? m_color->platformColor() : platform::Color::clear();
}

std::shared_ptr<MNBaseObject> MNColorHandle::findReferencingBaseObject() const
{
    // An expired delegate and one of another type both end as null here.
    auto owner = std::dynamic_pointer_cast<MNTimelineAnimateableObject>(m_delegate.lock());
    if (!owner)
        return nullptr;
    const auto grouping = owner->objectToGroupByInTimeline();
    return grouping ? grouping->asBaseObject() : nullptr;
}

std::shared_ptr<MNColorHandle> MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
    platform::KeyedUnarchiver& coder, std::string_view key, const std::shared_ptr<MNColorsContainer>& container,
    const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    const platform::Value stored = HVColorHelper::unarchivePlatformColorOrColorHandleForKeyWithCoder(key, coder);
    // An archived handle keeps the palette it was stored with; the container argument is used only
    // for a plain colour below.
    if (auto handle = stored.objectAs<MNColorHandle>()) {
        handle->setDelegate(delegate);
        return handle;
    }
    const platform::Color* color = stored.asColor();
    if (!color)
        return nullptr;
    return createWithColor(container, delegate, *color);
}
