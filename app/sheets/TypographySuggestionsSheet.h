#pragma once

// The name-typography assistant over a document window: the page stack fills the sheet; the
// variant the person picks on the last page joins the document as a new canvas in free space
// beside the others (one undo step), becomes the directly selected canvas, and the sheet closes.

#include "app/sheets/TypographySuggestionsMainView.h"
#include "core/canvas/qt/BaseSheet.h"

#include <QPointer>

#include <memory>

class MNDocumentCanvasView;
#include <QPushButton>

class TypographySuggestionsSheet : public BaseSheet, public TypographySuggestionsMainViewDelegate {
public:
    explicit TypographySuggestionsSheet(std::shared_ptr<MNDocumentCanvasView> canvasView);
    ~TypographySuggestionsSheet() override;
    static std::shared_ptr<TypographySuggestionsSheet> initWithDocumentCanvasView(std::shared_ptr<MNDocumentCanvasView> canvasView);

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(1000, 550); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }
    QSize initialSize() const override;

    TypographySuggestionsMainView* mainView() const { return m_mainView; }
    QWidget* containerView() const { return m_containerView; }
    QPushButton* closeButton() const { return m_closeButton; }
    void closeSheet();

    void resultHasBeenSelectedForFurtherUseByTypographySuggestionsMainView(const TypographySuggestionsResultPointer& result,
                                                                           TypographySuggestionsMainView& mainView) override;

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "TypographySuggestionsSheet"; }
    void nibDidLoad() override;
    void teardown() override;

private:
    void layoutContent();
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    QPointer<QWidget> m_containerView;
    QPointer<TypographySuggestionsMainView> m_mainView;
    QPointer<QPushButton> m_closeButton;
};
