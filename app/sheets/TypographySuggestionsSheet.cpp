/*
 * Hosts the page stack in a sheet and turns the variant chosen there into a canvas of the
 * document. createContentView() has to run first, since nibDidLoad() places the main view inside
 * the container built there and then gives it a new input. The main view reports a chosen result
 * to the sheet as its delegate, and the sheet adds a copy to the document and closes.
 */
#include "app/sheets/TypographySuggestionsSheet.h"

#include "app/sheets/SheetControls.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"

#include "platform/foundation/UndoManager.h"

#include <QPushButton>
#include <QResizeEvent>

#include <functional>

namespace {

// The content lays itself out by frames, as the sheet's parts are specified.
class ResizeReportingView : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Calling an empty std::function throws, and this one is empty until createContentView()
        // sets it and again after teardown() clears it.
        if (resized)
            resized();
    }
};

constexpr int kButtonBandHeight = 52;

} // namespace

TypographySuggestionsSheet::TypographySuggestionsSheet(std::shared_ptr<MNDocumentCanvasView> canvasView)
    : m_documentCanvasView(std::move(canvasView))
{
}

TypographySuggestionsSheet::~TypographySuggestionsSheet()
{
    // The QPointer is null if Qt has already deleted the view. If the view still exists,
    // teardown() may have reached it before, so the main view's teardown has to accept a second
    // call.
    if (m_mainView)
        m_mainView->teardown();
}

std::shared_ptr<TypographySuggestionsSheet> TypographySuggestionsSheet::initWithDocumentCanvasView(std::shared_ptr<MNDocumentCanvasView> canvasView)
{
    return HVBaseSheet::create<TypographySuggestionsSheet>(std::move(canvasView));
}

std::optional<std::string> TypographySuggestionsSheet::title() const
{
    return SheetControls::appText("_TypographySuggestionsSheet_Title", "").toStdString();
}

QSize TypographySuggestionsSheet::initialSize() const
{
    // The minimum is applied before the maximum. A proposed 2400 by 500 first grows to 2400 by 550
    // and is then cut to 2000 by 550.
    return initialSizeToFillWindowForSheet().expandedTo(minSheetSize()).boundedTo(maxSheetSize());
}

QWidget* TypographySuggestionsSheet::createContentView()
{
    auto* content = new ResizeReportingView;
    content->setObjectName("TypographySuggestionsSheetContent");
    content->resize(1000, 550);
    m_containerView = new QWidget(content);
    m_containerView->setObjectName("containerView");
    m_closeButton = new QPushButton(SheetControls::coreText("_Common_Close", "Close"), content);
    m_closeButton->setObjectName("close");
    // In a QDialog an auto-default button can be pressed by the Enter key, which would close the
    // assistant while someone types.
    m_closeButton->setAutoDefault(false);
    m_closeButton->resize(100, 28);
    QObject::connect(m_closeButton, &QPushButton::clicked, content, [this] { closeSheet(); });
    // Set last, because layoutContent() uses the container and the button.
    content->resized = [this] { layoutContent(); };
    return content;
}

void TypographySuggestionsSheet::layoutContent()
{
    QWidget* content = contentView();
    if (!content || !m_containerView)
        return;
    const int w = content->width(), h = content->height();
    // For 1000 by 550 the container gets 1000 by 498 and the button lands at x 880, y 510. A
    // content height below 52 gives a height of 0 instead of a negative one.
    m_containerView->setGeometry(0, 0, w, std::max(0, h - kButtonBandHeight));
    if (m_mainView)
        m_mainView->setGeometry(m_containerView->rect());
    m_closeButton->move(w - 20 - m_closeButton->width(), h - kButtonBandHeight + (kButtonBandHeight - 28) / 2);
}

void TypographySuggestionsSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // Sizes the container first, because the main view takes over its rectangle.
    layoutContent();
    m_mainView = new TypographySuggestionsMainView(m_containerView);
    m_mainView->setGeometry(m_containerView->rect());
    m_mainView->setDelegate(this);
    m_mainView->show();
    m_mainView->setInput(MNObjectsContainerNameTypographySuggestionsGeneratorInput::create());
}

void TypographySuggestionsSheet::closeSheet()
{
    close();
}

void TypographySuggestionsSheet::teardown()
{
    // The callback captures this sheet, so it is cleared before anything else is taken down; a
    // late resize then does nothing.
    if (auto* content = dynamic_cast<ResizeReportingView*>(contentView()))
        content->resized = nullptr;
    if (m_mainView)
        m_mainView->teardown();
    BaseSheet::teardown();
}

void TypographySuggestionsSheet::resultHasBeenSelectedForFurtherUseByTypographySuggestionsMainView(const TypographySuggestionsResultPointer& result,
                                                                                                  TypographySuggestionsMainView&)
{
    const auto document = m_documentCanvasView ? m_documentCanvasView->document() : nullptr;
    auto copy = result && result->resultObjectsContainer() ? platform::copyAs<MNObjectsContainer>(result->resultObjectsContainer()) : nullptr;
    // Leaves before the undo group opens. Past this point there must be no early return, or the
    // group would stay open.
    if (!document || !copy)
        return;
    const auto undo = document->undoManager();
    const std::string label = "TypographySuggestionsSheet add canvas";
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undo, label);
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undo, SheetControls::appText("_TypographySuggestionsSheet_UndoName", "Add Logo").toStdString());
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(copy, true);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undo, label);
    m_documentCanvasView->setDirectlySelectedObjectsContainer(copy);
    closeSheet();
}
