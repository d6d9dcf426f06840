#pragma once

// The floating grid that offers a few filter classes as rendered previews: each cell shows the
// preview object with one candidate filter added. A click adds that filter to every target (a
// canvas object or a style) and closes the grid. Candidates are each class's default filter
// and, for classes that offer them, ready-made suggestions taken from the canvas.
//
// Previews are rendered by the image browser on its workers, only for cells in view. Each
// request copies the preview object and the candidate and renders the copies in a throwaway
// canvas, so requests share nothing mutable with each other or with the document.
//
// Cells are found by their item identifier: the class name for a plain or default cell, the
// class name followed by "#n" for the n-th suggestion (cellWithIdentifier).

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterClass.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImageBrowserBaseItem;
class ImageBrowserItemView;
class ImageBrowserView;
class MNBaseObject;
class MNObjectsContainer;
class QScrollArea;
namespace platform {
class Object;
}

class FilterSelectWidget : public BaseFloatingWidget, public ImageBrowserViewDelegate {
public:
    using FilterClassList = MNBaseFilter::FilterClassList;
    using TargetList = std::vector<std::shared_ptr<platform::Object>>;
    static constexpr std::int64_t kMaximumSuggestions = 15;
    static constexpr double kCellSize = 150;
    static constexpr std::int64_t kCellSpacing = 6;
    static constexpr std::int64_t kInnerCellPadding = 6;

    // Asks a question with buttons answering 1000, 1001, ... in order; the answer comes through
    // the completion. The application installs its alerts; without them a window-modal message
    // box asks.
    struct Question {
        std::string messageText;
        std::string informativeText;
        std::vector<std::string> buttons;
        QWidget* window = nullptr;
        // An image of our bundles in place of the warning sign; empty for the warning sign.
        std::string iconName;
    };
    using QuestionPresenter = std::function<void(const Question&, std::function<void(int)>)>;
    static void setQuestionPresenter(QuestionPresenter presenter);
    // Asks through the installed presenter, else with a window-modal message box.
    static void askQuestion(const Question& question, std::function<void(int)> completion);

    FilterSelectWidget();
    ~FilterSelectWidget() override;

    // The classes, targets and preview object are copied. A null preview object draws no
    // previews (the cells still apply their filters).
    void initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        const FilterClassList& filterClasses, const std::shared_ptr<MNBaseObject>& objectToPreview,
        const TargetList& objectsToApplyTo, const std::shared_ptr<MNObjectsContainer>& objectsContainer,
        bool groupByCategoryName);

    platform::Size requiredSizeForEverythingVisibleForWidth(std::int64_t width) const;

    // --- Item building
    void rebuildImageBrowserItems();
    // index -1: a plain cell titled with the filter's name; 0: the default of a block; n: the
    // n-th suggestion.
    std::shared_ptr<ImageBrowserItem> itemForFilterWithSuggestionIndex(const std::shared_ptr<MNBaseFilter>& filter,
                                                                     std::int64_t index) const;

    // --- Applying
    void doneAndApplyFilterToObjectsToApplyTo(const std::shared_ptr<MNBaseFilter>& filter);
    void finallyCloseAndAddFilterAndRemoveExistingFiltersOfMaskReplaceType(const std::shared_ptr<MNBaseFilter>& filter,
                                                                           bool removeExisting);

    // --- Image browser delegate
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
        const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor) override;
    // The preview of one candidate as a request renders it (any thread): copies of the object
    // and the candidate in a throwaway canvas. Effects are scaled by 2 where the object asks for
    // it, or always when `alwaysScaleEffects`.
    static platform::Image previewImageForFilter(const std::shared_ptr<MNBaseObject>& objectToPreview,
                                                 const std::shared_ptr<MNBaseFilter>& filter, platform::Size maximumSize,
                                                 double contentsScale,
                                                 const std::optional<std::string>& colorSpace = std::nullopt,
                                                 bool alwaysScaleEffects = false);
    // The title of the n-th suggestion (from 1).
    static std::string suggestionTitle(std::int64_t number);

    // --- For the opener, tests and scenarios
    ImageBrowserView* imageBrowserView() const { return m_imageBrowserView; }
    const FilterClassList& filterClasses() const { return m_filterClasses; }
    const std::shared_ptr<MNBaseObject>& objectToPreview() const { return m_objectToPreview; }
    const TargetList& objectsToApplyTo() const { return m_objectsToApplyTo; }
    bool groupByCategoryName() const { return m_groupByCategoryName; }
    // The identifiers of the cells (group titles left out), in grid order.
    std::vector<std::string> cellIdentifiers() const;
    // The view of the cell, scrolled into view first; null when there is no such cell.
    QWidget* cellWithIdentifier(const std::string& identifier);
    // The picker currently open, if any.
    static std::shared_ptr<FilterSelectWidget> currentlyOpenFilterSelectWidget();

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "FilterSelectWidget"; }
    void widgetDidOpen() override;
    std::int64_t defaultContentViewSpacing() const override { return 0; }

private:
    FilterClassList m_filterClasses;
    std::shared_ptr<MNBaseObject> m_objectToPreview;
    TargetList m_objectsToApplyTo;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    bool m_groupByCategoryName = false;
    QScrollArea* m_scrollView = nullptr;
    ImageBrowserView* m_imageBrowserView = nullptr;
};
