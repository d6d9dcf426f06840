#include "app/sheets/TypographySuggestionsInputComponentControl.h"

#include "app/inspector/BaseValueEditor.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/HVImageHelper.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"

#include "platform/foundation/Clipboard.h"
#include "platform/foundation/Dispatch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
using SeparatorLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter;

bool isDarkTint()
{
    return MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
}

// Control characters never become letters: a pasted line break must not split a name.
bool isControlCodeUnit(char16_t unit)
{
    return unit < 0x20 || unit == 0x7f;
}

QIcon removeButtonIcon()
{
    const PlatformImage image = HVImageHelper::platformImageFromPNGNamedConfiguredAsTemplate("TypographySuggestionsRemoveButton", true);
    QImage picture = MNQtColor::qImage(image.primaryImage());
    if (picture.isNull())
        return QIcon();
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), isDarkTint() ? QColor(230, 230, 230) : QColor(40, 40, 40));
    painter.end();
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace

TypographySuggestionsInputComponentControl::TypographySuggestionsInputComponentControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    m_removeButton = new QToolButton(this);
    m_removeButton->setObjectName("removeEverythingButton");
    m_removeButton->setAutoRaise(true);
    m_removeButton->setIcon(removeButtonIcon());
    m_removeButton->setIconSize(QSize(16, 16));
    m_removeButton->setFocusPolicy(Qt::NoFocus);
    m_removeButton->setStyleSheet("QToolButton { border: none; background: transparent; }");
    auto* opacity = new QGraphicsOpacityEffect(m_removeButton);
    opacity->setOpacity(0.3);
    m_removeButton->setGraphicsEffect(opacity);
    m_removeButton->hide();
    connect(m_removeButton, &QToolButton::clicked, this, [this] { removeAllLetters(); });

    m_blink = new QVariantAnimation(this);
    m_blink->setDuration(1000);
    m_blink->setLoopCount(-1);
    m_blink->setKeyValueAt(0.0, 0.0);
    m_blink->setKeyValueAt(0.2, 1.0);
    m_blink->setKeyValueAt(1.0, 0.0);
    m_blink->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_blink, &QVariantAnimation::valueChanged, this, [this] { update(m_insertPointFrame); });
}

TypographySuggestionsInputComponentControl::~TypographySuggestionsInputComponentControl()
{
    teardown();
}

void TypographySuggestionsInputComponentControl::teardown()
{
    m_delegate = nullptr;
    *m_alive = false;
    m_alive = std::make_shared<bool>(true);
    if (m_inputComponent)
        m_inputComponent->removeObserver(m_lettersObservation);
    m_inputComponent.reset();
    m_shownLetters.clear();
    m_letterFrames.clear();
}

void TypographySuggestionsInputComponentControl::beep()
{
    BaseValueEditor::beep();
}

void TypographySuggestionsInputComponentControl::setInputComponent(const std::shared_ptr<Component>& component)
{
    if (m_inputComponent)
        m_inputComponent->removeObserver(m_lettersObservation);
    m_inputComponent = component;
    if (m_inputComponent) {
        std::weak_ptr<bool> alive = m_alive;
        m_lettersObservation = m_inputComponent->addObserver({}, "letters", platform::ObservingOptions::None,
                                                             [this, alive](const platform::ObservedChange&) {
                                                                 if (!alive.expired())
                                                                     lettersChanged();
                                                             });
    }
    m_hasBeenUpdatedBefore = false;
    lettersChanged();
}

void TypographySuggestionsInputComponentControl::setPlaceholderStringIfNoCharactersArePresent(const std::string& placeholder)
{
    m_placeholder = placeholder;
    update();
}

std::int64_t TypographySuggestionsInputComponentControl::numberOfLetters() const
{
    return m_inputComponent ? m_inputComponent->numberOfLetters() : 0;
}

void TypographySuggestionsInputComponentControl::lettersChanged()
{
    updateLayerLetters();
    updateButtons();
    layoutButtons();
}

void TypographySuggestionsInputComponentControl::setInsertPointRange(MNTypographyLetterRange range)
{
    m_insertPointRange = range;
    updateLayerLetters();
}

bool TypographySuggestionsInputComponentControl::isFirstResponder() const
{
    // The window's focus stays here while another window is active.
    return window() && window()->focusWidget() == this;
}

bool TypographySuggestionsInputComponentControl::windowIsActive() const
{
    return window() && window()->isActiveWindow();
}

// --- Letters and their slots -------------------------------------------------------------------

void TypographySuggestionsInputComponentControl::updateLayerLetters()
{
    const bool hadLetters = !m_shownLetters.empty();
    std::vector<LetterPointer> letters = m_inputComponent ? m_inputComponent->letters() : std::vector<LetterPointer>{};
    // Letters shown when a component is bound appear at once; later ones grow in.
    for (const auto& letter : letters) {
        const bool known = std::find(m_shownLetters.begin(), m_shownLetters.end(), letter) != m_shownLetters.end();
        if (!known && m_hasBeenUpdatedBefore) {
            auto* growIn = new QVariantAnimation(this);
            growIn->setDuration(600);
            growIn->setStartValue(0.0);
            growIn->setEndValue(1.0);
            growIn->setEasingCurve(QEasingCurve::OutQuad);
            const void* key = letter.get();
            connect(growIn, &QVariantAnimation::valueChanged, this, [this] { update(); });
            connect(growIn, &QVariantAnimation::finished, this, [this, key, growIn] {
                m_growIns.erase(key);
                growIn->deleteLater();
            });
            m_growIns[key] = growIn;
            growIn->start();
        }
    }
    for (auto it = m_growIns.begin(); it != m_growIns.end();) {
        const bool wanted = std::any_of(letters.begin(), letters.end(), [&](const auto& l) { return l.get() == it->first; });
        if (!wanted) {
            it->second->stop();
            it->second->deleteLater();
            it = m_growIns.erase(it);
        } else {
            ++it;
        }
    }
    m_shownLetters = std::move(letters);
    m_showsInsertPoint = isFirstResponder() && m_insertPointRange.location != kNotFound;
    layoutLayerLetters();
    if (hadLetters != !m_shownLetters.empty())
        update();
    m_hasBeenUpdatedBefore = true;
}

void TypographySuggestionsInputComponentControl::layoutLayerLetters()
{
    const std::int64_t n = std::int64_t(m_shownLetters.size());
    const std::int64_t w = width(), h = height();
    std::int64_t s = n >= 1 ? std::int64_t(std::trunc(double(w - 100) / double(n))) : 0;
    s = std::min<std::int64_t>(s, std::int64_t(std::trunc(0.7 * double(h))));
    s = std::max<std::int64_t>(s, 0);
    const std::int64_t l = s > 0 ? std::int64_t(std::trunc(1.25 * double(s))) : std::int64_t(std::trunc(0.875 * double(h)));
    const std::int64_t x0 = std::int64_t(std::trunc(double(w - n * s) * 0.5));
    m_letterFrames.clear();
    for (std::int64_t i = 0; i < n; ++i)
        m_letterFrames.push_back(QRect(int(x0 + i * s), int(h - 8 - l), int(s), int(l)));
    if (m_showsInsertPoint) {
        const auto range = clampedRange();
        m_insertPointFrame = QRect(int(x0 + range.location * s - 2), int(h - 8 - l), int(s * range.length + 4), int(l));
    } else {
        m_insertPointFrame = QRect();
    }
    m_letterXStart = double(x0);
    m_letterXEnd = double(x0 + n * s);
    m_letterWidth = double(s);
    updateInsertPointAnimation();
    update();
}

void TypographySuggestionsInputComponentControl::updateInsertPointAnimation()
{
    const bool blink = m_showsInsertPoint && m_insertPointRange.length == 0 && windowIsActive();
    if (blink && m_blink->state() != QAbstractAnimation::Running)
        m_blink->start();
    else if (!blink && m_blink->state() == QAbstractAnimation::Running)
        m_blink->stop();
}

bool TypographySuggestionsInputComponentControl::insertPointIsBlinking() const
{
    return m_blink->state() == QAbstractAnimation::Running;
}

double TypographySuggestionsInputComponentControl::insertPointAlpha() const
{
    if (!m_showsInsertPoint)
        return 0;
    if (!windowIsActive())
        return 0.1;
    return m_insertPointRange.length > 0 ? 0.3 : 1.0;
}

bool TypographySuggestionsInputComponentControl::showsPlaceholder() const
{
    return numberOfLetters() == 0 && !m_placeholder.empty() && !isFirstResponder();
}

MNTypographyLetterRange TypographySuggestionsInputComponentControl::clampedRange() const
{
    const std::int64_t count = numberOfLetters();
    MNTypographyLetterRange range = m_insertPointRange;
    if (range.location == kNotFound || range.location > count || range.location < 0)
        return {count, 0};
    if (range.location + range.length > count)
        range.length = count - range.location;
    return range;
}

// --- Buttons -------------------------------------------------------------------------------------

void TypographySuggestionsInputComponentControl::updateButtons()
{
    m_removeButton->setVisible(numberOfLetters() > 0 && isFirstResponder());
}

void TypographySuggestionsInputComponentControl::layoutButtons()
{
    m_removeButton->setGeometry(width() - 40, height() / 2 - 8, 24, 24);
}

// --- Editing -------------------------------------------------------------------------------------

void TypographySuggestionsInputComponentControl::insertText(const std::u16string& text, MNTypographyLetterRange replacement)
{
    if (!m_inputComponent)
        return;
    auto& component = *m_inputComponent;
    if (m_hasMarkedRange) {
        m_hasMarkedRange = false;
        component.removeLettersInRange(m_markedRange);
        if (m_insertPointRange.location != kNotFound)
            m_insertPointRange.location = std::max<std::int64_t>(0, m_insertPointRange.location - m_markedRange.length);
    }
    if (replacement.location != kNotFound && replacement.length > 0) {
        component.removeLettersInRange(replacement);
        if (m_insertPointRange.location != kNotFound && m_insertPointRange.location >= replacement.location) {
            m_insertPointRange.location -= replacement.length;
            if (m_insertPointRange.location < 0)
                m_insertPointRange.location = kNotFound; // ends at the end below
        }
    }
    m_insertPointRange = clampedRange();
    if (m_insertPointRange.length > 0) {
        component.removeLettersInRange(m_insertPointRange);
        m_insertPointRange.length = 0;
    }
    for (char16_t unit : text) {
        if (component.numberOfLetters() > kMaximumLetters) {
            beep();
            break;
        }
        if (isControlCodeUnit(unit))
            continue;
        LetterPointer letter;
        if (unit == u' ')
            letter = SeparatorLetter::createWithComponent(m_inputComponent);
        else
            letter = TextLetter::createWithComponentAndLetter(m_inputComponent, unit);
        component.addLetterAtIndex(letter, m_insertPointRange.location);
        m_insertPointRange.location += 1;
    }
    updateLayerLetters();
}

void TypographySuggestionsInputComponentControl::setMarkedText(const std::u16string& text)
{
    if (!m_inputComponent)
        return;
    auto& component = *m_inputComponent;
    if (m_hasMarkedRange) {
        m_hasMarkedRange = false;
        component.removeLettersInRange(m_markedRange);
        if (m_insertPointRange.location != kNotFound)
            m_insertPointRange.location = std::max<std::int64_t>(0, m_insertPointRange.location - m_markedRange.length);
    }
    m_insertPointRange = clampedRange();
    const std::int64_t start = m_insertPointRange.location;
    std::int64_t added = 0;
    for (char16_t unit : text) {
        if (unit == u' ' || isControlCodeUnit(unit))
            continue;
        component.addLetterAtIndex(TextLetter::createWithComponentAndLetter(m_inputComponent, unit), m_insertPointRange.location);
        m_insertPointRange.location += 1;
        ++added;
    }
    if (added > 0) {
        m_hasMarkedRange = true;
        m_markedRange = {start, added};
    }
    updateLayerLetters();
}

void TypographySuggestionsInputComponentControl::unmarkText()
{
    m_hasMarkedRange = false;
}

void TypographySuggestionsInputComponentControl::deleteBackward()
{
    if (numberOfLetters() == 0)
        return;
    auto range = clampedRange();
    if (range.length > 0) {
        m_inputComponent->removeLettersInRange(range);
        m_insertPointRange = {range.location, 0};
    } else if (range.location > 0) {
        m_insertPointRange = {range.location - 1, 0};
        m_inputComponent->removeLetter(m_inputComponent->letters()[std::size_t(range.location - 1)]);
    }
    updateLayerLetters();
}

void TypographySuggestionsInputComponentControl::deleteForward()
{
    if (numberOfLetters() == 0)
        return;
    auto range = clampedRange();
    if (range.length > 0) {
        m_inputComponent->removeLettersInRange(range);
        m_insertPointRange = {range.location, 0};
    } else if (range.location < numberOfLetters()) {
        m_insertPointRange = range;
        m_inputComponent->removeLetter(m_inputComponent->letters()[std::size_t(range.location)]);
    }
    updateLayerLetters();
}

void TypographySuggestionsInputComponentControl::selectAll()
{
    m_insertPointRange = {0, numberOfLetters()};
    updateLayerLetters();
}

bool TypographySuggestionsInputComponentControl::copy()
{
    const auto range = clampedRange();
    const std::u16string text = range.length > 0 && m_inputComponent ? m_inputComponent->stringOfTextLetterCharactersInRange(range)
                                                                      : std::u16string();
    if (text.empty()) {
        beep();
        return false;
    }
    const QByteArray utf8 = QString::fromStdU16String(text).toUtf8();
    auto clipboard = platform::Clipboard::general();
    clipboard->clearContents();
    clipboard->setDataForType(platform::ValueData(utf8.begin(), utf8.end()), MNDocumentCanvasView::kStringPasteboardType);
    return true;
}

bool TypographySuggestionsInputComponentControl::cut()
{
    if (!copy())
        return false;
    const auto range = clampedRange();
    m_inputComponent->removeLettersInRange(range);
    m_insertPointRange = {range.location, 0};
    updateLayerLetters();
    return true;
}

void TypographySuggestionsInputComponentControl::paste()
{
    const auto data = platform::Clipboard::general()->dataForType(MNDocumentCanvasView::kStringPasteboardType);
    if (!data)
        return;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data->data()), qsizetype(data->size()));
    insertText(text.toStdU16String());
}

void TypographySuggestionsInputComponentControl::removeAllLetters()
{
    if (m_inputComponent)
        m_inputComponent->removeAllLetters();
}

bool TypographySuggestionsInputComponentControl::validateCommand(const std::string& selector) const
{
    if (selector == "copy:" || selector == "cut:")
        return clampedRange().length > 0;
    if (selector == "paste:")
        return platform::Clipboard::general()->dataForType(MNDocumentCanvasView::kStringPasteboardType).has_value();
    if (selector == "selectAll:")
        return numberOfLetters() > 0;
    return false;
}

bool TypographySuggestionsInputComponentControl::performCommand(const std::string& selector)
{
    if (selector == "copy:")
        copy();
    else if (selector == "cut:")
        cut();
    else if (selector == "paste:")
        paste();
    else if (selector == "selectAll:")
        selectAll();
    else
        return false;
    return true;
}

void TypographySuggestionsInputComponentControl::updateInsertPointForMouseFromPointToPoint(QPoint from, QPoint to)
{
    const std::int64_t count = numberOfLetters();
    auto slot = [&](int x) -> std::int64_t {
        if (m_letterWidth <= 0)
            return 0;
        const double value = std::round((double(x) - m_letterXStart) / m_letterWidth);
        return std::clamp<std::int64_t>(std::int64_t(value), 0, count);
    };
    const std::int64_t a = slot(std::min(from.x(), to.x())), b = slot(std::max(from.x(), to.x()));
    m_insertPointRange = {a, b - a};
    updateLayerLetters();
}

QRect TypographySuggestionsInputComponentControl::firstRectForCharacterRange(MNTypographyLetterRange range) const
{
    const std::int64_t n = std::int64_t(m_letterFrames.size());
    if (range.length > 0) {
        QRect united;
        for (std::int64_t i = std::max<std::int64_t>(0, range.location); i < std::min(n, range.location + range.length); ++i)
            united = united.united(m_letterFrames[std::size_t(i)]);
        return united;
    }
    if (n == 0)
        return QRect();
    const QRect& layer = range.location >= 1 && range.location <= n - 1 ? m_letterFrames[std::size_t(range.location - 1)]
                                                                         : m_letterFrames.back();
    return QRect(layer.x() + layer.width() - 10, layer.y(), 10, 10);
}

// --- Keys, focus, mouse --------------------------------------------------------------------------

bool TypographySuggestionsInputComponentControl::event(QEvent* event)
{
    // Tab belongs to the field, not to Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TypographySuggestionsInputComponentControl::moveToNextView(bool backwards)
{
    QWidget* target = backwards ? m_previousView.data() : m_nextView.data();
    if (target) {
        target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
    if (!backwards && m_delegate)
        m_delegate->typographySuggestionsInputComponentControlWantedToSelectNextFirstResponderButNonePresent(*this);
}

void TypographySuggestionsInputComponentControl::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveToNextView(shift);
        return;
    case Qt::Key_Backtab:
        moveToNextView(true);
        return;
    case Qt::Key_Left: {
        auto range = clampedRange();
        if (range.length > 0)
            m_insertPointRange = {range.location, 0};
        else if (range.location > 0)
            m_insertPointRange = {range.location - 1, 0};
        else
            m_insertPointRange = range;
        updateLayerLetters();
        return;
    }
    case Qt::Key_Right: {
        auto range = clampedRange();
        if (range.length > 0)
            m_insertPointRange = {range.location + range.length, 0};
        else
            m_insertPointRange = {std::min(range.location + 1, numberOfLetters()), 0};
        updateLayerLetters();
        return;
    }
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->key() == Qt::Key_Backspace)
        deleteBackward();
    else if (event->key() == Qt::Key_Delete)
        deleteForward();
    else if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        insertText(event->text().toStdU16String());
    else
        QWidget::keyPressEvent(event);
}

void TypographySuggestionsInputComponentControl::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    m_mouseDownPoint = event->position().toPoint();
    updateInsertPointForMouseFromPointToPoint(m_mouseDownPoint, m_mouseDownPoint);
}

void TypographySuggestionsInputComponentControl::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        updateInsertPointForMouseFromPointToPoint(m_mouseDownPoint, event->position().toPoint());
}

void TypographySuggestionsInputComponentControl::mouseReleaseEvent(QMouseEvent* event)
{
    updateInsertPointForMouseFromPointToPoint(m_mouseDownPoint, event->position().toPoint());
}

void TypographySuggestionsInputComponentControl::mouseDoubleClickEvent(QMouseEvent*)
{
    selectAll();
}

void TypographySuggestionsInputComponentControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    std::weak_ptr<bool> alive = m_alive;
    platform::DispatchQueue::main().after(0.1, [this, alive] {
        if (alive.expired())
            return;
        if (m_insertPointRange.location == kNotFound)
            m_insertPointRange = {numberOfLetters(), 0};
        lettersChanged();
        update();
    });
}

void TypographySuggestionsInputComponentControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    std::weak_ptr<bool> alive = m_alive;
    platform::DispatchQueue::main().after(0.1, [this, alive] {
        if (alive.expired())
            return;
        lettersChanged();
        update();
    });
}

void TypographySuggestionsInputComponentControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        updateLayerLetters();
}

void TypographySuggestionsInputComponentControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayerLetters();
    layoutButtons();
}

// --- Input methods -------------------------------------------------------------------------------

void TypographySuggestionsInputComponentControl::inputMethodEvent(QInputMethodEvent* event)
{
    const std::u16string commit = event->commitString().toStdU16String();
    const std::u16string preedit = event->preeditString().toStdU16String();
    if (!commit.empty() || event->replacementLength() != 0 || (preedit.empty() && m_hasMarkedRange)) {
        MNTypographyLetterRange replacement {kNotFound, 0};
        if (event->replacementLength() > 0) {
            const std::int64_t at = clampedRange().location + event->replacementStart();
            replacement = {std::max<std::int64_t>(0, at), event->replacementLength()};
        }
        insertText(commit, replacement);
    }
    if (!preedit.empty())
        setMarkedText(preedit);
    event->accept();
}

QVariant TypographySuggestionsInputComponentControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const auto range = clampedRange();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return firstRectForCharacterRange({range.location, 0});
    case Qt::ImSurroundingText:
        return m_inputComponent ? QString::fromStdU16String(m_inputComponent->completeStringOfTextLetterCharacters()) : QString();
    case Qt::ImCursorPosition:
        return qlonglong(range.location + range.length);
    case Qt::ImAnchorPosition:
        return qlonglong(range.location);
    case Qt::ImCurrentSelection:
        return m_inputComponent ? QString::fromStdU16String(m_inputComponent->stringOfTextLetterCharactersInRange(range)) : QString();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// --- Drawing -------------------------------------------------------------------------------------

void TypographySuggestionsInputComponentControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkTint();
    const int w = width(), h = height();
    const int t = int(std::trunc(double(h - 1)));

    // The bottom line and a soft band above it, fading out towards both ends.
    {
        QImage band(std::max(1, w), 33, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        QPainter bandPainter(&band);
        QLinearGradient vertical(0, 32, 0, 0);
        vertical.setColorAt(0, QColor(0, 0, 0, int(255 * (dark ? 0.2 : 0.075))));
        vertical.setColorAt(1, QColor(0, 0, 0, 0));
        bandPainter.fillRect(QRect(0, 0, w, 32), vertical);
        bandPainter.setPen(QPen(QColor(255, 255, 255, int(255 * (dark ? 0.2 : 1.0))), 1));
        bandPainter.drawLine(QPointF(0, 32.5), QPointF(w, 32.5));
        bandPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient mask(0, 0, w, 0);
        if (w > 0) {
            mask.setColorAt(0, Qt::transparent);
            mask.setColorAt(std::clamp(16.0 / w, 0.0, 1.0), Qt::black);
            mask.setColorAt(std::clamp((w - 16.0) / w, 0.0, 1.0), Qt::black);
            mask.setColorAt(1, Qt::transparent);
        }
        bandPainter.fillRect(band.rect(), mask);
        bandPainter.end();
        painter.drawImage(QPoint(0, t - 32), band);
    }

    // The insert point or selection, behind the letters.
    if (m_showsInsertPoint && !m_insertPointFrame.isEmpty()) {
        QColor color = dark ? QColor(230, 230, 230) : QColor(40, 40, 40);
        double alpha = insertPointAlpha();
        if (insertPointIsBlinking())
            alpha *= m_blink->currentValue().toDouble();
        color.setAlphaF(float(alpha));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(m_insertPointFrame, 1, 1);
    }

    const double a = dark ? 1.0 : 0.5;
    const QColor label = dark ? QColor(240, 240, 240) : QColor(20, 20, 20);
    for (std::size_t i = 0; i < m_shownLetters.size() && i < m_letterFrames.size(); ++i) {
        const auto& letter = m_shownLetters[i];
        const QRect frame = m_letterFrames[i];
        const auto* text = dynamic_cast<const TextLetter*>(letter.get());
        const bool separator = dynamic_cast<const SeparatorLetter*>(letter.get()) != nullptr;
        if (!text && !separator)
            continue;
        painter.save();
        if (auto grow = m_growIns.find(letter.get()); grow != m_growIns.end()) {
            const double p = grow->second->currentValue().toDouble();
            painter.setOpacity(p);
            const double sy = p < 0.6 ? 1.2 * (p / 0.6) : 1.2 - 0.2 * ((p - 0.6) / 0.4);
            const double sx = p < 0.6 ? 0.5 + 0.5 * (p / 0.6) : 1.0;
            painter.translate(frame.x() + frame.width() / 2.0, frame.bottom());
            painter.scale(sx, sy);
            painter.translate(-(frame.x() + frame.width() / 2.0), -frame.bottom());
        }
        const double fh = frame.height();
        QColor bracket;
        if (text) {
            QFont font = QApplication::font();
            font.setPixelSize(std::max(1, int(0.75 * fh)));
            painter.setFont(font);
            painter.setPen(label);
            painter.drawText(frame, Qt::AlignCenter, QString(QChar(text->letter())));
            bracket = QColor(128, 128, 128);
            bracket.setAlphaF(float(a));
        } else {
            bracket = QColor::fromRgbF(0.5f, 0.5f, 0.8f, float(a * 0.5));
        }
        const double bw = 0.05 * fh, bh = 0.075 * fh;
        QPainterPath path;
        path.addRect(QRectF(frame.x() + 2, frame.y() + fh - bw, frame.width() - 4, bw));
        path.addRect(QRectF(frame.x() + 2, frame.y() + fh - bw - bh, bw, bh));
        path.addRect(QRectF(frame.x() + frame.width() - 2 - bw, frame.y() + fh - bw - bh, bw, bh));
        painter.fillPath(path, bracket);
        painter.restore();
    }

    if (showsPlaceholder()) {
        QFont font = QApplication::font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(dark ? QColor(255, 255, 255, 128) : QColor(0, 0, 0, 128));
        painter.drawText(QRect(16, h - 12 - 16, w - 32, 16), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::fromStdString(m_placeholder));
    }
}
