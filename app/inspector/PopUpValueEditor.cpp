/*
 * Offers a property's possible values as a menu built from parallel arrays in the property's
 * description. m_items mirrors the menu row by row, separators included, so a menu index is also
 * an index into m_items. Reading maps the target's value to a row, by tag for numbers and by
 * represented object otherwise. Choosing a row either performs the action listed for it or writes
 * the row's value, and the remembered tag and object tell whether the choice is new.
 */
#include "app/inspector/PopUpValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorImages.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Object.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using platform::Value;

namespace {

// The very same value: the same object, or for plain values the same kind and contents.
bool isSameValue(const Value& a, const Value& b)
{
    // Objects are compared by pointer, so two equal but separate objects differ here;
    // indexForTargetValue adds isEqual for them.
    if (a.kind() == Value::Kind::Object || b.kind() == Value::Kind::Object)
        return a.asObject() == b.asObject();
    return a.sameKindAndValue(b);
}

QIcon iconOfSize(const QImage& image, QSizeF size)
{
    // Drawn at twice the size, so the icon stays sharp on double-density screens.
    const QSize pixels(std::max(1, int(std::lround(size.width() * 2))), std::max(1, int(std::lround(size.height() * 2))));
    // The aspect ratio is ignored because the caller passes the final size. A size of 16 by 9.5
    // gives 32 by 19 pixels, and the minimum of 1 keeps a tiny image from vanishing.
    QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(2.0);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(scaled));
    return icon;
}

} // namespace

void PopUpValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_popUpButton = new PropertyEditorViewPopUpButton(this);
    m_popUpButton->setObjectName("PopUpButton");
    const platform::ValueDictionary& description = valueDescription();
    const platform::ValueArray* titles = PropertyDescription::array(description, Keys::kPopUpMenuTitles);
    const platform::ValueArray* tags = PropertyDescription::array(description, Keys::kPopUpMenuTags);
    const platform::ValueArray* represented = PropertyDescription::array(description, Keys::kPopUpMenuRepresentedObjects);
    const platform::ValueArray* icons = PropertyDescription::array(description, Keys::kPopUpMenuIconImages);
    // The titles decide how many rows there are; without them the menu stays empty.
    const std::size_t count = titles ? titles->size() : 0;
    m_items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Item item;
        const std::string title = (*titles)[i].stringValue();
        // Entries beyond the end of a shorter array count as absent.
        const bool hasTag = tags && i < tags->size();
        if (title == Editors::kPopUpSeparatorTitle) {
            item.isSeparator = true;
            item.tag = hasTag ? (*tags)[i].int64Value() : 0;
            // Rows so far number exactly i, so this appends. The separator also gets an entry in
            // m_items, which keeps the indices of later rows aligned.
            m_popUpButton->insertSeparator(int(i));
            m_items.push_back(item);
            continue;
        }
        // Without a tag the row's index serves: for the titles A, B, a separator and C, the tag of
        // C is 3.
        item.tag = hasTag ? (*tags)[i].int64Value() : std::int64_t(i);
        if (represented && i < represented->size()) {
            item.hasRepresentedObject = true;
            item.representedObject = (*represented)[i];
        }
        QIcon icon;
        if (icons && i < icons->size()) {
            const QImage image = PropertyEditorImages::imageForValue((*icons)[i]);
            if (!image.isNull()) {
                item.iconSize = PropertyEditorImages::sizeFittingInto(PropertyEditorImages::pointSizeOfImage(image),
                                                                      QSizeF(kIconSize, kIconSize));
                icon = iconOfSize(image, item.iconSize);
            }
        }
        m_popUpButton->addItem(icon, QString::fromStdString(title), QVariant::fromValue<qlonglong>(item.tag));
        m_items.push_back(item);
    }
    // activated reports only the user's choices, not setCurrentIndex, so showing the target's
    // value does not write it back. It also fires when the current row is picked again, which
    // popUpChanged has to sort out.
    QObject::connect(m_popUpButton, &QComboBox::activated, this, [this](int) { popUpChanged(); });
    m_popUpButton->show();
    valueInTargetDidChange();
}

std::int64_t PopUpValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

platform::Rect PopUpValueEditor::popUpFrame() const
{
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    // Two wider than the value column on each side: with a width of 200 and the column at 80 it
    // spans 78 to 202.
    return platform::Rect(t - 2, height() / 2.0 - 20, w + 4 - t, 40);
}

void PopUpValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_popUpButton)
        return;
    // The frame includes the room a bezel takes around the menu; the control has none, so it
    // keeps the frame's width less that room and its own height, centred.
    const platform::Rect frame = popUpFrame();
    // A size hint of 26 inside the 40 high frame gives a control 26 high, placed 7 below the
    // frame's top; removing the side room puts it back at 80 to 200.
    const double controlHeight = std::min<double>(frame.size.height, m_popUpButton->sizeHint().height());
    const platform::Rect control(frame.origin.x + 2, frame.origin.y + (frame.size.height - controlHeight) / 2,
                                 std::max(0.0, frame.size.width - 4), controlHeight);
    m_popUpButton->setGeometry(widgetRectForFrame(control));
}

QSizeF PopUpValueEditor::iconSizeAtIndex(int index) const
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return QSizeF();
    return m_items[std::size_t(index)].iconSize;
}

// Returns the first matching row, or -1. Separators are passed over even when they carry a tag.
int PopUpValueEditor::indexForTargetValue(const Value& value) const
{
    // Numbers are matched with tags alone; represented objects are not consulted for them.
    if (value.isNumber()) {
        const std::int64_t tag = value.int64Value();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i].isSeparator && m_items[i].tag == tag)
                return int(i);
        return -1;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.isSeparator || !item.hasRepresentedObject)
            continue;
        if (isSameValue(item.representedObject, value))
            return int(i);
        const auto a = item.representedObject.asObject();
        const auto b = value.asObject();
        // Separate objects with equal contents match too, so a value that was copied or loaded
        // anew still finds its row.
        if (a && b && a->isEqual(*b))
            return int(i);
        if (!a && !b && !value.isNull() && item.representedObject == value)
            return int(i);
    }
    return -1;
}

void PopUpValueEditor::valueInTargetDidChange()
{
    if (!m_popUpButton)
        return;
    const Value value = targetValue();
    const int index = indexForTargetValue(value);
    if (value.isNumber())
        m_currentlySelectedTag = value.int64Value();
    else if (index >= 0)
        m_currentlySelectedRepresentedObject = m_items[std::size_t(index)].representedObject;
    // An index of -1 leaves the button showing no choice, for a value that none of the rows stands
    // for.
    m_popUpButton->setCurrentIndex(index);
}

void PopUpValueEditor::popUpChanged()
{
    if (!m_popUpButton)
        return;
    const int index = m_popUpButton->currentIndex();
    if (index < 0 || std::size_t(index) >= m_items.size() || m_items[std::size_t(index)].isSeparator)
        return;
    const Item item = m_items[std::size_t(index)];
    // Tag and represented object must both match the remembered pair before the choice counts as
    // unchanged and is ignored.
    if (item.tag == m_currentlySelectedTag && isSameValue(item.representedObject, m_currentlySelectedRepresentedObject))
        return;
    const Value actions = PropertyDescription::arrayEntry(valueDescription(), Keys::kPopUpMenuActionDictionaries,
                                                          std::size_t(index));
    if (const platform::ValueDictionary* action = actions.asDictionary()) {
        const std::optional<std::string> name = PropertyDescription::string(*action, Keys::kActionDictionaryAction);
        const std::shared_ptr<platform::Object> target =
            PropertyDescription::value(*action, Keys::kActionDictionaryTarget).asObject();
        // Only actions the target's class registered by name run: no text from a document
        // picks code to call.
        if (name && target) {
            if (target->respondsToAction(*name))
                target->performAction(*name, PropertyDescription::value(*action, Keys::kActionDictionaryObject));
            else
                HelperLog::systemLog("Pop-up item: " + target->description() + " has no action \"" + *name + "\"");
        }
        // An action row is a command, not a value, so the menu returns to the row for what the
        // target holds now.
        valueInTargetDidChange();
        return;
    }
    // Remembered before the write, so code that runs during the write already finds the new choice
    // here.
    m_currentlySelectedTag = item.tag;
    m_currentlySelectedRepresentedObject = item.representedObject;
    // A represented object takes precedence over the tag. A row without one writes its tag as a
    // number, which indexForTargetValue later finds again by tag.
    const Value written = item.hasRepresentedObject ? item.representedObject : Value(item.tag);
    writeValueAndCompleteCommonEditingSteps(written, std::nullopt);
}

void PopUpValueEditor::setEnable(bool enabled)
{
    if (m_popUpButton)
        m_popUpButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void PopUpValueEditor::teardown()
{
    // The connection goes before the pointer is cleared; afterwards the null button makes the
    // other methods return early, and the emptied m_items releases the represented objects.
    if (m_popUpButton)
        QObject::disconnect(m_popUpButton, nullptr, this, nullptr);
    m_popUpButton = nullptr;
    m_items.clear();
    m_currentlySelectedRepresentedObject = Value();
    BaseTextDescriptionValueEditor::teardown();
}
