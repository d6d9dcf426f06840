/*
 * Shows the name of a referenced object and a button that asks for it to be selected on the
 * canvas. The object is fetched from the target value each time it is needed; only its full name
 * is stored, so the label can be shortened again whenever its width changes. The button's click
 * becomes a notification sent through the object's container, without a direct tie to a view. A
 * second notification, observed from initialization to teardown, redraws the icon when the
 * appearance changes.
 */
#include "app/inspector/ObjectRelationValueEditor.h"

#include "app/inspector/PropertyEditorAppearance.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

// The jump-to mark: a ring with an arrow into its centre, in the tint's label colour.
QIcon jumpToIcon()
{
    // The colour is painted into the pixmap, so an existing icon does not adapt by itself;
    // appearanceChanged has to build a new one.
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
    const QColor colour = dark ? QColor(235, 235, 235) : QColor(40, 40, 40);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    QPainterPath arrow;
    arrow.moveTo(10, 16);
    arrow.lineTo(21, 16);
    arrow.moveTo(17, 11);
    arrow.lineTo(22, 16);
    arrow.lineTo(17, 21);
    painter.drawPath(arrow);
    // The painter must release the pixmap before it is changed and copied into the icon.
    painter.end();
    // Makes the 32 pixels count as 16 points. Set only after drawing, because the painter would
    // otherwise scale the coordinates above by two and push most of the ring outside the pixmap.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

} // namespace

void ObjectRelationValueEditor::initWithPropertyEditorViewAndValueDescription(PropertyEditorView* view,
                                                                             const platform::ValueDictionary& description)
{
    BaseTextDescriptionValueEditor::initWithPropertyEditorViewAndValueDescription(view, description);
    // The callback holds a QPointer, which turns null when the widget is destroyed, so a
    // notification arriving afterwards does nothing.
    QPointer<ObjectRelationValueEditor> self(this);
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [self](const platform::Notification&) {
            if (self)
                self->appearanceChanged();
        });
}

void ObjectRelationValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_objectNameLabel = new QLabel(this);
    m_objectNameLabel->setObjectName("ObjectName");
    m_objectNameLabel->setFont(PropertyEditorAppearance::systemFontOfSize(11));
    m_objectNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_objectNameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    // Names are shown literally. With automatic detection, a name that looks like markup could be
    // rendered as rich text.
    m_objectNameLabel->setTextFormat(Qt::PlainText);
    m_objectNameLabel->show();
    m_revealButton = new QToolButton(this);
    m_revealButton->setObjectName("RevealButton");
    m_revealButton->setAutoRaise(true);
    m_revealButton->setIcon(jumpToIcon());
    QObject::connect(m_revealButton, &QToolButton::clicked, this, [this] { revealButtonClicked(); });
    m_revealButton->show();
    valueInTargetDidChange();
}

std::shared_ptr<MNBaseObject> ObjectRelationValueEditor::baseObject() const
{
    // Null both when the target holds no object and when the object is of another kind; callers
    // have to handle that.
    return std::dynamic_pointer_cast<MNBaseObject>(targetValue().asObject());
}

void ObjectRelationValueEditor::updateNameLabel()
{
    if (!m_objectNameLabel)
        return;
    const QFontMetrics metrics(m_objectNameLabel->font());
    // Shortened to the label's present width, so this must run again after each layout. The
    // tooltip keeps the full name.
    m_objectNameLabel->setText(metrics.elidedText(m_objectName, Qt::ElideMiddle, std::max(0, m_objectNameLabel->width())));
    m_objectNameLabel->setToolTip(m_objectName);
}

void ObjectRelationValueEditor::valueInTargetDidChange()
{
    // A name given by the user comes first; a missing or empty one falls back to the display name.
    const auto object = baseObject();
    if (!object)
        m_objectName = QStringLiteral("<UNSET>");
    else if (object->userName() && !object->userName()->empty())
        m_objectName = QString::fromStdString(*object->userName());
    else
        m_objectName = QString::fromStdString(object->displayName());
    updateNameLabel();
}

void ObjectRelationValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_objectNameLabel || !m_revealButton)
        return;
    const double w = width(), h = height();
    const double t = double(valueColumnStartForWidth(w));
    const double y = std::floor(kHeight / 2.0 - 7);
    // With a width of 200 and a value column starting at 80, the label spans 80 to 176 and the
    // button 184 to 200, leaving a gap of 8. A narrow view gives the label width 0, not a negative
    // one.
    m_objectNameLabel->setGeometry(widgetRectForFrame(platform::Rect(t, y, std::max(0.0, w - 24 - t), 14)));
    m_revealButton->setGeometry(widgetRectForFrame(platform::Rect(w - 16, 0, 16, h)));
    m_revealButton->setIconSize(QSize(14, 14));
    // The new width may fit more or less of the name than the text set before.
    updateNameLabel();
}

void ObjectRelationValueEditor::revealButtonClicked()
{
    const auto object = baseObject();
    const auto container = object ? object->objectsContainer() : nullptr;
    // An unset reference, or an object that belongs to no container, makes the click do nothing.
    if (!container)
        return;
    platform::ValueDictionary info{
        {"objects", platform::Value(platform::ValueArray{platform::Value(std::static_pointer_cast<platform::Object>(object))})}};
    // The container is the sender, which lets observers tell whose objects are meant; the object
    // travels as the single entry of the "objects" array.
    platform::NotificationCenter::defaultCenter().post(MNDocumentCanvasView_ShouldSelectObjectsNotification, container,
                                                       std::move(info));
}

void ObjectRelationValueEditor::appearanceChanged()
{
    if (m_revealButton)
        m_revealButton->setIcon(jumpToIcon());
}

void ObjectRelationValueEditor::teardown()
{
    // Removed first, so no appearance change arrives while the editor is being taken apart. The
    // pointers cleared below turn later layout, name and icon updates into no-ops.
    m_appearanceObserver.remove();
    if (m_revealButton)
        QObject::disconnect(m_revealButton, nullptr, this, nullptr);
    m_revealButton = nullptr;
    m_objectNameLabel = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
