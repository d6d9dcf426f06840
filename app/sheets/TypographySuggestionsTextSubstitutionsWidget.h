#pragma once

// The floating list of what one letter of a layout can be swapped for, grouped by category
// (the original, stencilled letters, clipart, path filters, transformed letters, decorative
// fonts and look-alike characters). A click swaps the letter; the widget stays open so the
// person can try the next one.

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"

#include <QPointer>

#include <memory>

class ImageBrowserView;
class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;
class TypographySuggestionsTextSubstitutionsContentView;

class TypographySuggestionsTextSubstitutionsWidget : public BaseFloatingWidget, public ImageBrowserViewDelegate {
public:
    using Information = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;
    static constexpr double kCellSize = 72;
    static constexpr int kInnerCellPadding = 4;

    TypographySuggestionsTextSubstitutionsWidget(TypographySuggestionsTextSubstitutionsContentView* page,
                                                 std::shared_ptr<Information> information);
    ~TypographySuggestionsTextSubstitutionsWidget() override;

    void rebuild();
    ImageBrowserView* substitutionImageBrowserView() const { return m_browser; }
    const std::shared_ptr<Information>& resultInputVisualizationInformation() const { return m_information; }
    // The category titles in the order the widget shows them.
    const std::vector<std::string>& categoryTitles() const { return m_categoryTitles; }

    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView&) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "TypographySuggestionsTextSubstitutionsWidget"; }
    void nibDidLoad() override;
    void widgetDidClose() override;
    std::int64_t defaultContentViewSpacing() const override { return 0; }

private:
    QPointer<TypographySuggestionsTextSubstitutionsContentView> m_page;
    std::shared_ptr<Information> m_information;
    QPointer<ImageBrowserView> m_browser;
    std::vector<std::string> m_categoryTitles;
};
