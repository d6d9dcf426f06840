#pragma once

// The views of the start-up window's sections: a scrolling column of sub-sections, each a
// grid of 170 x 130 point tiles with its title written upwards in the left margin; a tile
// shows its entry's thumbnail and opens the entry on a click.

#include "app/sheets/TypographySuggestionsMainView.h"
#include "app/shell/startup/StartupWindowControllerSections.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;
class QVariantAnimation;

class StartupWindowControllerSectionDocumentView : public QWidget {
public:
    static constexpr int kWidth = 170;
    static constexpr int kHeight = 130;
    StartupWindowControllerSectionDocumentView(StartupDocumentPointer document, QWidget* parent);
    const StartupDocumentPointer& document() const { return m_document; }
    // Where the thumbnail is drawn: its size fitted into the tile inset by 8 (never enlarged),
    // centred; empty without a thumbnail.
    QRect rectForImage() const;
    // Takes a new thumbnail; with animate the tile plays its order-in animation.
    void updateLayersWithOrderInAnimation(bool animate);
    // Where the entry's caption is written, under the thumbnail (empty without a caption), and
    // the text shown there (elided in the middle when the name is too long).
    QRect captionRect() const;
    QString shownCaption() const;
    bool mouseIsInsideImageRect() const { return m_mouseIsInsideImageRect; }
    bool isShowingProgressIndicator() const { return m_progressShown; }
    double contentScale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    QFont captionFont() const;
    void checkMouseInsideImageRect(QPoint position);
    void animateScale(double to, int milliseconds);
    StartupDocumentPointer m_document;
    QImage m_shown;
    double m_scale = 1.0;
    double m_opacity = 1.0;
    bool m_mouseIsInsideImageRect = false;
    bool m_mouseDownInside = false;
    bool m_progressShown = false;
    QPointer<QVariantAnimation> m_scaleAnimation;
};

class StartupWindowControllerSubSectionView : public QWidget {
public:
    StartupWindowControllerSubSectionView(std::shared_ptr<StartupWindowControllerSubSection> subSection, QWidget* parent);
    const std::shared_ptr<StartupWindowControllerSubSection>& subSection() const { return m_subSection; }
    const std::vector<StartupWindowControllerSectionDocumentView*>& documentViews() const { return m_documentViews; }

    // Columns of tiles a width holds (at least one), the left margin that centres them and
    // the height tileCount tiles need.
    static int columnsForWidth(int width);
    static int leftMarginForWidth(int width);
    static int requiredHeightForWidth(int width, std::size_t tileCount);
    int requiredHeightForWidth(int width) const { return requiredHeightForWidth(width, m_subSection->documents().size()); }

    void buildSubviews();
    void alignSubviews();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<StartupWindowControllerSubSection> m_subSection;
    std::vector<StartupWindowControllerSectionDocumentView*> m_documentViews;
};

class StartupWindowControllerBaseSectionContainerView : public QWidget {
public:
    using QWidget::QWidget;
    virtual void buildViews() = 0;
    virtual void startQueryingImages() {}
};

class StartupWindowControllerSectionContainerView : public StartupWindowControllerBaseSectionContainerView {
public:
    StartupWindowControllerSectionContainerView(std::shared_ptr<StartupWindowControllerSection> section, QWidget* parent);
    const std::shared_ptr<StartupWindowControllerSection>& section() const { return m_section; }
    void buildViews() override;
    void rebuildSubviews();
    void alignSubviews();
    void startQueryingImages() override;
    void thumbnailsChanged();
    const std::vector<StartupWindowControllerSubSectionView*>& subSectionViews() const { return m_subSectionViews; }
    QScrollArea* scrollView() const { return m_scrollView; }
    bool showsPlaceholder() const;
    static constexpr int kBottomInset = 60;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::shared_ptr<StartupWindowControllerSection> m_section;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_documentView = nullptr;
    std::vector<StartupWindowControllerSubSectionView*> m_subSectionViews;
};

// Hosts the assistant's page stack alone; the variant the person picks opens as a new,
// unedited document with rulers and guides shown.
class StartupWindowControllerTypographySuggestionsSectionContainerView : public StartupWindowControllerBaseSectionContainerView,
                                                                         public TypographySuggestionsMainViewDelegate {
public:
    StartupWindowControllerTypographySuggestionsSectionContainerView(std::shared_ptr<StartupWindowControllerTypographySuggestionsSection> section,
                                                                     QWidget* parent);
    ~StartupWindowControllerTypographySuggestionsSectionContainerView() override;
    void buildViews() override;
    TypographySuggestionsMainView* mainView() const { return m_mainView; }
    void resultHasBeenSelectedForFurtherUseByTypographySuggestionsMainView(const TypographySuggestionsResultPointer& result,
                                                                           TypographySuggestionsMainView& mainView) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<StartupWindowControllerTypographySuggestionsSection> m_section;
    QPointer<TypographySuggestionsMainView> m_mainView;
};
