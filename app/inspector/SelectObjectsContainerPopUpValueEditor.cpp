/*
 * Offers the document's canvases in a pop-up, with a first entry for none. m_items and
 * m_hasThumbnail run parallel to the pop-up's entries, so one index serves all three. Thumbnails
 * are rendered late: the current entry's when it is selected, the rest when the menu opens. A
 * user's choice goes through popUpChanged to the target, and a change in the target comes back
 * through valueInTargetDidChange.
 */
#include "app/inspector/SelectObjectsContainerPopUpValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"

#include <QIcon>
#include <QPixmap>

namespace {

// Falls back to the key itself when the core bundle is not found.
std::string coreString(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

} // namespace

std::shared_ptr<MNDocument> SelectObjectsContainerPopUpValueEditor::document() const
{
    return std::dynamic_pointer_cast<MNDocument>(PropertyDescription::value(valueDescription(), "Document").asObject());
}

void SelectObjectsContainerPopUpValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_popUpButton = new PropertyEditorViewPopUpButton(this);
    m_popUpButton->setObjectName("PopUpButton");
    // Half the thumbnail size, to match images rendered at full size and shown at a pixel ratio of
    // 2.
    m_popUpButton->setIconSize(QSize(int(kThumbnailSize / 2), int(kThumbnailSize / 2)));
    m_popUpButton->addItem(QString::fromStdString(coreString("_Common_None")));
    m_items.push_back(nullptr);
    const auto doc = document();
    if (doc && !doc->objectsContainers().empty()) {
        m_popUpButton->insertSeparator(m_popUpButton->count());
        // A separator takes up an index in a QComboBox, so it needs a placeholder here. With two
        // canvases, index 0 is none, 1 the separator, and 2 and 3 the canvases.
        m_items.push_back(nullptr);
        for (const auto& container : doc->objectsContainers()) {
            m_popUpButton->addItem(QString::fromStdString(container->userReadableTitleOrPlaceholderInDocument(doc.get())));
            m_items.push_back(container);
        }
    }
    // Sized after the last entry is added, so that each index in m_items has its flag.
    m_hasThumbnail.assign(m_items.size(), false);
    // activated fires for a user's choice only. The setCurrentIndex call in valueInTargetDidChange
    // therefore does not write the value back to the target.
    QObject::connect(m_popUpButton, &QComboBox::activated, this, [this](int) { popUpChanged(); });
    m_popUpButton->show();
    valueInTargetDidChange();
    m_popUpButton->setWillPopUpHandler([this] { popupWillOpen(); });
}

// Does nothing for an index out of range, for an entry without a canvas, or for one that already
// has its thumbnail. The flag is set only after success, so a failed rendering stays open for
// another try.
void SelectObjectsContainerPopUpValueEditor::giveThumbnailToItem(int index)
{
    if (!m_popUpButton || index < 0 || std::size_t(index) >= m_items.size() || !m_items[std::size_t(index)] ||
        m_hasThumbnail[std::size_t(index)])
        return;
    auto preview = MNCompositor::
        imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            m_items[std::size_t(index)], platform::Size(kThumbnailSize, kThumbnailSize), 1, true, true, std::nullopt);
    if (!preview)
        return; // tried again when the menu opens next
    // The image has to be taken out of the preview before teardown.
    QImage image = MNQtColor::qImage(preview->createCGImageRef());
    preview->teardown();
    if (image.isNull())
        return;
    // Half the rendered size, at double resolution.
    image.setDevicePixelRatio(2.0);
    m_popUpButton->setItemIcon(index, QIcon(QPixmap::fromImage(image)));
    m_hasThumbnail[std::size_t(index)] = true;
}

bool SelectObjectsContainerPopUpValueEditor::itemHasThumbnail(int index) const
{
    return index >= 0 && std::size_t(index) < m_hasThumbnail.size() && m_hasThumbnail[std::size_t(index)];
}

// If the target's canvas is not among the entries, the loop ends without a match and the pop-up
// keeps its present selection.
void SelectObjectsContainerPopUpValueEditor::valueInTargetDidChange()
{
    if (!m_popUpButton)
        return;
    const auto current = std::dynamic_pointer_cast<MNObjectsContainer>(targetValue().asObject());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The separator holds no canvas either; only the first entry stands for none.
        if (m_items[i] != current || (!current && i != 0))
            continue;
        m_popUpButton->setCurrentIndex(int(i));
        giveThumbnailToItem(int(i));
        return;
    }
}

// The first opening renders each missing thumbnail; later ones go back only to those that failed.
void SelectObjectsContainerPopUpValueEditor::popupWillOpen()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        giveThumbnailToItem(int(i));
}

void SelectObjectsContainerPopUpValueEditor::popUpChanged()
{
    if (!m_popUpButton)
        return;
    const int index = m_popUpButton->currentIndex();
    // Index 0 may hold null, as it stands for none. A null at another index is the separator,
    // which must not be written as a value.
    if (index < 0 || std::size_t(index) >= m_items.size() || (index != 0 && !m_items[std::size_t(index)]))
        return;
    const auto& container = m_items[std::size_t(index)];
    writeValueAndCompleteCommonEditingSteps(
        container ? platform::Value(std::static_pointer_cast<platform::Object>(container)) : platform::Value(), std::nullopt,
        false, false);
}

std::int64_t SelectObjectsContainerPopUpValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void SelectObjectsContainerPopUpValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_popUpButton)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    const platform::Rect frame(t - 2, height() / 2.0 - 20, w + 4 - t, 40);
    // The control takes its preferred height, at most 40, and is centred. With a height of 60 and
    // a preferred 24, the frame starts at 10 and the control at 18.
    const double controlHeight = std::min<double>(frame.size.height, m_popUpButton->sizeHint().height());
    // The 2 points added on each side of the frame come off again here: for a width of 200 and a
    // column start of 80, the frame runs from 78 for 124 and the control from 80 for 120.
    const platform::Rect control(frame.origin.x + 2, frame.origin.y + (frame.size.height - controlHeight) / 2,
                                 std::max(0.0, frame.size.width - 4), controlHeight);
    m_popUpButton->setGeometry(widgetRectForFrame(control));
}

void SelectObjectsContainerPopUpValueEditor::setEnable(bool enabled)
{
    if (m_popUpButton)
        m_popUpButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

// Both callbacks capture this editor, so they are cut off before its state is cleared. With
// m_popUpButton null, the other methods here that use the pop-up skip it if called later.
void SelectObjectsContainerPopUpValueEditor::teardown()
{
    if (m_popUpButton) {
        m_popUpButton->setWillPopUpHandler(nullptr);
        QObject::disconnect(m_popUpButton, nullptr, this, nullptr);
    }
    m_popUpButton = nullptr;
    m_items.clear();
    m_hasThumbnail.clear();
    BaseTextDescriptionValueEditor::teardown();
}
