/*
 * Runs a stack of pages shown one at a time, each with optional back and next buttons, and slides
 * between them. A page picks its successor from an ordered table and asks the main view to push
 * it; going back pops the previous page off the stack. Both directions meet in one order-in
 * routine, which swaps the front page, calls the visibility hooks and, after a pop, releases the
 * page that left. Pages waiting on the stack are hidden and have no parent widget, so the main
 * view has to release them itself in its teardown.
 */
#include "app/sheets/TypographySuggestionsMainView.h"

#include "app/sheets/TypographySuggestionsPages.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"

#include "platform/foundation/UserDefaults.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// SourceIn keeps the picture's alpha and replaces its colour, so the shape is filled light grey in
// dark appearance and dark grey otherwise. The colour is fixed when the icon is made; a later
// appearance change needs a new icon. A missing picture gives an empty icon.
QIcon templateIcon(const char* name)
{
    const PlatformImage image = HVImageHelper::platformImageFromPNGNamedConfiguredAsTemplate(name, true);
    QImage picture = MNQtColor::qImage(image.primaryImage());
    if (picture.isNull())
        return QIcon();
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance() ? QColor(230, 230, 230)
                                                                                                     : QColor(50, 50, 50));
    // The painter must let go of the image before the image is converted to a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(picture));
}

// Reuses the widget's opacity effect if it has one, else installs one, which the widget then owns.
// A null widget is accepted because a page may lack either button.
void setAlpha(QWidget* widget, double alpha)
{
    if (!widget)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

// Halves move away from zero: 202.5 becomes 203 and -202.5 becomes -203.
int roundHalfAway(double value)
{
    return int(std::round(value));
}

} // namespace

// --- Pages -----------------------------------------------------------------------------------------

TypographySuggestionsBaseContentView::TypographySuggestionsBaseContentView(TypographySuggestionsMainView* mainView, PageKind kind)
    : QWidget(nullptr), m_mainView(mainView), m_kind(kind)
{
    resize(500, 500);
}

TypographySuggestionsBaseContentView::~TypographySuggestionsBaseContentView() = default;

// The content widget is created before the buttons, so the buttons stack above it, and the
// alignment comes last because it places all three.
void TypographySuggestionsBaseContentView::loadContent()
{
    m_contentView = new QWidget(this);
    m_contentView->setObjectName("contentView");
    buildContent(m_contentView);
    buildBackNextButtons();
    alignSubViews();
}

// The flag makes this run once, so the main view is told once per page. The button pointers are
// nulled because alignment and the fades test them and may still be reached before the page itself
// is deleted.
void TypographySuggestionsBaseContentView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    if (m_mainView)
        m_mainView->notePageTornDown();
    delete m_nextButton;
    delete m_backButton;
    m_nextButton = nullptr;
    m_backButton = nullptr;
}

// Reserves a strip for the button on either side. Moving the left edge keeps the width, so the
// width has to shrink separately: with a spacing of 40 on both sides, a 500 wide page gives x 40
// and width 420.
QRect TypographySuggestionsBaseContentView::rectForContent() const
{
    QRect rect = this->rect();
    if (hasSpacingOnRight())
        rect.setWidth(rect.width() - kButtonSpacing);
    if (hasSpacingOnLeft()) {
        rect.moveLeft(rect.x() + kButtonSpacing);
        rect.setWidth(rect.width() - kButtonSpacing);
    }
    return rect;
}

void TypographySuggestionsBaseContentView::buildBackNextButtons()
{
    auto make = [this](const char* name, const char* image, bool next) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(templateIcon(image));
        button->setIconSize(QSize(32, 96));
        button->setAutoRaise(true);
        // Clicking a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet("QToolButton { border: none; background: transparent; }");
        button->setGeometry(0, 0, 32, 96);
        connect(button, &QToolButton::clicked, this, [this, next] {
            // Clicks during a slide are dropped, so a quick second click can't start another push
            // or pop while the pages are still moving.
            if (m_mainView && m_mainView->isAnimating())
                return;
            if (next)
                goNext();
            else
                goBack();
        });
        return button;
    };
    if (hasNextButton())
        m_nextButton = make("nextButton", "TypographySuggestionsNextButton", true);
    if (hasBackButton())
        m_backButton = make("backButton", "TypographySuggestionsBackButton", false);
}

// Centres the buttons vertically and pins them to their edges. The division is done in floating
// point so that the rounding decides odd differences: a 96 high button on a 501 high page lands at
// 202.5, hence 203.
void TypographySuggestionsBaseContentView::alignBackNextButtons()
{
    const int h = height(), w = width();
    if (m_backButton)
        m_backButton->move(kButtonInset, roundHalfAway((h - m_backButton->height()) / 2.0));
    if (m_nextButton)
        m_nextButton->move(w - kButtonInset - m_nextButton->width(), roundHalfAway((h - m_nextButton->height()) / 2.0));
}

void TypographySuggestionsBaseContentView::alignSubViews()
{
    if (m_contentView)
        m_contentView->setGeometry(rectForContent());
    alignBackNextButtons();
}

void TypographySuggestionsBaseContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignSubViews();
}

// Called before the page is shown, so the buttons stay invisible during the slide and fade in only
// once the page has arrived.
void TypographySuggestionsBaseContentView::willBecomeVisible()
{
    setAlpha(m_nextButton, 0);
    setAlpha(m_backButton, 0);
}

void TypographySuggestionsBaseContentView::didBecomeVisible()
{
    for (QToolButton* button : {m_nextButton, m_backButton}) {
        if (!button)
            continue;
        // Also guarantees that the button has an opacity effect, which the cast below relies on.
        // The fade belongs to the button and so ends with it.
        setAlpha(button, 0);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        auto* fade = new QPropertyAnimation(effect, "opacity", button);
        fade->setDuration(int(kSlideDuration * 1000));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// Returns false on the last page or without a main view. The information for the next page is
// computed twice, once to choose the page and once to create it, so both calls should give the
// same answer.
bool TypographySuggestionsBaseContentView::goNext()
{
    const PageClass* next = nextContentViewClassForContentView();
    if (!next || !m_mainView)
        return false;
    m_mainView->pushNewFrontView(next->create(m_mainView, informationForNextFrontView()));
    return true;
}

bool TypographySuggestionsBaseContentView::goBack()
{
    return m_mainView && m_mainView->popFrontView();
}

// The order of this table is the order in which the pages appear. Callers keep pointers to its
// entries, which stay valid because the vector is built once and never changed.
const std::vector<TypographySuggestionsBaseContentView::PageClass>& TypographySuggestionsBaseContentView::allOrderedContentViewClasses()
{
    using Info = TypographySuggestionsPageInformation;
    using Main = TypographySuggestionsMainView;
    static const std::vector<PageClass> classes{
        {PageKind::Name, [](Main&, const Info&) { return true; },
         [](Main* main, const Info& info) -> TypographySuggestionsBaseContentView* { return new TypographySuggestionsNameContentView(main, info); }},
        {PageKind::Tagline, [](Main&, const Info&) { return true; },
         [](Main* main, const Info& info) -> TypographySuggestionsBaseContentView* { return new TypographySuggestionsTaglineContentView(main, info); }},
        {PageKind::Suggestions, [](Main&, const Info&) { return true; },
         [](Main* main, const Info& info) -> TypographySuggestionsBaseContentView* {
             return new TypographySuggestionsSuggestionsContentView(main, info);
         }},
        {PageKind::TextSubstitutions, &TypographySuggestionsTextSubstitutionsContentView::canShowForMainViewAndInformation,
         [](Main* main, const Info& info) -> TypographySuggestionsBaseContentView* {
             return new TypographySuggestionsTextSubstitutionsContentView(main, info);
         }},
        {PageKind::FilterSuggestions, [](Main&, const Info&) { return true; },
         [](Main* main, const Info& info) -> TypographySuggestionsBaseContentView* {
             return new TypographySuggestionsFilterSuggestionsContentView(main, info);
         }},
    };
    return classes;
}

// A null kind yields the first page; a kind that is not in the table, or is the last one, yields
// null.
const TypographySuggestionsBaseContentView::PageClass*
TypographySuggestionsBaseContentView::nextContentViewClassForContentViewOfKind(const PageKind* kind, TypographySuggestionsMainView& mainView,
                                                                              const TypographySuggestionsPageInformation& information)
{
    const auto& order = allOrderedContentViewClasses();
    if (!kind)
        return &order.front();
    auto it = std::find_if(order.begin(), order.end(), [&](const PageClass& c) { return c.kind == *kind; });
    if (it == order.end())
        return nullptr;
    // The last entry is accepted without asking canShow, so the walk always ends on a page. From
    // Suggestions, for example, it returns TextSubstitutions if that page can show and
    // FilterSuggestions otherwise.
    for (++it; it != order.end(); ++it)
        if (std::next(it) == order.end() || it->canShow(mainView, information))
            return &*it;
    return nullptr;
}

const TypographySuggestionsBaseContentView::PageClass* TypographySuggestionsBaseContentView::nextContentViewClassForContentView() const
{
    if (!m_mainView)
        return nullptr;
    const PageKind kind = m_kind;
    return nextContentViewClassForContentViewOfKind(&kind, *m_mainView, informationForNextFrontView());
}

// --- The stack -------------------------------------------------------------------------------------

TypographySuggestionsMainView::TypographySuggestionsMainView(QWidget* parent) : QWidget(parent)
{
    setObjectName("typographySuggestionsMainView");
}

// Qt deletes only child widgets, and pages on the stack have no parent, so they must be released
// here.
TypographySuggestionsMainView::~TypographySuggestionsMainView()
{
    teardown();
}

// Read anew for each transition, so a changed preference applies from the next one.
bool TypographySuggestionsMainView::animatesGUI()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}

QAbstractAnimation* TypographySuggestionsMainView::runningSlide() const
{
    return m_animation;
}

// Detaches the page at once but leaves its deletion to the event loop, so the object still exists
// when this returns.
void TypographySuggestionsMainView::releasePage(TypographySuggestionsBaseContentView* page)
{
    if (!page)
        return;
    page->teardown();
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
}

void TypographySuggestionsMainView::teardown()
{
    if (m_animation) {
        // Stopping a group before its end does not emit finished, so the finish step of the slide
        // does not run during teardown.
        m_animation->stop();
        delete m_animation.data();
    }
    m_input.reset();
    if (m_frontView) {
        releasePage(m_frontView);
        m_frontView = nullptr;
    }
    for (auto& page : m_previousFrontViews)
        releasePage(page);
    m_previousFrontViews.clear();
    m_delegate = nullptr;
}

// The input is stored first, so it is already in place when the name page is constructed.
void TypographySuggestionsMainView::setInput(const std::shared_ptr<Input>& input)
{
    m_input = input;
    pushNewFrontView(new TypographySuggestionsNameContentView(this, {}));
}

void TypographySuggestionsMainView::pushNewFrontView(TypographySuggestionsBaseContentView* page)
{
    if (!page)
        return;
    // The current page must go onto the stack before the order-in call, which overwrites
    // m_frontView. The very first page has nothing to slide against and appears directly.
    if (m_frontView) {
        m_previousFrontViews.push_back(m_frontView);
        orderInFrontViewWithAnimation(page, Push, nullptr);
    } else {
        orderInFrontViewWithAnimation(page, None, nullptr);
    }
}

bool TypographySuggestionsMainView::popFrontView()
{
    if (m_previousFrontViews.empty())
        return false;
    // Remembers the leaving page before m_frontView changes. It is released only in the
    // completion, since it must stay visible while it slides out.
    QPointer<TypographySuggestionsBaseContentView> leaving = m_frontView;
    TypographySuggestionsBaseContentView* page = m_previousFrontViews.back();
    m_previousFrontViews.pop_back();
    orderInFrontViewWithAnimation(page, Pop, [this, leaving] { releasePage(leaving); });
    return true;
}

bool TypographySuggestionsMainView::popToFirstFrontView()
{
    if (m_previousFrontViews.empty())
        return false;
    QPointer<TypographySuggestionsBaseContentView> leaving = m_frontView;
    TypographySuggestionsBaseContentView* first = m_previousFrontViews.front();
    // Index 0 is the page to return to, so it is skipped. With A, B, C on the stack and D in
    // front, B and C are released right away, A slides in, and D is released afterwards.
    for (std::size_t i = 1; i < m_previousFrontViews.size(); ++i)
        releasePage(m_previousFrontViews[i]);
    m_previousFrontViews.clear();
    orderInFrontViewWithAnimation(first, Pop, [this, leaving] { releasePage(leaving); });
    return true;
}

// Makes the page the front view immediately, even though the slide may still be running. The
// completion runs last, after the hooks of both pages.
void TypographySuggestionsMainView::orderInFrontViewWithAnimation(TypographySuggestionsBaseContentView* page, int animation,
                                                                  std::function<void()> completion)
{
    const QRect bounds = rect();
    QPointer<TypographySuggestionsBaseContentView> old = m_frontView;
    if (animation == None) {
        if (old) {
            old->willBeRemoved();
            old->hide();
            old->setParent(nullptr);
            old->didRemove();
        }
        m_frontView = page;
        page->setParent(this);
        page->willBecomeVisible();
        page->setGeometry(bounds);
        page->show();
        page->didBecomeVisible();
        if (completion)
            completion();
        return;
    }
    QRect start, end;
    if (animation == Push) {
        // In a 500 wide view a push starts the new page at x 500 and sends the old one to -500; a
        // pop mirrors this.
        start = bounds.translated(bounds.width(), 0);
        end = bounds.translated(-bounds.width(), 0);
    } else if (animation == Pop) {
        start = bounds.translated(-bounds.width(), 0);
        end = bounds.translated(bounds.width(), 0);
    }
    if (old)
        old->willBeRemoved();
    m_frontView = page;
    // Changing the parent hides a widget, so the show below is needed for new and returning pages
    // alike.
    page->setParent(this);
    page->setGeometry(start);
    page->willBecomeVisible();
    page->show();
    page->raise();

    QPointer<TypographySuggestionsBaseContentView> incoming = page;
    // Shared by the animated and the immediate path, so both call the same hooks in the same
    // order. The pages are held weakly because either may be deleted before the slide ends.
    auto finish = [this, old, incoming, bounds, completion] {
        m_animation = nullptr;
        if (incoming) {
            incoming->didBecomeVisible();
            // Lays the subviews out once more at the final size.
            incoming->setGeometry(bounds.adjusted(1, 1, -1, -1));
            // Setting an unchanged rectangle sends no resize event, so the one-pixel inset is what
            // forces a new layout: 500 by 400 goes to 498 by 398 and back.
            incoming->setGeometry(bounds);
        }
        if (old) {
            old->hide();
            old->setParent(nullptr);
            old->didRemove();
        }
        if (completion)
            completion();
    };
    if (!animatesGUI()) {
        if (old)
            old->setGeometry(end);
        page->setGeometry(bounds);
        finish();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    if (old) {
        auto* out = new QPropertyAnimation(old.data(), "geometry", group);
        out->setDuration(int(TypographySuggestionsBaseContentView::kSlideDuration * 1000));
        out->setStartValue(old->geometry());
        out->setEndValue(end);
        group->addAnimation(out);
    }
    auto* in = new QPropertyAnimation(page, "geometry", group);
    in->setDuration(int(TypographySuggestionsBaseContentView::kSlideDuration * 1000));
    in->setStartValue(start);
    in->setEndValue(bounds);
    group->addAnimation(in);
    // Stored and connected before the start, so that the finish step is in place however soon the
    // group ends. The group deletes itself when stopped.
    m_animation = group;
    connect(group, &QParallelAnimationGroup::finished, this, finish);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void TypographySuggestionsMainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // During a slide the animation sets the geometry. Stacked pages are not resized here; they
    // receive the current size when they are ordered in again.
    if (m_frontView && !m_animation)
        m_frontView->setGeometry(rect());
}

// Does nothing for a null result or without a delegate, which is also the state after teardown.
void TypographySuggestionsMainView::handleSelectedResultForFurtherUse(const TypographySuggestionsResultPointer& result)
{
    if (m_delegate && result)
        m_delegate->resultHasBeenSelectedForFurtherUseByTypographySuggestionsMainView(result, *this);
}
