/*
 * Keeps a pop-up in step with two things that change on their own: the labels of a canvas and the
 * label stored in the edited value. Any change to the list, or to a label's title or colour, leads
 * to a full rebuildMenu, which ends by selecting the item for the current value. The pop-up's rows
 * and m_items run in parallel, index by index, so they must be filled together. A choice travels
 * the other way, from popUpChanged through m_items to the base class, which writes it. One token,
 * m_labelsObservation, owns the observations of both container and labels.
 */
#include "app/inspector/AssignedLabelValueEditor.h"

#include "app/inspector/InspectorIcons.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/MenuItemRepresentedObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNLabelIcons.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QMenu>

namespace {

std::string coreString(const std::string& key)
{
    // Without the bundle the key itself becomes the visible text, so the menu still has its
    // entries.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// Label titles come from documents: shown as plain text, never as a mnemonic.
QString plainMenuTitle(const std::string& text)
{
    QString title = QString::fromStdString(text);
    // A tab would split a menu item into text and shortcut, and a line break would spoil the row,
    // so control characters become spaces.
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    // "R&D" becomes "R&&D", which a menu draws as "R&D"; rebuildMenu undoes the doubling for the
    // pop-up.
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The no-label icon is the same drawing every time, per appearance; drawing it for every menu
// was a third of the time a context menu took to build.
const QIcon& noLabelIcon()
{
    static QIcon icons[2];
    QIcon& icon = icons[MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance() ? 1 : 0];
    if (icon.isNull())
        icon = InspectorIcons::iconFittingInto(MNLabelIcons::noLabelIconPlatformImage());
    return icon;
}

} // namespace

QMenu* AssignedLabelValueEditor::labelsMenuInObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto* menu = new QMenu;
    QAction* none = menu->addAction(plainMenuTitle(coreString("_Labels_NoLabelOption")));
    none->setIcon(noLabelIcon());
    if (!container || container->availableLabels().empty())
        return menu;
    menu->addSeparator();
    for (const auto& label : container->availableLabels()) {
        if (!label)
            continue;
        // A label without title gives an item without title.
        QAction* item = menu->addAction(plainMenuTitle(label->title()));
        item->setIcon(InspectorIcons::iconFittingInto(MNLabelIcons::labelIconPlatformImage(label)));
        MenuItemRepresentedObject::set(*item, platform::Value(std::static_pointer_cast<platform::Object>(label)));
    }
    return menu;
}

void AssignedLabelValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    // Anything but a container under this key gives null, and the pop-up then offers just the
    // no-label item and the edit item.
    m_objectsContainer = std::dynamic_pointer_cast<MNObjectsContainer>(
        PropertyDescription::value(valueDescription(), "ObjectsContainer").asObject());
    m_labelsObservation = std::make_shared<int>(0);
    if (m_objectsContainer)
        m_objectsContainer->addObserver(m_labelsObservation, "availableLabels", platform::ObservingOptions::None,
                                        [this](const platform::ObservedChange&) { rebuildMenu(); });
    m_popUpButton = new PropertyEditorViewPopUpButton(this);
    m_popUpButton->setObjectName("PopUpButton");
    // The activated signal comes only from a choice by the user, so the clearing, refilling and
    // setCurrentIndex done by a rebuild do not write a value.
    QObject::connect(m_popUpButton, &QComboBox::activated, this, [this](int) { popUpChanged(); });
    m_popUpButton->show();
    rebuildMenu();
}

void AssignedLabelValueEditor::stopObservingLabels()
{
    // The labels are held strongly here, so one that has already left the container can still be
    // unsubscribed. This must run while m_labelsObservation is set, because the token names the
    // observer to remove.
    for (const auto& label : m_observedLabels)
        if (label && m_labelsObservation)
            label->removeObserver(std::weak_ptr<void>(m_labelsObservation));
    m_observedLabels.clear();
}

void AssignedLabelValueEditor::rebuildMenu()
{
    if (!m_popUpButton)
        return;
    ++m_menuRebuilds;
    stopObservingLabels();
    // Temporary: its texts and icons go into the pop-up and its labels into m_items before it is
    // destroyed at the end of the method.
    std::unique_ptr<QMenu> menu(labelsMenuInObjectsContainer(m_objectsContainer));
    m_items.clear();
    m_popUpButton->clear();
    for (QAction* action : menu->actions()) {
        Item item;
        if (action->isSeparator()) {
            item.isSeparator = true;
            m_popUpButton->insertSeparator(m_popUpButton->count());
        } else {
            item.label = std::dynamic_pointer_cast<MNLabel>(MenuItemRepresentedObject::get(*action).asObject());
            // A combo box does not treat an ampersand in its items as a mnemonic, so the doubling
            // made for menus is taken back.
            m_popUpButton->addItem(action->icon(), action->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
        }
        m_items.push_back(item);
    }
    m_popUpButton->insertSeparator(m_popUpButton->count());
    // Every row needs its entry, separators too. With two labels the indices are 0 no label, 1
    // separator, 2 and 3 labels, 4 separator, 5 edit item; without labels they are 0, then
    // separator 1 and edit item 2.
    m_items.push_back(Item{true, false, nullptr});
    m_popUpButton->addItem(QString::fromStdString(coreString("_Labels_EditLabelsOption")), QVariant(kEditLabelsTag));
    m_items.push_back(Item{false, true, nullptr});
    if (m_objectsContainer && m_labelsObservation)
        for (const auto& label : m_objectsContainer->availableLabels()) {
            if (!label)
                continue;
            for (const char* key : {"title", "platformColor"})
                label->addObserver(m_labelsObservation, key, platform::ObservingOptions::None,
                                   [this](const platform::ObservedChange&) { rebuildMenu(); });
            m_observedLabels.push_back(label);
        }
    selectItemForTargetValue();
}

void AssignedLabelValueEditor::selectItemForTargetValue()
{
    if (!m_popUpButton)
        return;
    const auto label = std::dynamic_pointer_cast<MNLabel>(targetValue().asObject());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // A null value, or one that is no label, matches the no-label item, whose label is null as
        // well. Separators and the edit item also carry a null label and have to be excluded by
        // their flags.
        if (!item.isSeparator && !item.isEditItem && item.label == label) {
            m_popUpButton->setCurrentIndex(int(i));
            return;
        }
    }
    // No item for the value: the selection stays.
}

void AssignedLabelValueEditor::valueInTargetDidChange()
{
    selectItemForTargetValue();
}

std::int64_t AssignedLabelValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

platform::Rect AssignedLabelValueEditor::popUpFrame() const
{
    // The frame reaches 2 beyond the value column on both sides, and layoutContent takes these
    // margins off again. With a width of 300 and a column start of 105 it runs from 103 to 302,
    // and the control from 105 to 300.
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    return platform::Rect(t - 2, height() / 2.0 - 20, w + 4 - t, 40);
}

void AssignedLabelValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_popUpButton)
        return;
    const platform::Rect frame = popUpFrame();
    // The control keeps its natural height up to 40 and is centred in the frame: a hint of 26
    // leaves 7 above and below.
    const double controlHeight = std::min<double>(frame.size.height, m_popUpButton->sizeHint().height());
    const platform::Rect control(frame.origin.x + 2, frame.origin.y + (frame.size.height - controlHeight) / 2,
                                 std::max(0.0, frame.size.width - 4), controlHeight);
    m_popUpButton->setGeometry(widgetRectForFrame(control));
}

void AssignedLabelValueEditor::popUpChanged()
{
    if (!m_popUpButton)
        return;
    const int index = m_popUpButton->currentIndex();
    if (index < 0 || std::size_t(index) >= m_items.size() || m_items[std::size_t(index)].isSeparator)
        return;
    // A copy, because the write below can lead to a rebuild or a teardown, and both clear m_items.
    const Item item = m_items[std::size_t(index)];
    if (item.isEditItem) {
        // The window whose canvas this is opens the labels sheet; nothing is written.
        if (m_objectsContainer)
            platform::NotificationCenter::defaultCenter().post(MNLabelsEditRequestInObjectsContainerNotificationName,
                                                               m_objectsContainer);
        // The pop-up now shows the edit item as chosen, so the selection goes back to the label
        // the value really has.
        selectItemForTargetValue();
        return;
    }
    writeValueAndCompleteCommonEditingSteps(
        item.label ? platform::Value(std::static_pointer_cast<platform::Object>(item.label)) : platform::Value(),
        std::nullopt);
}

void AssignedLabelValueEditor::setEnable(bool enabled)
{
    // The base class already calls this during initialisation, before buildContent has made the
    // pop-up.
    if (m_popUpButton)
        m_popUpButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void AssignedLabelValueEditor::teardown()
{
    // Observers are removed first, while the token and the container still exist. Clearing the
    // pointer afterwards turns late calls to rebuildMenu, layoutContent and popUpChanged into
    // no-ops; the widget itself belongs to the editor's widget tree.
    stopObservingLabels();
    if (m_objectsContainer && m_labelsObservation)
        m_objectsContainer->removeObserver(std::weak_ptr<void>(m_labelsObservation));
    m_labelsObservation.reset();
    if (m_popUpButton)
        QObject::disconnect(m_popUpButton, nullptr, this, nullptr);
    m_popUpButton = nullptr;
    m_items.clear();
    m_objectsContainer.reset();
    BaseTextDescriptionValueEditor::teardown();
}
