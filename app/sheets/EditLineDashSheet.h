#pragma once

// The sheet that edits the line dash of the objects the inspector has selected: how many values
// the dash has (a pop-up, "no dash" among them) and each value, lines and gaps in turn, over a
// preview. It starts from the first object's dash, and every change goes into every object at
// once, each getting its own copy and registering its own undo step; OK only closes.

#include "core/canvas/qt/BaseSheet.h"
#include "core/modelbase/MNObjectCollections.h"

#include <memory>
#include <vector>

class EditLineDashSheetDashValueView;
class EditLineDashSheetPreviewView;
class MNLineDashDescriptor;
class QComboBox;
class QPushButton;

class EditLineDashSheet : public BaseSheet {
public:
    explicit EditLineDashSheet(MNBaseObjectList objects);
    ~EditLineDashSheet() override;
    // A new sheet with its content made, for these objects (none edits nothing).
    static std::shared_ptr<EditLineDashSheet> initWithObjectsToEditLineDash(MNBaseObjectList objects);
    // Offers the sheet to the inspector's edit-line-dash button.
    static void registerSheetClass();

    std::optional<std::string> title() const override;

    // --- Actions
    void lineDashCountPopUpButtonChanged();
    void dashValueViewDidChangeValueTo(EditLineDashSheetDashValueView& view, double value);
    // OK: the objects already hold every change.
    void save();

    void updatePreviewView();
    // Adds or removes value views to match the dash's count (those kept keep their text), lays
    // the row out and links the fields for Tab.
    void updateDashValueViews();
    // Shows the dash and writes a copy of it (none for no dash) into every edited object.
    void updateForChangedLineDashDescriptor();

    const std::shared_ptr<MNLineDashDescriptor>& currentLineDashDescriptor() const { return m_currentLineDashDescriptor; }
    const MNBaseObjectList& objectsToEditLineDash() const { return m_objectsToEditLineDash; }
    const std::vector<EditLineDashSheetDashValueView*>& dashValueViews() const { return m_dashValueViews; }
    EditLineDashSheetPreviewView* previewView() const { return m_previewView; }
    QComboBox* lineDashCountPopUpButton() const { return m_lineDashCountPopUpButton; }
    QPushButton* okButton() const { return m_okButton; }

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "EditLineDashSheet"; }
    void nibDidLoad() override;

private:
    void layOutDashValueViews();

    MNBaseObjectList m_objectsToEditLineDash;
    std::weak_ptr<MNBaseObject> m_referenceObjectToEditLineDash;
    std::shared_ptr<MNLineDashDescriptor> m_currentLineDashDescriptor;
    std::vector<EditLineDashSheetDashValueView*> m_dashValueViews;
    QWidget* m_content = nullptr;
    EditLineDashSheetPreviewView* m_previewView = nullptr;
    QComboBox* m_lineDashCountPopUpButton = nullptr;
    QPushButton* m_okButton = nullptr;
};
