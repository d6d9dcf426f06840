/*
 * Keeps a stack of modifier-key hints and tells the canvas's delegates when the hint to show may
 * have changed. A push whose date lies ahead stores that date and arms one timer; the timer or the
 * compositor's check, whichever comes first, clears both and sends the notice. A pop notifies at
 * once. Delegates are handed only the canvas, and the hint to show is chosen by date at the moment
 * of asking.
 */
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

namespace {

// Every drag shows its help only after this long, so a plain click shows none.
constexpr double kModifiersHelpDelay = 0.3;

// No date means no waiting, so such a help is due immediately.
bool isDue(const std::optional<platform::Date>& date)
{
    return !date || *date <= platform::Date::now();
}

} // namespace

void MNDocumentCanvasView::teardownModifiersHelp()
{
    m_modifiersHelpStack.clear();
    if (m_modifiersHelpDidChangeTimer)
        m_modifiersHelpDidChangeTimer->invalidate();
    m_modifiersHelpDidChangeTimer.reset();
    m_modifiersHelpDisplayDate.reset();
}

void MNDocumentCanvasView::pushModifiersHelpOnStack(const std::shared_ptr<MNDocumentCanvasViewModifiersHelp>& help)
{
    if (!help)
        return;
    m_modifiersHelpStack.push_back(help);
    notifyDelegatesOfModifierHelpStackNotBeforeDate(help->earliestDateToShow());
}

void MNDocumentCanvasView::popModifiersHelpStack()
{
    // An unpaired pop must not take the window's notice with it.
    if (!m_modifiersHelpStack.empty())
        m_modifiersHelpStack.pop_back();
    // Passing no date also cancels a pending timer. A click released 0.1 seconds after the press
    // pops its help before the 0.3 seconds are over, so that help is never announced.
    notifyDelegatesOfModifierHelpStackNotBeforeDate(std::nullopt);
}

std::shared_ptr<MNDocumentCanvasViewModifiersHelp> MNDocumentCanvasView::topmostModifiersHelpToDisplay() const
{
    std::shared_ptr<MNDocumentCanvasViewModifiersHelp> result;
    for (const auto& help : m_modifiersHelpStack) {
        // Later entries overwrite earlier ones, so the topmost due help wins. One that is not due
        // yet does not hide an older one beneath it.
        if (isDue(help->earliestDateToShow()))
            result = help;
    }
    return result;
}

void MNDocumentCanvasView::notifyDelegatesNow()
{
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& delegate) { delegate.canvasDidChangeModifierHelpStack(*this); });
}

void MNDocumentCanvasView::notifyDelegatesOfModifierHelpStackNotBeforeDate(const std::optional<platform::Date>& date)
{
    // There is one timer for the whole stack, so a new notice replaces the pending one.
    if (m_modifiersHelpDidChangeTimer)
        m_modifiersHelpDidChangeTimer->invalidate();
    m_modifiersHelpDidChangeTimer.reset();
    if (date && !isDue(date)) {
        m_modifiersHelpDisplayDate = date;
        // The weak reference keeps a waiting timer from prolonging the view's life.
        // shared_from_this requires the view to be owned by a shared_ptr.
        const std::weak_ptr<MNDocumentCanvasView> weak = std::static_pointer_cast<MNDocumentCanvasView>(shared_from_this());
        m_modifiersHelpDidChangeTimer =
            platform::RunLoop::main().scheduleTimer(std::max(0.0, date->timeIntervalSinceNow()), false, [weak](platform::Timer&) {
                auto self = weak.lock();
                if (!self)
                    return;
                // Both are cleared before notifying: a delegate that pushes another help from its
                // callback arms a new timer, which a later reset would discard.
                self->m_modifiersHelpDidChangeTimer.reset();
                self->m_modifiersHelpDisplayDate.reset();
                self->notifyDelegatesNow();
            });
        return;
    }
    m_modifiersHelpDisplayDate.reset();
    notifyDelegatesNow();
}

void MNDocumentCanvasView::checkIfModifiersHelpStackShouldNotifyFromCompositor()
{
    if (!m_modifiersHelpDisplayDate || !isDue(m_modifiersHelpDisplayDate))
        return;
    if (m_modifiersHelpDidChangeTimer)
        m_modifiersHelpDidChangeTimer->invalidate();
    m_modifiersHelpDidChangeTimer.reset();
    m_modifiersHelpDisplayDate.reset();
    notifyDelegatesNow();
}

void MNDocumentCanvasView::addObjectDragModifiersHelp()
{
    auto help = std::make_shared<MNDocumentCanvasViewModifiersHelp>();
    help->setEarliestDateToShow(platform::Date(platform::Date::now().timeIntervalSinceReferenceDate() + kModifiersHelpDelay));
    const auto bundle = platform::Bundle::named("core");
    const std::pair<std::int32_t, const char*> entries[] = {
        {MNDocumentCanvasViewModifiersHelpEntry::kCommand, "_ModifiersHelp_DisableSnapping"},
        {MNDocumentCanvasViewModifiersHelpEntry::kControl, "_ModifiersHelp_DragAxisAligned"},
        {MNDocumentCanvasViewModifiersHelpEntry::kOption, "_ModifiersHelp_XRay"},
    };
    for (const auto& [mask, key] : entries) {
        auto entry = help->addNewHelpEntry();
        entry->setModifierMask(mask);
        // Without the bundle the key itself serves as the label.
        entry->setLabel(bundle ? bundle->localizedStringForKey(key, "") : std::string(key));
    }
    pushModifiersHelpOnStack(help);
}
