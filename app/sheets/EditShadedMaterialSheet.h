#pragma once

// The sheet that edits a shaded material: its lights as handles on a lit sphere and as a list
// (add, remove, duplicate), the selected light's values, the background colour, and a preview
// of the object wearing the material. Edits go straight into the material.
//
// Everything done while the sheet is open is one undo step in the material's undo manager: the
// group opens when the sheet appears and closes once, whichever way the sheet closes (OK,
// Cancel, Escape, or while a handle is still being dragged). Cancel then undoes that step, and
// only when the sheet recorded something, so the person's previous, unrelated edit stays.
//
// While the sheet is open the filter wearing the material stops re-rendering its objects on
// every change; closing turns that back on, which renders them once with the final material.

#include "core/canvas/qt/BaseSheet.h"
#include "app/color/ColorPickerControlView.h"
#include "app/inspector/ObjectPreviewView.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/sheets/EditShadedMaterialPreviewView.h"
#include "app/sheets/SheetUndoGroup.h"

#include "platform/foundation/ObserverToken.h"

#include <array>
#include <cstdint>
#include <optional>
#include <QListWidget>
#include <QPointer>

#include <memory>
#include <vector>

class ColorPickerControlView;
class EditShadedMaterialPreviewView;
class MNBaseFilter;
class MNBaseObject;
class MNShadedMaterial;
class MNShadedMaterialLight;
class ObjectPreviewView;
class PropertyEditorView;
class QListWidget;
class QPushButton;
namespace platform {
class UndoManager;
}

class EditShadedMaterialSheet : public BaseSheet {
public:
    using LightList = std::vector<std::shared_ptr<MNShadedMaterialLight>>;
    static constexpr const char* kUndoGroupLabel = "Edit Shaded Materials Sheet";

    explicit EditShadedMaterialSheet(const std::shared_ptr<MNShadedMaterial>& material);
    ~EditShadedMaterialSheet() override;
    // A new sheet with its content made.
    static std::shared_ptr<EditShadedMaterialSheet> initWithShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material);
    // Lets the styles panel's "edit shaded material" button open this sheet.
    static void registerClass();

    std::optional<std::string> title() const override;
    void cancelOperation() override { cancel(); }

    // --- What the sheet edits and shows
    std::shared_ptr<MNShadedMaterial> shadedMaterial() const { return m_shadedMaterial.lock(); }
    // Keeps a copy of the object, turned upright.
    void setObjectToPreview(const std::shared_ptr<MNBaseObject>& object);
    const std::shared_ptr<MNBaseObject>& objectToPreview() const { return m_objectToPreview; }
    void setIndexOfShaderBasedFilterInObjectToPreview(std::int64_t index);
    std::int64_t indexOfShaderBasedFilterInObjectToPreview() const { return m_indexOfShaderBasedFilterInObjectToPreview; }
    void setFilterToDisableChangesForShadedMaterial(const std::shared_ptr<MNBaseFilter>& filter);
    const std::shared_ptr<MNBaseFilter>& filterToDisableChangesForShadedMaterial() const { return m_filterToDisable; }

    // Handles the material's change notice: the list follows the lights, the object preview
    // gets the material as it is now.
    void shadedMaterialChanged();

    // --- Selection of lights, in list order
    const LightList& selectedLights() const { return m_selectedLights; }
    // The last selected light; null without selection.
    std::shared_ptr<MNShadedMaterialLight> selectedLight() const;
    void setSelectedLight(const std::shared_ptr<MNShadedMaterialLight>& light);
    void setSelectedLights(const LightList& lights);

    // --- Actions
    void addLight();
    void removeLight();
    void duplicateLight();
    // OK: closes, keeping the changes.
    void save();
    // Cancel: closes, then undoes what the sheet recorded.
    void cancel();

    // --- Parts, for the window's tests
    EditShadedMaterialPreviewView* materialPreviewView() const { return m_materialPreviewView; }
    ObjectPreviewView* objectPreviewView() const { return m_objectPreviewView; }
    ColorPickerControlView* backgroundColorPickerControlView() const { return m_backgroundWell; }
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }
    QListWidget* lightsListView() const { return m_lightsList; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* duplicateButton() const { return m_duplicateButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "EditShadedMaterialSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void teardown() override;

private:
    void closeSheet(bool undoRecordedChanges);
    void closeUndoGroup();
    void rebuildLightsList();
    void lightsListSelectionDidChange();
    void selectedLightsDidChange();
    void updateObjectPreview();
    void updateButtons();

    std::weak_ptr<MNShadedMaterial> m_shadedMaterial;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    std::shared_ptr<MNBaseObject> m_objectToPreview;
    std::int64_t m_indexOfShaderBasedFilterInObjectToPreview = -1;
    std::shared_ptr<MNBaseFilter> m_filterToDisable;
    LightList m_selectedLights;
    // The lights the list shows, row by row.
    LightList m_listedLights;
    // The colour each row's icon was drawn in.
    std::vector<std::optional<std::array<double, 4>>> m_listedIconColours;
    platform::ObserverToken m_materialObserver;
    SheetUndoGroup m_undoGroup{kUndoGroupLabel};
    bool m_updatingList = false;

    QPointer<EditShadedMaterialPreviewView> m_materialPreviewView;
    QPointer<ObjectPreviewView> m_objectPreviewView;
    QPointer<ColorPickerControlView> m_backgroundWell;
    QPointer<PropertyEditorView> m_propertyEditorView;
    QPointer<QListWidget> m_lightsList;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_duplicateButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
