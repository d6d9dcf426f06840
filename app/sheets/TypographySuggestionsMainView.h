#pragma once

// The name-typography assistant's page stack: the name and initials page, the tagline page,
// the grid of generated layouts, the per-letter substitutions of the chosen layout and its
// styled variants. A plain view, so the document's sheet and the start-up window can both host
// it; the host hears of the variant the person chose (a new canvas there, a new document here).
//
// Going forward slides the new page in from the right and the old one out to the left in 0.4 s;
// going back the reverse. A page pushed over stays alive with its state beneath; a popped page
// is torn down once, after its slide. With animations switched off ("MNAnimateGUI") the same
// steps run at once.

#include <QAbstractAnimation>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorInput;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;
class QToolButton;
class TypographySuggestionsMainView;

using TypographySuggestionsResultPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResult>;

class TypographySuggestionsMainViewDelegate {
public:
    virtual ~TypographySuggestionsMainViewDelegate() = default;
    virtual void resultHasBeenSelectedForFurtherUseByTypographySuggestionsMainView(const TypographySuggestionsResultPointer& result,
                                                                                   TypographySuggestionsMainView& mainView) = 0;
};

// What a page hands the page after it: the chosen result.
struct TypographySuggestionsPageInformation {
    TypographySuggestionsResultPointer result;
};

// The base of every page: its content area between the arrow buttons, the buttons, and the
// steps of becoming visible and being taken off screen.
class TypographySuggestionsBaseContentView : public QWidget {
public:
    enum class PageKind { Name, Tagline, Suggestions, TextSubstitutions, FilterSuggestions };
    static constexpr int kButtonSpacing = 80;
    static constexpr int kButtonInset = 24;
    static constexpr double kSlideDuration = 0.4;

    TypographySuggestionsBaseContentView(TypographySuggestionsMainView* mainView, PageKind kind);
    ~TypographySuggestionsBaseContentView() override;
    // Builds the content and buttons; every page calls it at the end of its constructor.
    void loadContent();
    virtual void teardown();

    PageKind pageKind() const { return m_kind; }
    TypographySuggestionsMainView* mainView() const { return m_mainView; }
    bool hadBeenVisibleInThePast() const { return m_hadBeenVisibleInThePast; }
    QWidget* contentView() const { return m_contentView; }
    QToolButton* nextButton() const { return m_nextButton; }
    QToolButton* backButton() const { return m_backButton; }
    bool isTornDown() const { return m_tornDown; }

    QRect rectForContent() const;
    virtual void alignSubViews();
    virtual void willBecomeVisible();
    virtual void didBecomeVisible();
    virtual void willBeRemoved() {}
    virtual void didRemove() { m_hadBeenVisibleInThePast = true; }
    virtual bool hasNextButton() const { return false; }
    virtual bool hasBackButton() const { return false; }
    virtual bool goNext();
    virtual bool goBack();
    virtual bool hasSpacingOnRight() const { return hasNextButton(); }
    virtual bool hasSpacingOnLeft() const { return hasBackButton(); }
    virtual TypographySuggestionsPageInformation informationForNextFrontView() const { return {}; }

    // --- The page order: an explicit table of the five pages
    struct PageClass {
        PageKind kind;
        std::function<bool(TypographySuggestionsMainView&, const TypographySuggestionsPageInformation&)> canShow;
        std::function<TypographySuggestionsBaseContentView*(TypographySuggestionsMainView*, const TypographySuggestionsPageInformation&)>
            create;
    };
    static const std::vector<PageClass>& allOrderedContentViewClasses();
    // The first page that can show after this one (after none: the first page); none past the end.
    const PageClass* nextContentViewClassForContentView() const;
    static const PageClass* nextContentViewClassForContentViewOfKind(const PageKind* kind, TypographySuggestionsMainView& mainView,
                                                                     const TypographySuggestionsPageInformation& information);

protected:
    // In place of the page's interface file: the widgets of the content view.
    virtual void buildContent(QWidget* contentView) = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBackNextButtons();
    void alignBackNextButtons();

    TypographySuggestionsMainView* m_mainView;
    PageKind m_kind;
    bool m_hadBeenVisibleInThePast = false;
    bool m_tornDown = false;
    QWidget* m_contentView = nullptr;
    QToolButton* m_nextButton = nullptr;
    QToolButton* m_backButton = nullptr;
};

class TypographySuggestionsMainView : public QWidget {
public:
    using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
    enum Animation { None = 0, Pop = 1, Push = 2 };

    explicit TypographySuggestionsMainView(QWidget* parent = nullptr);
    ~TypographySuggestionsMainView() override;
    void teardown();

    const std::shared_ptr<Input>& input() const { return m_input; }
    // Keeps the input and shows the name page; hosts call it once.
    void setInput(const std::shared_ptr<Input>& input);
    TypographySuggestionsMainViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TypographySuggestionsMainViewDelegate* delegate) { m_delegate = delegate; }

    TypographySuggestionsBaseContentView* frontView() const { return m_frontView; }
    const std::vector<QPointer<TypographySuggestionsBaseContentView>>& previousFrontViews() const { return m_previousFrontViews; }
    bool isAnimating() const { return m_animation != nullptr; }
    QAbstractAnimation* runningSlide() const;

    void pushNewFrontView(TypographySuggestionsBaseContentView* page);
    bool popFrontView();
    bool popToFirstFrontView();
    void orderInFrontViewWithAnimation(TypographySuggestionsBaseContentView* page, int animation, std::function<void()> completion);
    void handleSelectedResultForFurtherUse(const TypographySuggestionsResultPointer& result);

    // Pages torn down so far (tests check each is torn down once, after its slide).
    int numberOfPagesTornDown() const { return m_pagesTornDown; }
    void notePageTornDown() { ++m_pagesTornDown; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static bool animatesGUI();
    void releasePage(TypographySuggestionsBaseContentView* page);

    std::shared_ptr<Input> m_input;
    TypographySuggestionsMainViewDelegate* m_delegate = nullptr;
    QPointer<TypographySuggestionsBaseContentView> m_frontView;
    std::vector<QPointer<TypographySuggestionsBaseContentView>> m_previousFrontViews;
    QPointer<QAbstractAnimation> m_animation;
    int m_pagesTornDown = 0;
};
