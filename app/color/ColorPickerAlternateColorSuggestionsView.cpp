/*
 * Runs the page that suggests alternate palettes for a reference colour. Setting a reference
 * passes it to the generator, which reports back through a small delegate; the page then matches
 * its rows to the generator's results and stacks them in a scroll area. A single click on a cell
 * only moves the selection mark, while a double click or a choice from the popup makes that colour
 * the new reference. The generator holds the reference and the colours container, and the page
 * holds the last selected colour that the rows read. After teardown the generator is null, and the
 * methods that need it return early.
 */
#include "app/color/ColorPickerAlternateColorSuggestionsView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/ColorPickerAlternateColorSuggestionsResultView.h"
#include "app/color/ColorPickerAlternateColorSuggestionsViewDelegate.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"
#include "platform/foundation/Bundle.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Without the bundle the key itself is shown.
QString appString(const char* key)
{
    const auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string(key));
}

QIcon indicatorIcon(const std::shared_ptr<MNColor>& color)
{
    // 28 x 28 pixels shown at 14 x 14 points.
    return QIcon(QPixmap::fromImage(ColorIndicatorPainter::image(color, 14, 2.0)));
}

} // namespace

// The generator reports to the page while the page is there.
class ColorPickerAlternateColorSuggestionsView::GeneratorDelegate : public MNAlternateColorSuggestionsGeneratorDelegate {
public:
    explicit GeneratorDelegate(ColorPickerAlternateColorSuggestionsView* page) : m_page(page) {}
    void alternateColorSuggestionsGeneratorDidUpdateResults(const std::shared_ptr<MNAlternateColorSuggestionsGenerator>&) override
    {
        if (m_page)
            m_page->updateResultViews();
    }

private:
    // Becomes null when the page is destroyed, so a delegate object that is still held elsewhere
    // does not call into a dead page.
    QPointer<ColorPickerAlternateColorSuggestionsView> m_page;
};

ColorPickerAlternateColorSuggestionsView::ColorPickerAlternateColorSuggestionsView(
    QWidget* parent, ColorPickerAlternateColorSuggestionsViewDelegate* delegate)
    : QWidget(parent), m_delegate(delegate)
{
    setObjectName("ColorPickerAlternateColorSuggestionsView");
    setAutoFillBackground(true);
    // Created first, because the generator takes it on creation.
    m_generatorDelegate = std::make_shared<GeneratorDelegate>(this);
    m_alternateColorSuggestionsGenerator = MNAlternateColorSuggestionsGenerator::create(m_generatorDelegate);

    m_referenceColorLabel = new QLabel(appString("_ColorPickerAlternateColorSuggestionsView_ReferenceColorLabel"), this);
    QFont small = m_referenceColorLabel->font();
    small.setPixelSize(11);
    m_referenceColorLabel->setFont(small);
    m_referenceColorLabel->setForegroundRole(QPalette::PlaceholderText);
    m_closeButton = new QPushButton(appString("_ColorPickerAlternateColorSuggestionsView_Close"), this);
    m_closeButton->setObjectName("CloseButton");
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(); });
    m_colorsPopupButton = new QComboBox(this);
    m_colorsPopupButton->setObjectName("ColorsPopupButton");
    m_colorsPopupButton->setIconSize(QSize(14, 14));
    // Qt emits activated only for a choice by the user, and also when the current item is chosen
    // again.
    connect(m_colorsPopupButton, &QComboBox::activated, this, [this](int index) { selectOtherColorFromMenu(index); });
    m_separatorBox = new QFrame(this);
    m_separatorBox->setFrameShape(QFrame::HLine);
    m_separatorBox->setFrameShadow(QFrame::Plain);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document widget keeps the size that frameDidChange() gives it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_scrollViewDocumentView = new QWidget();
    m_scrollViewDocumentView->setObjectName("ScrollViewDocumentView");
    m_scrollViewDocumentView->setAutoFillBackground(false);
    // The scroll area takes ownership of the document widget, which was made without a parent.
    m_scrollView->setWidget(m_scrollViewDocumentView);
    // The layout uses the child widgets without null checks, so it can run only once all of them
    // exist.
    frameDidChange();
}

ColorPickerAlternateColorSuggestionsView::~ColorPickerAlternateColorSuggestionsView()
{
    teardown();
}

// The destructor calls this too, hence the flag. The delegate goes first so that nothing more is
// reported to it. The rows follow while the generator is still there, and they end their
// observations of its results. The row widgets themselves are left to their parent, the document
// view.
void ColorPickerAlternateColorSuggestionsView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_delegate = nullptr;
    for (auto* row : m_resultViews)
        row->teardown();
    m_resultViews.clear();
    if (m_alternateColorSuggestionsGenerator)
        m_alternateColorSuggestionsGenerator->teardown();
    m_alternateColorSuggestionsGenerator.reset();
    m_generatorDelegate.reset();
    m_lastSelectedColor.reset();
    m_menuColors.clear();
}

// The reference the palettes are made from, which is not always the last selected colour: after a
// single click on a cell the mark is on that cell, but this still returns the old reference.
std::shared_ptr<MNColor> ColorPickerAlternateColorSuggestionsView::color() const
{
    return m_alternateColorSuggestionsGenerator ? m_alternateColorSuggestionsGenerator->color() : nullptr;
}

void ColorPickerAlternateColorSuggestionsView::setColorAndColorsContainer(const std::shared_ptr<MNColor>& color,
                                                                          const std::shared_ptr<MNColorsContainer>& colorsContainer)
{
    if (!m_alternateColorSuggestionsGenerator)
        return;
    // Set before the generator runs, since rows that are created or refilled during its work read
    // this colour to place their marks.
    m_lastSelectedColor = color;
    // Palettes that are only refilled reach their rows through the rows' own observation.
    m_alternateColorSuggestionsGenerator->setColorAndColorsContainer(color, colorsContainer);
    // Rows whose palettes did not change get no notification, but their marks may have to move.
    lastSelectedColorDidChange();
    updateColorsPopupMenu();
}

// The row's update() compares its cells with the last selected colour again; there is no separate
// path for the marks alone.
void ColorPickerAlternateColorSuggestionsView::lastSelectedColorDidChange()
{
    for (auto* row : m_resultViews)
        row->update();
}

void ColorPickerAlternateColorSuggestionsView::close()
{
    if (m_delegate)
        m_delegate->colorPickerAlternateColorSuggestionsViewWantsToClose(*this);
}

// Both presses of a double click arrive here, so the delegate is told of the choice at count 1 and
// again at count 2. The first press moves the mark, and the second makes the colour the reference
// and has new palettes made.
void ColorPickerAlternateColorSuggestionsView::didClickOnCellClickCount(ColorPickerAlternateColorSuggestionsResultViewColorCell& cell,
                                                                         int clickCount)
{
    // A copy that keeps the colour alive: refilling the rows below can give the cell another
    // colour or clear it.
    const std::shared_ptr<MNColor> chosen = cell.color();
    if (!chosen)
        return;
    if (m_delegate)
        m_delegate->colorPickerAlternateColorSuggestionsViewDidSelectColor(*this, chosen);
    if (clickCount == 2) {
        // The generator is checked again because the delegate has run in between.
        setColorAndColorsContainer(chosen, m_alternateColorSuggestionsGenerator
                                               ? m_alternateColorSuggestionsGenerator->colorsContainer()
                                               : nullptr);
    } else if (clickCount == 1) {
        m_lastSelectedColor = chosen;
        lastSelectedColorDidChange();
        updateResultViews();
    }
}

void ColorPickerAlternateColorSuggestionsView::selectOtherColorFromMenu(int index)
{
    // The first item is the reference itself; then a separator and a help line.
    const QVariant data = m_colorsPopupButton->itemData(index);
    if (!data.isValid() || !m_alternateColorSuggestionsGenerator)
        return;
    const int colorIndex = data.toInt();
    if (colorIndex < 0 || colorIndex >= int(m_menuColors.size()))
        return;
    // Copied out of the list, because the call below rebuilds the menu and clears that list.
    const std::shared_ptr<MNColor> chosen = m_menuColors[std::size_t(colorIndex)];
    setColorAndColorsContainer(chosen, m_alternateColorSuggestionsGenerator->colorsContainer());
}

// Rebuilds the popup from the generator's reference and container. Without a container, or with an
// empty one, the reference is the only item.
void ColorPickerAlternateColorSuggestionsView::updateColorsPopupMenu()
{
    // Keeps the combo box from emitting signals while its items are replaced.
    m_colorsPopupButton->blockSignals(true);
    m_colorsPopupButton->clear();
    m_menuColors.clear();
    const auto reference = color();
    m_colorsPopupButton->addItem(indicatorIcon(reference), appString("_ColorPickerAlternateColorSuggestionsView_SelectedColor"));
    const auto container = m_alternateColorSuggestionsGenerator ? m_alternateColorSuggestionsGenerator->colorsContainer() : nullptr;
    const auto colors = container ? container->colorsSortedByUsage() : std::vector<std::shared_ptr<MNColor>>();
    if (!colors.empty()) {
        m_colorsPopupButton->insertSeparator(m_colorsPopupButton->count());
        m_colorsPopupButton->addItem(appString("_ColorPickerAlternateColorSuggestionsView_OtherColorsFromCanvasHelp"));
        // The help line is the item just added, so it has the last index; disabled, it cannot be
        // chosen.
        if (auto* model = qobject_cast<QStandardItemModel*>(m_colorsPopupButton->model()))
            if (QStandardItem* help = model->item(m_colorsPopupButton->count() - 1))
                help->setEnabled(false);
        for (const auto& candidate : colors) {
            // The reference is already the first item, so colours equal to it are left out, as are
            // null entries.
            if (!candidate || (reference && candidate->isEqual(*reference)))
                continue;
            const std::string generated = candidate->generatedColorDescription();
            // A colour the user named Sky with the generated description Blue is listed as "Sky
            // (Blue)"; an unnamed one as "Blue".
            const std::string title = candidate->userColorDescription().empty()
                                          ? generated
                                          : candidate->userColorDescription() + " (" + generated + ")";
            // The data is the index into m_menuColors, not the menu row. For the colours A,
            // reference, B, the reference is skipped: A sits in menu row 3 with data 0, and B in
            // row 4 with data 1. The item must be added before the colour is appended, as the
            // list's size is the index.
            m_colorsPopupButton->addItem(indicatorIcon(candidate), QString::fromStdString(title), int(m_menuColors.size()));
            m_menuColors.push_back(candidate);
        }
    }
    // The closed popup shows the reference, whatever was chosen before.
    m_colorsPopupButton->setCurrentIndex(0);
    m_colorsPopupButton->blockSignals(false);
    frameDidChange();
}

// Matches the rows to the results. For rows A, B, C and results B, D, the row of B is kept with
// its cells, D gets a new row, and A and C are retired. The old list must stay in place until the
// new one is complete, because the lookup searches it.
void ColorPickerAlternateColorSuggestionsView::updateResultViews()
{
    if (!m_alternateColorSuggestionsGenerator)
        return;
    std::vector<ColorPickerAlternateColorSuggestionsResultView*> rows;
    for (const auto& result : m_alternateColorSuggestionsGenerator->results())
        rows.push_back(findOrCreateResultViewForResult(result));
    for (auto* row : m_resultViews)
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            row->teardown();
            row->hide();
            // Deferred, because a double click on a cell of this very row may have led here.
            row->deleteLater();
        }
    m_resultViews = std::move(rows);
    frameDidChange();
}

// Matches by identity, so a result that is refilled keeps its row. A new row is not entered in
// m_resultViews here; the caller does that.
ColorPickerAlternateColorSuggestionsResultView* ColorPickerAlternateColorSuggestionsView::findOrCreateResultViewForResult(
    const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result)
{
    for (auto* row : m_resultViews)
        if (row->result() == result)
            return row;
    auto* row = new ColorPickerAlternateColorSuggestionsResultView(m_scrollViewDocumentView, result, this);
    // A provisional size; the caller's layout sets the real position and height.
    row->setGeometry(0, 0, 100, ColorPickerAlternateColorSuggestionsResultView::kHeightWithoutName);
    row->show();
    return row;
}

void ColorPickerAlternateColorSuggestionsView::resizeEvent(QResizeEvent*)
{
    frameDidChange();
}

// Places everything from top to bottom by the size hints, so it has to run again whenever the
// rows, the popup's contents or the page's size change.
void ColorPickerAlternateColorSuggestionsView::frameDidChange()
{
    const QRect B = rect();
    const QSize labelSize = m_referenceColorLabel->sizeHint();
    m_referenceColorLabel->setGeometry(B.x(), B.y(), B.width(), labelSize.height());
    const QSize closeSize = m_closeButton->sizeHint();
    const int labelBottom = B.y() + labelSize.height();
    m_closeButton->setGeometry(B.x() + B.width() - closeSize.width(), labelBottom, closeSize.width(), closeSize.height());
    const QSize popUpSize = m_colorsPopupButton->sizeHint();
    // Centred on the close button's height, with 12 pixels between the two. With a label 14 high,
    // a button 24 high and a popup 22 high, the popup starts at 14 + 1 = 15.
    m_colorsPopupButton->setGeometry(B.x(), labelBottom + (closeSize.height() - popUpSize.height()) / 2,
                                     std::max(0, B.width() - 12 - closeSize.width()), popUpSize.height());
    const int closeBottom = labelBottom + closeSize.height();
    m_separatorBox->setGeometry(B.x(), closeBottom + 5, B.width(), 1);
    // The 5 pixel gap plus the line's own height of 1.
    const int separatorBottom = closeBottom + 6;
    m_scrollView->setGeometry(B.x(), separatorBottom, B.width(), std::max(0, B.height() - separatorBottom));
    // Read after the scroll view has its geometry, which the viewport's width follows. Rows of
    // this width need no horizontal scrolling.
    const int visibleWidth = m_scrollView->viewport()->width();
    int y = 8;
    for (auto* row : m_resultViews) {
        const int height = row->requiredHeightForWidth(B.width());
        row->setGeometry(0, y, visibleWidth, height);
        y += height + 12;
    }
    // After the loop y is 12 below the last row, so taking off 6 leaves a margin of 6. Two named
    // rows span 8 to 55 and 67 to 114, y ends at 126, and the document is 120 high.
    m_scrollViewDocumentView->resize(visibleWidth, m_resultViews.empty() ? 8 : y - 6);
}
