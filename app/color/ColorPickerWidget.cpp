/*
 * Hosts one colour picker inside a floating widget and keeps the widget's height in step with the
 * picker's section. The handle, container and delegate are stored first and read as the views are
 * built, so they must be given before that. Until the picker exists the setters just remember
 * their value; afterwards they pass it on as well. A section change comes back through a callback
 * and ends in updateSize(), which works from the height recorded when the picker was made.
 */
#include "app/color/ColorPickerWidget.h"

#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerView.h"
#include "core/paint/MNColorHandle.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

ColorPickerWidget::ColorPickerWidget()
{
    setPopOverClosingBehaviour(SemiTransient);
}

ColorPickerWidget::~ColorPickerWidget()
{
    if (m_colorPickerView)
        m_colorPickerView->setSelectedSectionDidChangeAction(nullptr);
}

void ColorPickerWidget::initWithColorHandleAndColorsContainerAndDelegate(
    const std::shared_ptr<MNColorHandle>& colorHandle, const std::shared_ptr<MNColorsContainer>& colorsContainer,
    const std::shared_ptr<ColorPickerDelegate>& delegate)
{
    m_colorHandle = colorHandle;
    m_colorsContainer = colorsContainer;
    // Held weakly: the caller has to keep the delegate alive, or colorPickerDelegate() gives null
    // from then on.
    m_colorPickerDelegate = delegate;
}

void ColorPickerWidget::setColorPickerDelegate(const std::shared_ptr<ColorPickerDelegate>& delegate)
{
    m_colorPickerDelegate = delegate;
    if (m_colorPickerView)
        m_colorPickerView->setDelegate(delegate);
}

void ColorPickerWidget::setChangesColorInPlace(bool inPlace)
{
    m_changesColorInPlace = inPlace;
    if (m_colorPickerView)
        m_colorPickerView->setWritesDirectlyToColor(inPlace);
}

bool ColorPickerWidget::isApplyingColor() const
{
    return m_colorPickerView && m_colorPickerView->isChangingColor();
}

QWidget* ColorPickerWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("ColorPickerWidgetContent");
    // The height is provisional; customizeWindowContentViewAfterCreation keeps the width and
    // replaces the height.
    content->resize(kContentWidth, kContentWidth);
    return content;
}

void ColorPickerWidget::customizeWindowContentViewAfterCreation(QWidget* contentView)
{
    BaseFloatingWidget::customizeWindowContentViewAfterCreation(contentView);
    // Asked before there is a picker.
    bool showColors = true;
    // The delegate gets a null picker here and has to cope with it. No delegate, or no answer,
    // leaves the colours shown.
    if (const auto delegate = colorPickerDelegate())
        if (const auto answer = delegate->colorPickerShowColorsFromCanvasIfPossible(nullptr))
            showColors = *answer;
    const int width = contentView->width();
    const auto height = ColorPickerView::requiredFrameHeightForWidthAndColorHandleAndShouldShowColorsFromCanvasIfPossible(
        width, m_colorHandle, showColors && m_colorsContainer);
    contentView->resize(width, int(height));
}

void ColorPickerWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    QWidget* content = contentView();
    if (!content)
        return;
    m_colorPickerView = new ColorPickerView(content);
    m_colorPickerView->initWithFrameAndColorHandleAndColorsContainerAndDelegate(content->rect(), m_colorHandle,
                                                                              m_colorsContainer, colorPickerDelegate());
    m_colorPickerView->setWritesDirectlyToColor(m_changesColorInPlace);
    m_colorPickerView->show();
    // The picker fills the content as the widget grows and shrinks.
    struct Follow : QObject {
        // Empties itself when the picker is destroyed, so a late resize of the content does
        // nothing.
        QPointer<QWidget> picker;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Resize && picker)
                picker->setGeometry(static_cast<QWidget*>(watched)->rect());
            return false;
        }
    };
    auto* follow = new Follow;
    follow->setParent(content);
    follow->picker = m_colorPickerView;
    content->installEventFilter(follow);
    // The picker stores this callback, so it holds the widget weakly; a shared pointer would let
    // the widget's own picker keep it alive.
    std::weak_ptr<BaseFloatingWidget> weak = weak_from_this();
    m_colorPickerView->setSelectedSectionDidChangeAction([weak](int) {
        if (auto self = std::static_pointer_cast<ColorPickerWidget>(weak.lock()))
            self->updateSize();
    });
    // Must be taken before updateSize(), which adds to it. Sizes are worked out from this base and
    // not from the current height, so switching back and forth never adds up: 320 becomes 520 with
    // the list, then 320 again.
    m_originalHeight = content->height();
    updateSize();
}

void ColorPickerWidget::updateSize()
{
    if (!m_colorPickerView || !contentView())
        return;
    const int width = contentView()->width();
    if (m_colorPickerView->selectedSection() == 0)
        resizeToSize(QSize(width, m_originalHeight));
    else if (m_colorPickerView->selectedSection() == 1)
        resizeToSize(QSize(width, m_originalHeight + ColorPickerView::kColorsListExtraHeight));
}

void ColorPickerWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (m_colorPickerView)
        m_colorPickerView->start();
}

void ColorPickerWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    if (m_colorPickerView)
        m_colorPickerView->stop();
}
