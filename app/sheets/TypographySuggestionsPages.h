/*
 * Declares page views that share one base class and pass work forward as a
 * TypographySuggestionsPageInformation: each page is constructed with one, and the pages with a
 * result to hand on return theirs from informationForNextFrontView(). The name and tagline pages
 * are delegates of their input controls, so running out of fields to focus leads to goNext(). The
 * two grid pages are delegates of an ImageBrowserView, which asks them for cell images and reports
 * clicks. Between them, the letters page joins a substitution manager, a canvas with markers and a
 * floating list of replacements.
 */
#pragma once

// The five pages of the name-typography assistant, in the order a person meets them: the name
// and initials, the tagline, the grid of generated layouts by category, the letters of the
// chosen layout with a marker on each that can be swapped, and the styled variants, one of
// which the host receives. Runs (layouts, variants) finish on the main queue; a completion that
// arrives after its page went away is dropped.

#include "app/sheets/TypographySuggestionsInputComponentControl.h"
#include "app/sheets/TypographySuggestionsMainView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"

#include "platform/foundation/ObserverToken.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Forward declarations are enough because this header uses these types only through pointers,
// references and shared_ptr. Code that dereferences one of them has to include its header itself.
class ImageBrowserView;
class MNDocumentCanvasView;
class MNObjectsContainerNameTypographySuggestionsGenerator;
class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;
class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager;
class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
class QScrollArea;
class TypographySuggestionsTextSubstitutionsWidget;

// The page is itself the delegate type its input controls report to. Moving on from the keyboard
// therefore passes through the same goNext() override, with its check for a missing name and
// initials.
class TypographySuggestionsNameContentView : public TypographySuggestionsBaseContentView,
                                             public TypographySuggestionsInputComponentControlDelegate {
public:
    TypographySuggestionsNameContentView(TypographySuggestionsMainView* mainView, const TypographySuggestionsPageInformation&);
    void teardown() override;
    void didBecomeVisible() override;
    bool hasNextButton() const override { return true; }
    bool hasSpacingOnLeft() const override { return true; }
    // Neither a name nor initials (spaces at both ends removed): an alert, and the page stays.
    bool goNext() override;
    // No further control can take the focus, so this counts as a request for the next page. The
    // result of goNext() is dropped here: a refusal leaves the page in place and shows through the
    // alert.
    void typographySuggestionsInputComponentControlWantedToSelectNextFirstResponderButNonePresent(
        TypographySuggestionsInputComponentControl&) override
    {
        goNext();
    }
    TypographySuggestionsInputComponentControl* nameComponentControl() const { return m_nameControl; }
    TypographySuggestionsInputComponentControl* initialsComponentControl() const { return m_initialsControl; }

protected:
    void buildContent(QWidget* contentView) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    // Both pointers start null, so code reached through resizeEvent() before the controls exist
    // has to allow for that, and so do callers of the two accessors.
    TypographySuggestionsInputComponentControl* m_nameControl = nullptr;
    TypographySuggestionsInputComponentControl* m_initialsControl = nullptr;
};

// Unlike the name page, this one does not override goNext(), so it adds no check of its own on the
// text. The delegate callback below ends in the inherited version.
class TypographySuggestionsTaglineContentView : public TypographySuggestionsBaseContentView,
                                                public TypographySuggestionsInputComponentControlDelegate {
public:
    TypographySuggestionsTaglineContentView(TypographySuggestionsMainView* mainView, const TypographySuggestionsPageInformation&);
    void teardown() override;
    void willBecomeVisible() override;
    bool hasNextButton() const override { return true; }
    bool hasBackButton() const override { return true; }
    void typographySuggestionsInputComponentControlWantedToSelectNextFirstResponderButNonePresent(
        TypographySuggestionsInputComponentControl&) override
    {
        goNext();
    }
    TypographySuggestionsInputComponentControl* taglineComponentControl() const { return m_taglineControl; }

protected:
    void buildContent(QWidget* contentView) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TypographySuggestionsInputComponentControl* m_taglineControl = nullptr;
};

// Keeps the results on the page because coming back starts no second run: m_generatorResults then
// still holds the layouts the grid has to show.
class TypographySuggestionsSuggestionsContentView : public TypographySuggestionsBaseContentView, public ImageBrowserViewDelegate {
public:
    // Cell size before any widening to fill a row. Ignoring margins, four cells and the three gaps
    // between them take 4 * 220 + 3 * 8 = 904, which fits the sheet's minimum width of 1000; a
    // fifth cell would raise that to 1132.
    static constexpr double kCellWidth = 220, kCellHeight = 128;
    static constexpr int kCellSpacing = 8, kTopInset = 24;

    TypographySuggestionsSuggestionsContentView(TypographySuggestionsMainView* mainView, const TypographySuggestionsPageInformation&);
    void teardown() override;
    void willBecomeVisible() override;
    void didBecomeVisible() override;
    bool hasBackButton() const override { return true; }
    // Wraps the chosen layout as the input of the following page. Before a choice the pointer is
    // empty, so whoever receives the information must be ready for that.
    TypographySuggestionsPageInformation informationForNextFrontView() const override { return {m_selectedResult}; }

    void rebuildImageBrowserItems();
    ImageBrowserView* suggestionsImageBrowserView() const { return m_browser; }
    // Returned by reference: it is valid only while the page lives, and a caller that holds on to
    // it sees later changes to the vector. Copy it to compare one state with another.
    const std::vector<TypographySuggestionsResultPointer>& generatorResults() const { return m_generatorResults; }
    // How many runs this page started (one, however often the person comes back).
    int numberOfRuns() const { return m_runs; }
    // A fixed run seed for the runs pages start from now on (benchmarks compare runs); none
    // draws one per run as usual.
    static void setRunSeedForTesting(std::optional<std::uint32_t> seed);

    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView&) override;
    // The scale factor converts view units to pixels. At a factor of 2, a cell of 220 by 128
    // covers 440 by 256 pixels.
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;
    std::optional<QColor> backgroundColorOfItemForImageBrowserView(const ImageBrowserItem&, const ImageBrowserView&, bool isHovered,
                                                                   bool isSelected) override;

protected:
    void buildContent(QWidget* contentView) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator> m_generator;
    std::vector<TypographySuggestionsResultPointer> m_generatorResults;
    // Has to be set before the move to the next page, because informationForNextFrontView() reads
    // it at that moment.
    TypographySuggestionsResultPointer m_selectedResult;
    QScrollArea* m_scrollView = nullptr;
    ImageBrowserView* m_browser = nullptr;
    platform::ObserverToken m_tintObserver;
    int m_runs = 0;
};

// Shows one layout whose letters can be swapped. A marker click arrives in
// pointOfInterestClickedWithUserInfo(), and a choice in the floating list comes back through the
// DidSelectLetterForReplacement method. The page has no result member of its own, unlike the grid
// pages: the floating list, for one, reads the layout through the manager's result().
class TypographySuggestionsTextSubstitutionsContentView : public TypographySuggestionsBaseContentView {
public:
    using Manager = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager;
    using Information = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;

    // Static so that it can be asked before a page exists. It takes the same information the
    // constructor would get, which lets a caller decide whether building the page makes sense.
    static bool canShowForMainViewAndInformation(TypographySuggestionsMainView&, const TypographySuggestionsPageInformation& information);
    TypographySuggestionsTextSubstitutionsContentView(TypographySuggestionsMainView* mainView,
                                                      const TypographySuggestionsPageInformation& information);
    ~TypographySuggestionsTextSubstitutionsContentView() override;
    void teardown() override;
    void willBecomeVisible() override;
    bool hasNextButton() const override { return true; }
    bool hasBackButton() const override { return true; }
    TypographySuggestionsPageInformation informationForNextFrontView() const override;

    void rebuild();
    // The information object stands for one marked letter. It has the type the floating list is
    // constructed with, and the list reads letter() from it to look up the replacements.
    void pointOfInterestClickedWithUserInfo(const std::shared_ptr<Information>& information);
    // Called by the floating list for a click on a cell that carries a letter, so the argument is
    // not null on that path. The list does not close itself afterwards, so this can run many times
    // for one marker and must leave the page ready for the next call.
    void typographySuggestionsTextSubstitutionsWidgetDidSelectLetterForReplacement(const LetterPointer& letter);
    const std::shared_ptr<Manager>& textSubstitutionManager() const { return m_manager; }
    const std::shared_ptr<MNDocumentCanvasView>& canvasView() const { return m_canvasView; }
    MNDocumentCanvasViewWidget* canvasViewWidget() const { return m_canvasViewWidget; }
    QWidget* canvasViewContainerView() const { return m_canvasViewContainerView; }
    // Can be empty, so test it before use.
    const std::shared_ptr<TypographySuggestionsTextSubstitutionsWidget>& openWidget() const { return m_widget; }
    // Where a marker sits in the canvas view widget, for the tests' clicks.
    std::vector<std::pair<QRect, std::shared_ptr<Information>>> markerFramesInViewWidget() const;

protected:
    void buildContent(QWidget* contentView) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<Manager> m_manager;
    platform::ObservationToken m_resultObservation;
    std::shared_ptr<MNDocumentCanvasView> m_canvasView;
    // A QPointer turns null by itself when Qt deletes the widget. The container below is a plain
    // pointer and does not, so it must not be used after its widget is gone.
    QPointer<MNDocumentCanvasViewWidget> m_canvasViewWidget;
    QWidget* m_canvasViewContainerView = nullptr;
    std::shared_ptr<platform::Object> m_markerTarget;
    // The page owns the list through this pointer, while the list refers back to the page through
    // a QPointer. That keeps the two from holding each other alive.
    std::shared_ptr<TypographySuggestionsTextSubstitutionsWidget> m_widget;
    // A lifetime flag for deferred callbacks: one that captures it as a weak_ptr can tell from a
    // failed lock that the page is gone. This works only as long as nobody else keeps a strong
    // copy.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Differs from the first grid in that cells have no fixed size: it follows from the ratio of the
// layout, and the page also takes part in drawing the cells.
class TypographySuggestionsFilterSuggestionsContentView : public TypographySuggestionsBaseContentView, public ImageBrowserViewDelegate {
public:
    using Manager = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;
    static constexpr int kCellSpacing = 14;

    TypographySuggestionsFilterSuggestionsContentView(TypographySuggestionsMainView* mainView,
                                                      const TypographySuggestionsPageInformation& information);
    void teardown() override;
    void willBecomeVisible() override;
    void didBecomeVisible() override;
    bool hasBackButton() const override { return true; }
    TypographySuggestionsPageInformation informationForNextFrontView() const override { return {m_selectedResult}; }

    void rebuildImageBrowserItems();
    // The cell of a variant grid for a layout of ratio r = height / width, before filling the width.
    static QSizeF cellSizeForRatioAndPadding(double r, double padding);
    ImageBrowserView* suggestionsImageBrowserView() const { return m_browser; }
    const std::vector<TypographySuggestionsResultPointer>& generatedResults() const { return m_generatedResults; }
    const std::shared_ptr<Manager>& filterSuggestionsManager() const { return m_manager; }

    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView&) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;
    bool drawImageOfItemInContextInViewBoundsWithProposedImageRect(const QImage& image, const ImageBrowserItem&, QPainter& painter,
                                                                   const QRectF&, const QRectF& proposedImageRect, bool, bool) override;
    // Paints nothing, whatever the item or its state: all parameters, including the two flags, are
    // unnamed and unused. A hover or selection background for this grid would have to be drawn
    // here.
    bool drawBackgroundOfItemInBoundsForImageBrowserView(const ImageBrowserItem&, QPainter&, const QRectF&, const ImageBrowserView&, bool,
                                                         bool) override
    {
        return true;
    }

protected:
    void buildContent(QWidget* contentView) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<Manager> m_manager;
    std::vector<TypographySuggestionsResultPointer> m_generatedResults;
    // Empty until a variant is chosen. informationForNextFrontView() returns it as it stands, so
    // it must be set before anyone asks for the information.
    TypographySuggestionsResultPointer m_selectedResult;
    QScrollArea* m_scrollView = nullptr;
    ImageBrowserView* m_browser = nullptr;
};
