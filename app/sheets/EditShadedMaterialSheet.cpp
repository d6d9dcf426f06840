/*
 * Edits a shaded material in place: its lights through a list, a sphere and a property editor, its
 * background through a colour well, with a preview of an object that uses it. The material's
 * change notice drives the display: shadedMaterialChanged rebuilds the list, prunes the selection
 * and refreshes the object preview. The selection lives in m_selectedLights, whose last entry is
 * the light being edited, and m_updatingList keeps the list widget from echoing changes made by
 * code. Edits take effect at once inside an undo group opened when the sheet appears, so OK merely
 * closes while Cancel closes and takes the group back.
 */
#include "app/sheets/EditShadedMaterialSheet.h"

#include "app/color/ColorPickerControlView.h"
#include "app/inspector/ObjectPreviewView.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/BackgroundView.h"
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "app/sheets/EditShadedMaterialPreviewView.h"
#include "app/sheets/SheetControls.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// The fixed sizes below fill this area: the sphere spans 20 to 320, the list 340 to 520 and the
// property editor 540 to 860, which leaves the margin of 20 at the right.
constexpr int kContentWidth = 880;
constexpr int kContentHeight = 520;
constexpr int kMargin = 20;
constexpr int kSphereSide = 300;

} // namespace

using SheetControls::coreText;

EditShadedMaterialSheet::EditShadedMaterialSheet(const std::shared_ptr<MNShadedMaterial>& material) : m_shadedMaterial(material)
{
    // Without a material there is no undo manager, and sheetWillAppear then opens no group.
    m_undoManager = material ? material->undoManager() : nullptr;
    // Notices can arrive before the content view exists, so the methods they reach test their
    // widgets for null.
    if (material)
        m_materialObserver = platform::NotificationCenter::defaultCenter().addObserver(
            MNShadedMaterialChangedNotificationName, material.get(), [this](const platform::Notification&) { shadedMaterialChanged(); });
}

EditShadedMaterialSheet::~EditShadedMaterialSheet()
{
    m_materialObserver.remove();
    // Covers a sheet that goes without a teardown, so its undo group does not stay open and
    // swallow later changes.
    closeUndoGroup();
    // The sphere holds a bare pointer to this sheet and an observer of its own, and both have to
    // end before the sheet does.
    if (m_materialPreviewView)
        m_materialPreviewView->setSheet(nullptr);
    if (m_propertyEditorView)
        m_propertyEditorView->teardown();
    if (m_backgroundWell)
        m_backgroundWell->teardown();
}

std::shared_ptr<EditShadedMaterialSheet> EditShadedMaterialSheet::initWithShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material)
{
    auto sheet = HVBaseSheet::create<EditShadedMaterialSheet>(material);
    // Brings list and preview in line with the material once the sheet is fully constructed,
    // without waiting for a first notice.
    sheet->shadedMaterialChanged();
    return sheet;
}

void EditShadedMaterialSheet::registerClass()
{
    StylesContentViewFilterSubViewOpeners::registerOpener(
        StylesContentViewFilterSubViewOpeners::kEditShadedMaterialSheet, [](const StylesContentViewFilterSubViewOpenRequest& request) {
            // A request whose subject is another kind of object opens nothing.
            auto material = std::dynamic_pointer_cast<MNShadedMaterial>(request.subject);
            if (!material)
                return;
            auto sheet = initWithShadedMaterial(material);
            sheet->setObjectToPreview(request.object);
            sheet->setIndexOfShaderBasedFilterInObjectToPreview(request.filterIndexInObject);
            // Has to be in place before nibDidLoad runs, because that is where the filter's
            // updates are switched off; a filter set later would stay switched on.
            sheet->setFilterToDisableChangesForShadedMaterial(request.filter);
            sheet->openAsSheetModalForWindow(request.windowForSheets);
        });
}

std::optional<std::string> EditShadedMaterialSheet::title() const
{
    return coreText("_EditShadedMaterialSheet_Title", "Edit Shaded Material").toStdString();
}

QWidget* EditShadedMaterialSheet::createContentView()
{
    auto* content = new QWidget;
    content->setObjectName("EditShadedMaterialSheetContent");
    content->resize(kContentWidth, kContentHeight);

    // The sphere over a checkerboard, so the clear corners and a clear background read as clear.
    auto* background = new BackgroundView(content);
    background->setObjectName("backgroundView");
    background->setGeometry(kMargin, kMargin, kSphereSide, kSphereSide);
    // Sits two levels below the background view, inside its container for subviews. nibDidLoad and
    // selectedLightsDidChange climb those two parents, so a change of nesting has to be made there
    // too.
    m_materialPreviewView = new EditShadedMaterialPreviewView(background->viewForSubViews());
    m_materialPreviewView->setGeometry(0, 0, kSphereSide, kSphereSide);

    const int listX = kMargin + kSphereSide + kMargin;
    const int listWidth = 180;
    m_lightsList = new QListWidget(content);
    m_lightsList->setObjectName("lightsList");
    // Several lights can be selected, for Remove and Duplicate; the property editor shows the last
    // of them.
    m_lightsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lightsList->setIconSize(QSize(24, 24));
    m_lightsList->setGeometry(listX, kMargin, listWidth, kSphereSide - 36);
    // Puts the buttons' lower edge level with the sphere's: 20 + 300 - 28 = 292, and 292 + 28 =
    // 320. The list ends at 284, which leaves a gap of 8.
    const int lightButtonsY = kMargin + kSphereSide - 28;
    m_addButton = new QPushButton(QStringLiteral("+"), content);
    m_addButton->setObjectName("addLight");
    m_addButton->setGeometry(listX, lightButtonsY, 32, 28);
    m_removeButton = new QPushButton(QStringLiteral("\u2212"), content);
    m_removeButton->setObjectName("removeLight");
    m_removeButton->setGeometry(listX + 36, lightButtonsY, 32, 28);
    m_duplicateButton = new QPushButton(coreText("_EditShadedMaterialSheet_Duplicate", "Duplicate"), content);
    m_duplicateButton->setObjectName("duplicateLight");
    m_duplicateButton->setGeometry(listX + 72, lightButtonsY, listWidth - 72, 28);

    const int editorX = listX + listWidth + kMargin;
    const int editorWidth = kContentWidth - editorX - kMargin;
    // Created empty; selectedLightsDidChange fills it for the light being edited.
    m_propertyEditorView = PropertyEditorView::create(content, nullptr, {}, std::nullopt, nullptr);
    m_propertyEditorView->setObjectName("lightPropertyEditorView");
    m_propertyEditorView->setGeometry(editorX, kMargin, editorWidth, kSphereSide);

    const int lowerY = kMargin + kSphereSide + kMargin;
    auto* backgroundLabel = new QLabel(coreText("_EditShadedMaterialSheet_Background", "Background:"), content);
    backgroundLabel->setGeometry(kMargin, lowerY, 100, 24);
    m_backgroundWell = new ColorPickerControlView(content);
    m_backgroundWell->setObjectName("backgroundColorWell");
    m_backgroundWell->setGeometry(kMargin + 104, lowerY, 60, 24);

    m_objectPreviewView = new ObjectPreviewView(content);
    m_objectPreviewView->setObjectName("objectPreviewView");
    const int buttonsY = kContentHeight - kMargin - 28;
    // Ends 12 above the OK and Cancel row: buttonsY is 520 - 20 - 28 = 472 and lowerY is 340, so
    // the preview is 120 high and 520 wide.
    m_objectPreviewView->setGeometry(listX, lowerY, kContentWidth - listX - kMargin, buttonsY - lowerY - 12);

    const auto okCancel = SheetControls::placeOkCancelButtons(content, coreText("_Common_OK", "OK"), "save",
                                                              coreText("_Common_Cancel", "Cancel"), kContentWidth - kMargin, buttonsY);
    m_okButton = okCancel.ok;
    m_cancelButton = okCancel.cancel;

    SheetControls::letReturnConfirmWith(content, m_okButton);

    // With content as the context object, Qt drops these connections when the content widget is
    // destroyed, so the captured this is not called from a widget that is gone.
    QObject::connect(m_lightsList, &QListWidget::itemSelectionChanged, content, [this] { lightsListSelectionDidChange(); });
    QObject::connect(m_addButton, &QPushButton::clicked, content, [this] { addLight(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, content, [this] { removeLight(); });
    QObject::connect(m_duplicateButton, &QPushButton::clicked, content, [this] { duplicateLight(); });
    QObject::connect(m_okButton, &QPushButton::clicked, content, [this] { save(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { cancel(); });
    return content;
}

void EditShadedMaterialSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // A checked cast, so a background of another type is left alone.
    if (auto* background = dynamic_cast<BackgroundView*>(m_materialPreviewView->parentWidget()->parentWidget()))
        background->setBackgroundMode(2);
    const auto material = shadedMaterial();
    if (material)
        m_backgroundWell->initWithColorHandle(material->backgroundColorHandle());
    // The filter is told to ignore the material while the sheet edits it; teardown sets the key
    // back to false. A filter that does not know the key is not touched.
    if (m_filterToDisable && m_filterToDisable->respondsToKey("disableUpdatesFromShadedMaterial"))
        m_filterToDisable->setValueForKey(platform::Value(true), "disableUpdatesFromShadedMaterial");
    // Linked before the first refresh, so the sphere has a material to draw.
    m_materialPreviewView->setSheet(this);
    shadedMaterialChanged();
    // Called explicitly because the refresh above reports a selection only when it changed. With
    // an empty selection this clears the property editor and disables Remove and Duplicate.
    selectedLightsDidChange();
}

void EditShadedMaterialSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // Opened when shown rather than when made: a sheet that is never shown leaves no group open.
    if (m_undoGroup.isOpen() || !m_undoManager)
        return;
    m_undoGroup.open(m_undoManager);
}

void EditShadedMaterialSheet::setObjectToPreview(const std::shared_ptr<MNBaseObject>& object)
{
    // Works on a copy, so straightening it and giving its filter another material leave the object
    // in the document as it was.
    m_objectToPreview = object ? platform::copyAs<MNBaseObject>(object) : nullptr;
    if (auto turned = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(m_objectToPreview))
        turned->setRotation(0);
    updateObjectPreview();
}

void EditShadedMaterialSheet::setIndexOfShaderBasedFilterInObjectToPreview(std::int64_t index)
{
    // Any index outside the style's filters, negative ones included, means that no filter is
    // changed and the object is previewed with the material it has.
    m_indexOfShaderBasedFilterInObjectToPreview = index;
    updateObjectPreview();
}

void EditShadedMaterialSheet::setFilterToDisableChangesForShadedMaterial(const std::shared_ptr<MNBaseFilter>& filter)
{
    m_filterToDisable = filter;
}

void EditShadedMaterialSheet::shadedMaterialChanged()
{
    // The list is brought up to date during a drag as well, so names and colours stay current;
    // what waits for the end of the drag is the object preview.
    rebuildLightsList();
    // A handle being dragged turns its light on every step; the object is shown again once, when
    // the drag ends and the sphere posts the change once more.
    if (m_materialPreviewView && m_materialPreviewView->clickedLight())
        return;
    updateObjectPreview();
}

void EditShadedMaterialSheet::updateObjectPreview()
{
    const auto material = shadedMaterial();
    // The setters that prepare the preview may come in any order, because each calls this method
    // again and it does nothing while a part is still missing.
    if (!m_objectToPreview || !material || !sheet() || !m_objectPreviewView)
        return;
    const auto& style = m_objectToPreview->filterCollection();
    if (style && m_indexOfShaderBasedFilterInObjectToPreview >= 0 &&
        m_indexOfShaderBasedFilterInObjectToPreview < std::int64_t(style->filters().size())) {
        // The filter gets a copy of the material, so the previewed object holds a snapshot and
        // later edits reach it through the next call of this method.
        const auto& filter = style->filters()[std::size_t(m_indexOfShaderBasedFilterInObjectToPreview)];
        // A filter that takes no material shows the object as it is.
        if (filter && filter->respondsToKey("shadedMaterial"))
            filter->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(material->copy())), "shadedMaterial");
    }
    auto shown = platform::copyAs<MNBaseObject>(m_objectToPreview);
    if (shown)
        shown->setObjectsContainer(nullptr);
    // The view receives a new copy on every refresh, so the kept object stays with this sheet as
    // the base for the next one.
    m_objectPreviewView->setObjectToPreview(shown);
    m_objectToPreview->setObjectsContainer(nullptr);
}

std::shared_ptr<MNShadedMaterialLight> EditShadedMaterialSheet::selectedLight() const
{
    // The end of the list, not its top row, names the light being edited; both ways of selecting
    // keep to that order.
    return m_selectedLights.empty() ? nullptr : m_selectedLights.back();
}

void EditShadedMaterialSheet::setSelectedLight(const std::shared_ptr<MNShadedMaterialLight>& light)
{
    setSelectedLights(light ? LightList{light} : LightList{});
}

void EditShadedMaterialSheet::setSelectedLights(const LightList& lights)
{
    const auto material = shadedMaterial();
    LightList kept;
    // Keeps the caller's order but drops lights the material does not have and repeats. With
    // lights A and B in the material, the request B, X, A, B becomes B, A, and A is the one being
    // edited.
    if (material)
        for (const auto& light : lights)
            if (std::find(material->lights().begin(), material->lights().end(), light) != material->lights().end() &&
                std::find(kept.begin(), kept.end(), light) == kept.end())
                kept.push_back(light);
    // An unchanged selection stops here, so the property editor is not rebuilt under someone who
    // is typing in it.
    if (kept == m_selectedLights)
        return;
    m_selectedLights = std::move(kept);
    if (m_lightsList) {
        // Selecting rows makes the widget emit its signal; without the flag
        // lightsListSelectionDidChange would read a half-finished selection back into
        // m_selectedLights.
        m_updatingList = true;
        m_lightsList->clearSelection();
        for (std::size_t row = 0; row < m_listedLights.size(); ++row)
            if (std::find(m_selectedLights.begin(), m_selectedLights.end(), m_listedLights[row]) != m_selectedLights.end())
                m_lightsList->item(int(row))->setSelected(true);
        // Moves the current row to the edited light, because a later change in the list treats the
        // current row as the last selected one. NoUpdate leaves the selected rows as just set.
        if (const auto last = selectedLight()) {
            const auto at = std::find(m_listedLights.begin(), m_listedLights.end(), last);
            if (at != m_listedLights.end())
                m_lightsList->setCurrentRow(int(at - m_listedLights.begin()), QItemSelectionModel::NoUpdate);
        }
        m_updatingList = false;
    }
    selectedLightsDidChange();
}

void EditShadedMaterialSheet::rebuildLightsList()
{
    const auto material = shadedMaterial();
    if (!m_lightsList || !material)
        return;
    const LightList& lights = material->lights();
    // Held up while rows are cleared, refilled and reselected, so those steps do not overwrite
    // m_selectedLights, which the loop below still reads.
    m_updatingList = true;
    // Compares the pointers in order, so a light added, removed or moved rebuilds the rows, while
    // a mere change of colour or direction keeps them. Row i stands for m_listedLights[i], a rule
    // the other methods rely on.
    if (lights != m_listedLights) {
        m_listedLights = lights;
        // The remembered colours belonged to the old rows. New items have no icon yet, so the loop
        // below draws one for each light whatever its colour.
        m_listedIconColours.clear();
        m_lightsList->clear();
        for (const auto& light : m_listedLights)
            m_lightsList->addItem(new QListWidgetItem(QString::fromStdString(light ? light->displayName() : std::string())));
    }
    // Names and icons follow the lights' places and colours; an icon is drawn again only when
    // its colour changed, not on every step of a drag.
    m_listedIconColours.resize(m_listedLights.size());
    for (std::size_t row = 0; row < m_listedLights.size(); ++row) {
        QListWidgetItem* item = m_lightsList->item(int(row));
        const auto& light = m_listedLights[row];
        if (!item || !light)
            continue;
        const QString name = QString::fromStdString(light->displayName());
        // Rewrites the text only when it differs, so the steps of a drag do not keep changing
        // unchanged rows.
        if (item->text() != name)
            item->setText(name);
        const auto colour = light->cachedComponents();
        if (item->icon().isNull() || m_listedIconColours[row] != colour) {
            m_listedIconColours[row] = colour;
            item->setIcon(QIcon(QPixmap::fromImage(MNQtColor::qImage(light->icon()))));
        }
        // Clearing the list lost the widget's selection, so it is restored from m_selectedLights.
        item->setSelected(std::find(m_selectedLights.begin(), m_selectedLights.end(), light) != m_selectedLights.end());
    }
    m_updatingList = false;
    // Lights that left the material leave the selection.
    LightList kept;
    for (const auto& light : m_selectedLights)
        if (std::find(m_listedLights.begin(), m_listedLights.end(), light) != m_listedLights.end())
            kept.push_back(light);
    // Reports only when a light really dropped out. Without this, removing the edited light would
    // leave it in the property editor. The flag is down again by now and the rows match, so the
    // code that follows sees a finished list.
    if (kept != m_selectedLights) {
        m_selectedLights = std::move(kept);
        selectedLightsDidChange();
    }
    // Needed even if the selection stayed the same, since selectedLightsDidChange did not run
    // then.
    updateButtons();
}

void EditShadedMaterialSheet::lightsListSelectionDidChange()
{
    // Lets through changes made by the user alone; those made by setSelectedLights and
    // rebuildLightsList run with the flag up.
    if (m_updatingList || !m_lightsList)
        return;
    LightList chosen;
    for (std::size_t row = 0; row < m_listedLights.size(); ++row)
        if (m_lightsList->item(int(row))->isSelected())
            chosen.push_back(m_listedLights[row]);
    // The row a person clicked last counts as the last selected light.
    const int current = m_lightsList->currentRow();
    if (current >= 0 && current < int(m_listedLights.size())) {
        // Moves the current row's light to the end and keeps the order of the rest: with rows A,
        // B, C selected and A current, A, B, C becomes B, C, A. If the current row was just
        // deselected it is not found, and the lowest selected row counts as the last.
        const auto at = std::find(chosen.begin(), chosen.end(), m_listedLights[std::size_t(current)]);
        if (at != chosen.end())
            std::rotate(at, at + 1, chosen.end());
    }
    if (chosen == m_selectedLights)
        return;
    // The widget already shows this selection, so unlike setSelectedLights nothing is written back
    // to the list.
    m_selectedLights = std::move(chosen);
    selectedLightsDidChange();
}

void EditShadedMaterialSheet::selectedLightsDidChange()
{
    if (m_propertyEditorView) {
        const auto light = selectedLight();
        // The light is both the source of the fields and the target of the edits. With no light
        // selected the editor is emptied, so it cannot change one that was removed.
        if (light)
            m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(light->propertyEditDictionaries(), light,
                                                                                             false);
        else
            m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated({}, nullptr, false);
    }
    if (m_materialPreviewView) {
        // The handles' highlight depends on the selection. The background is repainted too, since
        // it lies beneath the sphere's view.
        m_materialPreviewView->update();
        if (QWidget* background = m_materialPreviewView->parentWidget())
            if (background->parentWidget())
                background->parentWidget()->update();
    }
    updateButtons();
}

void EditShadedMaterialSheet::updateButtons()
{
    // Both actions work on the selection and would do nothing without one; Add needs none and
    // stays enabled.
    if (m_removeButton)
        m_removeButton->setEnabled(!m_selectedLights.empty());
    if (m_duplicateButton)
        m_duplicateButton->setEnabled(!m_selectedLights.empty());
}

void EditShadedMaterialSheet::addLight()
{
    const auto material = shadedMaterial();
    if (!material)
        return;
    auto light = MNShadedMaterialLight::create(material);
    // Added before it is selected, because setSelectedLights drops a light the material does not
    // have.
    material->addLight(light);
    setSelectedLight(light);
}

void EditShadedMaterialSheet::removeLight()
{
    const auto material = shadedMaterial();
    if (!material)
        return;
    // A copy, because a change notice from the material can reach rebuildLightsList, which
    // replaces m_selectedLights while this loop would still be walking it.
    const LightList doomed = m_selectedLights;
    for (const auto& light : doomed)
        material->removeLight(light);
}

void EditShadedMaterialSheet::duplicateLight()
{
    const auto material = shadedMaterial();
    if (!material || m_selectedLights.empty())
        return;
    std::shared_ptr<MNShadedMaterialLight> lastCopy;
    // Copied for the same reason as in removeLight, and so that the new lights are not duplicated
    // in turn.
    const LightList originals = m_selectedLights;
    for (const auto& light : originals) {
        // A copy owes nothing to the light it came from (its colour handle is its own), so
        // editing one later leaves the other alone.
        auto copy = platform::copyAs<MNShadedMaterialLight>(light);
        if (!copy)
            continue;
        // The copy is tied to this material before it is added.
        copy->setShadedMaterial(material);
        material->addLight(copy);
        lastCopy = copy;
    }
    // Just the final copy is selected: duplicating A and B adds two lights and leaves the copy of
    // B being edited. If no copy could be made, the selection stays.
    if (lastCopy)
        setSelectedLight(lastCopy);
}

void EditShadedMaterialSheet::save()
{
    // The edits are already in the material, so keeping them takes nothing more than closing.
    closeSheet(false);
}

void EditShadedMaterialSheet::cancel()
{
    closeSheet(true);
}

void EditShadedMaterialSheet::closeSheet(bool undoRecordedChanges)
{
    // A second OK or Cancel on a closed sheet stops here, so the changes cannot be taken back
    // twice.
    if (!isOpen())
        return;
    // Read before close(), because teardown ends the group and its state could not be asked for
    // afterwards.
    const bool groupWasOpen = m_undoGroup.isOpen();
    // Open colour pickers first (the background's, a light's): each closes an undo group of its
    // own that must end inside ours.
    if (QWidget* content = contentView())
        for (QWidget* child : content->findChildren<QWidget*>())
            if (auto* well = dynamic_cast<ColorPickerControlView*>(child))
                well->closeColorPicker();
    close();
    // Runs after close(), when the group has ended and can be taken back as a whole. The test for
    // recorded changes means that Cancel without an edit takes nothing back and leaves earlier
    // undo steps alone.
    if (undoRecordedChanges && groupWasOpen && m_undoGroup.recordedSinceOpening(m_undoManager))
        SheetUndoGroup::takeBack(m_undoManager);
}

void EditShadedMaterialSheet::closeUndoGroup()
{
    // The sheet's title names the undo step, with a fixed label if there is none. Both teardown
    // and the destructor come through here.
    m_undoGroup.close(m_undoManager, title().value_or(kUndoGroupLabel));
}

void EditShadedMaterialSheet::teardown()
{
    // A handle still being dragged changes nothing more, and its release posts nothing.
    if (m_materialPreviewView)
        m_materialPreviewView->setSheet(nullptr);
    // Counterpart of the switch in nibDidLoad: without it the filter would go on ignoring its
    // material after the sheet has closed.
    if (m_filterToDisable && m_filterToDisable->respondsToKey("disableUpdatesFromShadedMaterial"))
        m_filterToDisable->setValueForKey(platform::Value(false), "disableUpdatesFromShadedMaterial");
    closeUndoGroup();
    // The base class comes last, since the steps above still use the sheet's own view and undo
    // manager.
    BaseSheet::teardown();
}
