/*
 * Edits one working copy of a dash and pushes it into a list of objects after each change. The
 * constructor takes the copy from the first object, createContentView builds the widgets and
 * nibDidLoad fills them, so the widgets must exist by then. The pop-up and the value fields both
 * change the working copy and then meet in updateForChangedLineDashDescriptor, which redraws the
 * preview, matches the fields to the count and writes to the objects. A null working copy stands
 * for no dash throughout.
 */
#include "app/sheets/EditLineDashSheet.h"

#include "app/panels/SheetFactoryRegistry.h"
#include "app/sheets/EditLineDashSheetDashValueView.h"
#include "app/sheets/EditLineDashSheetPreviewView.h"
#include "app/sheets/EditLineDashSheetValueRules.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/Bundle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kContentWidth = 640;
constexpr int kContentHeight = 250;
constexpr int kSideMargin = 24;
// 592 wide, and from 56 to 106 below the top; layOutDashValueViews places the value row from this
// frame.
constexpr QRect kPreviewFrame(kSideMargin, 56, kContentWidth - 2 * kSideMargin, 50);
// Bottom-up, each value view sits this far below the preview's origin.
constexpr int kValueViewsBelowPreview = 80;

QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

const char* const kDashKey = "lineDashDescriptor";

// Asks respondsToKey first because the list may hold objects that have no dash; those, like a null
// object, give null.
std::shared_ptr<MNLineDashDescriptor> dashOf(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || !object->respondsToKey(kDashKey))
        return nullptr;
    return object->valueForKey(kDashKey).objectAs<MNLineDashDescriptor>();
}

double roundedHalfAway(double value)
{
    return std::round(value);
}

} // namespace

EditLineDashSheet::EditLineDashSheet(MNBaseObjectList objects) : m_objectsToEditLineDash(std::move(objects))
{
    // An empty list leaves the working copy null, so the sheet opens on no dash and the write loop
    // has nothing to visit.
    if (!m_objectsToEditLineDash.empty()) {
        m_referenceObjectToEditLineDash = m_objectsToEditLineDash.front();
        m_currentLineDashDescriptor = EditLineDashSheetValueRules::editableCopyOfDescriptor(dashOf(m_objectsToEditLineDash.front()));
    }
}

EditLineDashSheet::~EditLineDashSheet() = default;

std::shared_ptr<EditLineDashSheet> EditLineDashSheet::initWithObjectsToEditLineDash(MNBaseObjectList objects)
{
    return HVBaseSheet::create<EditLineDashSheet>(std::move(objects));
}

void EditLineDashSheet::registerSheetClass()
{
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kEditLineDashSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 return initWithObjectsToEditLineDash(request.objects);
                                             });
}

std::optional<std::string> EditLineDashSheet::title() const
{
    return appText("_EditLineDashSheet_Title").toStdString();
}

QWidget* EditLineDashSheet::createContentView()
{
    m_content = new QWidget;
    m_content->setObjectName("EditLineDashSheetContent");
    m_content->resize(kContentWidth, kContentHeight);

    auto* countLabel = new QLabel(appText("_EditLineDashSheet_Count"), m_content);
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countLabel->setGeometry(kSideMargin, 16, 160, 26);
    m_lineDashCountPopUpButton = new QComboBox(m_content);
    m_lineDashCountPopUpButton->setObjectName("lineDashCountPopUpButton");
    m_lineDashCountPopUpButton->setGeometry(kSideMargin + 168, 16, 140, 26);
    // The count travels as item data, so no handler has to parse the shown text, which for 0 is a
    // localized phrase. nibDidLoad looks it up in the same type, qlonglong.
    for (const std::int64_t count : EditLineDashSheetValueRules::kOfferedCounts)
        m_lineDashCountPopUpButton->addItem(count == 0 ? appText("_EditLineDashSheet_NoDash") : QString::number(count),
                                            QVariant::fromValue(qlonglong(count)));

    m_previewView = new EditLineDashSheetPreviewView(m_content);
    m_previewView->setGeometry(kPreviewFrame);

    m_okButton = new QPushButton(QString::fromStdString([] {
                                     auto core = platform::Bundle::named("core");
                                     const std::string text = core ? core->localizedStringForKey("_Common_OK", "") : std::string();
                                     return text.empty() ? std::string("OK") : text;
                                 }()),
                                 m_content);
    m_okButton->setObjectName("save");
    m_okButton->setDefault(true);
    m_okButton->setGeometry(kContentWidth - kSideMargin - 100, kContentHeight - 20 - 28, 100, 28);

    // activated comes only from the user's choice, so setting the index in nibDidLoad writes
    // nothing into the objects. With m_content as context, the connections end when the content is
    // destroyed.
    QObject::connect(m_lineDashCountPopUpButton, &QComboBox::activated, m_content, [this] { lineDashCountPopUpButtonChanged(); });
    QObject::connect(m_okButton, &QPushButton::clicked, m_content, [this] { save(); });
    return m_content;
}

void EditLineDashSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    const std::int64_t count = m_currentLineDashDescriptor ? m_currentLineDashDescriptor->dashLengthsCount() : 0;
    const int item = m_lineDashCountPopUpButton->findData(QVariant::fromValue(qlonglong(count)));
    // findData gives -1 for a count that is not offered; row 0 is shown then.
    m_lineDashCountPopUpButton->setCurrentIndex(item >= 0 ? item : 0);
    updatePreviewView();
    updateDashValueViews();
}

void EditLineDashSheet::lineDashCountPopUpButtonChanged()
{
    const std::int64_t count = m_lineDashCountPopUpButton->currentData().toLongLong();
    if (count > 0) {
        // Coming from no dash there is nothing to resize, so a descriptor is made first; an
        // existing one is resized in place.
        if (!m_currentLineDashDescriptor)
            m_currentLineDashDescriptor = MNLineDashDescriptor::create();
        m_currentLineDashDescriptor->setDashLengthsCount(count);
    } else {
        m_currentLineDashDescriptor.reset();
    }
    updateForChangedLineDashDescriptor();
}

void EditLineDashSheet::dashValueViewDidChangeValueTo(EditLineDashSheetDashValueView& view, double value)
{
    // The write below goes straight into the array, so the index is checked first: with two
    // values, 0 and 1 pass and 2 is dropped.
    if (!m_currentLineDashDescriptor || view.index() < 0 || view.index() >= m_currentLineDashDescriptor->dashLengthsCount())
        return;
    m_currentLineDashDescriptor->dashLengths()[view.index()] = value;
    updateForChangedLineDashDescriptor();
}

void EditLineDashSheet::updatePreviewView()
{
    if (m_previewView)
        m_previewView->setLineDashDescriptor(m_currentLineDashDescriptor);
}

void EditLineDashSheet::updateDashValueViews()
{
    if (!m_content)
        return;
    const std::size_t count =
        m_currentLineDashDescriptor ? static_cast<std::size_t>(std::max<std::int64_t>(0, m_currentLineDashDescriptor->dashLengthsCount())) : 0;
    // Views leave and join only at the end of the row, so a view's position in the vector equals
    // its index. Going from 4 to 2 deletes index 3, then 2. Typing in a field leaves the count
    // alone, so no view is deleted during its own report.
    while (m_dashValueViews.size() > count) {
        delete m_dashValueViews.back();
        m_dashValueViews.pop_back();
    }
    while (m_dashValueViews.size() < count) {
        const auto index = static_cast<std::int64_t>(m_dashValueViews.size());
        // Odd indexes are gaps: 0 and 2 are lines, 1 and 3 are gaps.
        auto* view = new EditLineDashSheetDashValueView(index, index % 2 == 1,
                                                        [this](EditLineDashSheetDashValueView& changed, double value) {
                                                            dashValueViewDidChangeValueTo(changed, value);
                                                        },
                                                        m_content);
        view->setValue(m_currentLineDashDescriptor->dashLengths()[index]);
        // A child added to a parent that is already on screen stays hidden until shown.
        view->show();
        m_dashValueViews.push_back(view);
    }
    layOutDashValueViews();
}

void EditLineDashSheet::layOutDashValueViews()
{
    const std::size_t n = m_dashValueViews.size();
    if (n == 0)
        return;
    const double width = m_content->width();
    const double height = m_content->height();
    const double span = width - 2.0 * kSideMargin;
    // Bottom-up, as the row is specified: the preview's origin is its lower edge.
    const double previewOriginY = height - (kPreviewFrame.y() + kPreviewFrame.height());
    // With the content at 640 by 250 the preview's origin is 250 - 106 = 144, so y is 64, and a
    // view 55 high gets its top at 250 - 64 - 55 = 131 in Qt's downward coordinates.
    const double y = roundedHalfAway(std::trunc(previewOriginY - kValueViewsBelowPreview));
    for (std::size_t i = 0; i < n; ++i) {
        EditLineDashSheetDashValueView* view = m_dashValueViews[i];
        // Centres each view in its equal share of the span. For two views 70 wide over 592: 24 + 0
        // + 148 - 35 = 137 and 24 + 296 + 148 - 35 = 433. Eight views get 74 each, which leaves 4
        // between neighbours.
        const double x = roundedHalfAway(kSideMargin + span * double(i) / double(n) + span / (2.0 * double(n)) -
                                         view->width() / 2.0);
        view->move(int(x), int(height - y - view->height()));
    }
    // Tab runs from the count through the fields from the left, then to OK.
    QWidget* previous = m_lineDashCountPopUpButton;
    for (EditLineDashSheetDashValueView* view : m_dashValueViews) {
        QWidget::setTabOrder(previous, view->textField());
        previous = view->textField();
    }
    QWidget::setTabOrder(previous, m_okButton);
}

void EditLineDashSheet::updateForChangedLineDashDescriptor()
{
    updatePreviewView();
    updateDashValueViews();
    for (const auto& object : m_objectsToEditLineDash) {
        if (!object || !object->respondsToKey(kDashKey))
            continue;
        // Left at its default for no dash. Otherwise each object gets a separate copy, since the
        // working copy goes on being changed in place and a shared one would alter the objects
        // without passing through setValueForKey.
        platform::Value value;
        if (m_currentLineDashDescriptor)
            value = platform::Value(std::static_pointer_cast<platform::Object>(platform::copyAs<MNLineDashDescriptor>(m_currentLineDashDescriptor)));
        object->setValueForKey(value, kDashKey);
    }
}

void EditLineDashSheet::save()
{
    close();
}
