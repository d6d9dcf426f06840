/*
 * Edits the background settings of one export job through a mode pop-up, a colour picker and a
 * check box. Values flow from the job to the controls in updateControls(), and from a control back
 * to the job in that control's handler. A mode's number is at once the job's value, the entry's
 * data and its row in the pop-up, so the entries must keep their order. After teardown the job is
 * gone and the handlers do nothing.
 */
#include "app/sheets/ExportSheetJobConfigurationViewBackgroundView.h"

#include "app/color/ColorPickerControlView.h"
#include "app/sheets/ExportSheet.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStandardItemModel>

ExportSheetJobConfigurationViewBackgroundView::ExportSheetJobConfigurationViewBackgroundView(
    const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document,
    bool supportsTransparentBackground, QWidget* parent)
    : QWidget(parent), m_job(job), m_document(document), m_supportsTransparentBackground(supportsTransparentBackground)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 110);
    grid->addWidget(new QLabel(QString::fromStdString(ExportSheet::localized("_ExportSheet_Background")), this), 0, 0);
    m_backgroundColorModePopupButton = new QComboBox(this);
    m_backgroundColorModePopupButton->setObjectName("backgroundColorModePopupButton");
    // The count is read before the entry is added, so the entries carry 0, 1 and 2 as data:
    // transparent, canvas colour and custom colour.
    for (const char* key : {"_ExportSheet_Background_Transparent", "_ExportSheet_Background_CanvasColor",
                            "_ExportSheet_Background_CustomColor"})
        m_backgroundColorModePopupButton->addItem(QString::fromStdString(ExportSheet::localized(key)),
                                                  m_backgroundColorModePopupButton->count());
    // The entry is disabled rather than left out, so rows and mode numbers still match for formats
    // without transparency.
    if (auto* model = dynamic_cast<QStandardItemModel*>(m_backgroundColorModePopupButton->model()))
        model->item(0)->setEnabled(m_supportsTransparentBackground);
    // This signal comes from a user's choice, not from setCurrentIndex(), so updateControls()
    // cannot set off the handler.
    QObject::connect(m_backgroundColorModePopupButton, &QComboBox::activated, this,
                     [this] { backgroundColorModePopupButtonDidChange(); });
    grid->addWidget(m_backgroundColorModePopupButton, 0, 1);
    m_customBackgroundColorPickerControlView = new ColorPickerControlView(this);
    m_customBackgroundColorPickerControlView->setObjectName("customBackgroundColorPickerControlView");
    m_customBackgroundColorPickerControlView->setFixedSize(44, 24);
    // White is the starting colour, kept until the job supplies a custom one.
    m_colorHandle = MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::white());
    m_customBackgroundColorPickerControlView->initWithColorHandle(m_colorHandle);
    m_customBackgroundColorPickerControlView->setAction(
        [this](ColorPickerControlView&) { customBackgroundColorPickerControlViewDidChange(); });
    grid->addWidget(m_customBackgroundColorPickerControlView, 0, 2);
    m_showBackgroundObjectsButton =
        new QCheckBox(QString::fromStdString(ExportSheet::localized("_ExportSheet_ShowBackgroundObjects")), this);
    m_showBackgroundObjectsButton->setObjectName("showBackgroundObjectsButton");
    QObject::connect(m_showBackgroundObjectsButton, &QCheckBox::clicked, this, [this] { showBackgroundObjectDidChange(); });
    grid->addWidget(m_showBackgroundObjectsButton, 1, 1, 1, 2);
    // Comes last because it touches all three controls.
    updateControls();
}

ExportSheetJobConfigurationViewBackgroundView::~ExportSheetJobConfigurationViewBackgroundView()
{
    teardown();
}

// May run twice, once from the owner and again from the destructor: the pointers are simply reset
// again, and the picker still exists because child widgets are destroyed later.
void ExportSheetJobConfigurationViewBackgroundView::teardown()
{
    if (m_customBackgroundColorPickerControlView)
        m_customBackgroundColorPickerControlView->teardown();
    m_job.reset();
    m_document.reset();
}

// Uses the mode as a row. With three entries, -1 and 3 give false, and 0 gives true only when
// transparency is supported.
bool ExportSheetJobConfigurationViewBackgroundView::isModeItemEnabled(int mode) const
{
    auto* model = dynamic_cast<QStandardItemModel*>(m_backgroundColorModePopupButton->model());
    return model && mode >= 0 && mode < model->rowCount() && model->item(mode)->isEnabled();
}

void ExportSheetJobConfigurationViewBackgroundView::updateControls()
{
    if (!m_job)
        return;
    // While this is set the picker's handler stores nothing, so loading the job's colour into the
    // handle cannot come back as an edit by the user.
    m_updating = true;
    m_showBackgroundObjectsButton->setChecked(m_job->showBackgroundObjects());
    // A mode without an entry gives -1, which leaves the pop-up with no selection.
    const int index = m_backgroundColorModePopupButton->findData(m_job->backgroundColorMode());
    m_backgroundColorModePopupButton->setCurrentIndex(index);
    if (m_colorHandle && m_colorHandle->color() && m_job->platformCustomBackgroundColor())
        m_colorHandle->color()->setFromPlatformColor(m_job->platformCustomBackgroundColor());
    // The picker is usable only in mode 2, the custom colour; in the other modes it still shows
    // the stored colour.
    m_customBackgroundColorPickerControlView->setEnabled(m_job->backgroundColorMode() == 2);
    m_customBackgroundColorPickerControlView->update();
    m_updating = false;
}

void ExportSheetJobConfigurationViewBackgroundView::showBackgroundObjectDidChange()
{
    if (m_job)
        m_job->setShowBackgroundObjects(m_showBackgroundObjectsButton->isChecked());
}

void ExportSheetJobConfigurationViewBackgroundView::backgroundColorModePopupButtonDidChange()
{
    if (!m_job)
        return;
    const int mode = m_backgroundColorModePopupButton->currentData().toInt();
    // A disabled entry cannot be chosen, whatever reached the pop-up.
    if (!isModeItemEnabled(mode)) {
        // Puts the pop-up back to the mode the job still has.
        updateControls();
        return;
    }
    m_job->setBackgroundColorMode(mode);
    // Needed after a valid choice too, because the picker is enabled or disabled with the mode.
    updateControls();
}

void ExportSheetJobConfigurationViewBackgroundView::customBackgroundColorPickerControlViewDidChange()
{
    if (m_job && !m_updating && m_colorHandle)
        m_job->setPlatformCustomBackgroundColor(m_colorHandle->platformColor());
}
