#pragma once

// A one-line field whose text is the letters of one component of a typography input (the
// name, the initials or the tagline): every typed character becomes a text letter, every space
// a separator letter, so the suggestion run can later address single letters by identity.
// Letters sit in equal slots along the bottom line, each with a small bracket under it, and
// grow in when added; the insert point blinks while the window is active. The field takes part
// in input methods (the composing text is marked letters), the clipboard (plain text), mouse
// selection and the arrow keys, shows a placeholder while empty and unfocused, and offers a
// button that removes every letter.
//
// Tab and Return go to the next view (or ask the delegate to move on), Shift-Tab to the
// previous one: the field keeps Tab out of Qt's own focus chain.

#include "core/typography/MNTypographyLetterRange.h"

#include "platform/foundation/Object.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
class QToolButton;
class QVariantAnimation;
class TypographySuggestionsInputComponentControl;

class TypographySuggestionsInputComponentControlDelegate {
public:
    virtual ~TypographySuggestionsInputComponentControlDelegate() = default;
    virtual void typographySuggestionsInputComponentControlWantedToSelectNextFirstResponderButNonePresent(
        TypographySuggestionsInputComponentControl& control) = 0;
};

class TypographySuggestionsInputComponentControl : public QWidget {
public:
    using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;
    // Inserting stops once the component holds more than this many letters (so 51 stay).
    static constexpr std::int64_t kMaximumLetters = 50;
    static constexpr std::int64_t kNotFound = INT64_MAX;

    explicit TypographySuggestionsInputComponentControl(QWidget* parent = nullptr);
    ~TypographySuggestionsInputComponentControl() override;
    void teardown();

    const std::shared_ptr<Component>& inputComponent() const { return m_inputComponent; }
    void setInputComponent(const std::shared_ptr<Component>& component);
    TypographySuggestionsInputComponentControlDelegate* delegate() const { return m_delegate; }
    void setDelegate(TypographySuggestionsInputComponentControlDelegate* delegate) { m_delegate = delegate; }
    const std::string& placeholderStringIfNoCharactersArePresent() const { return m_placeholder; }
    void setPlaceholderStringIfNoCharactersArePresent(const std::string& placeholder);
    void setNextViewToSetAsKeyView(QWidget* view) { m_nextView = view; }
    void setPreviousViewToSetAsKeyView(QWidget* view) { m_previousView = view; }

    // --- State, for the pages and the tests
    MNTypographyLetterRange insertPointRange() const { return m_insertPointRange; }
    void setInsertPointRange(MNTypographyLetterRange range);
    MNTypographyLetterRange markedRange() const { return m_markedRange; }
    bool hasMarkedText() const { return m_hasMarkedRange; }
    double letterXStartPosition() const { return m_letterXStart; }
    double letterXEndPosition() const { return m_letterXEnd; }
    double letterWidth() const { return m_letterWidth; }
    // The slot of each letter, in letter order, from the last layout.
    const std::vector<QRect>& letterFrames() const { return m_letterFrames; }
    // The insert point bar or selection; empty while no insert point is shown.
    QRect insertPointFrame() const { return m_insertPointFrame; }
    bool showsInsertPoint() const { return m_showsInsertPoint; }
    bool insertPointIsBlinking() const;
    double insertPointAlpha() const;
    bool showsPlaceholder() const;
    QToolButton* removeEverythingButton() const { return m_removeButton; }

    // --- Editing (each through the component)
    void insertText(const std::u16string& text, MNTypographyLetterRange replacementRange = {kNotFound, 0});
    void setMarkedText(const std::u16string& text);
    void unmarkText();
    void deleteBackward();
    void deleteForward();
    void selectAll();
    bool copy();
    bool cut();
    void paste();
    void removeAllLetters();
    // Which Edit command the control would carry out now ("copy:", "cut:", "paste:", "selectAll:").
    bool validateCommand(const std::string& selector) const;
    // Carries the Edit command out; false for another command.
    bool performCommand(const std::string& selector);
    // The range between two points of the control (x only).
    void updateInsertPointForMouseFromPointToPoint(QPoint from, QPoint to);
    // The input method's rectangle for a letter range, in the control's coordinates.
    QRect firstRectForCharacterRange(MNTypographyLetterRange range) const;

    // The beep of a refused edit; tests count it.
    static void beep();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void lettersChanged();
    void updateLayerLetters();
    void layoutLayerLetters();
    void updateButtons();
    void layoutButtons();
    void updateInsertPointAnimation();
    // The stored range clamped to the letters.
    MNTypographyLetterRange clampedRange() const;
    bool windowIsActive() const;
    bool isFirstResponder() const;
    void moveToNextView(bool backwards);
    std::int64_t numberOfLetters() const;

    std::shared_ptr<Component> m_inputComponent;
    platform::ObservationToken m_lettersObservation;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TypographySuggestionsInputComponentControlDelegate* m_delegate = nullptr;
    std::string m_placeholder;
    QPointer<QWidget> m_nextView;
    QPointer<QWidget> m_previousView;
    MNTypographyLetterRange m_insertPointRange {kNotFound, 0};
    MNTypographyLetterRange m_markedRange {0, 0};
    bool m_hasMarkedRange = false;
    bool m_hasBeenUpdatedBefore = false;
    bool m_showsInsertPoint = false;
    double m_letterXStart = 0, m_letterXEnd = 0, m_letterWidth = 0;
    std::vector<LetterPointer> m_shownLetters;
    std::vector<QRect> m_letterFrames;
    // Grow-in progress (0 ... 1) of letters added after the component was bound.
    std::map<const void*, QVariantAnimation*> m_growIns;
    QRect m_insertPointFrame;
    QVariantAnimation* m_blink = nullptr;
    QPoint m_mouseDownPoint;
    QToolButton* m_removeButton = nullptr;
};
