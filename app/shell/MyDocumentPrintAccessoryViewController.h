#pragma once

// The document's own tab of the print dialog: cut marks, canvas border, background objects,
// raster resolution, columns and rows per page, copies of each canvas, margins and the canvases
// to print, with a small picture of the first page. It keeps no option of its own: each
// property reads and writes one "mondrel…" key of the print operation's settings, where the
// print view reads it when it lays out the pages, and the document keeps those settings.
//
// Every setter announces the property's name to the observers and redraws the picture once per
// pass of the event loop; the controls follow the properties and the properties the controls.

#include "platform/foundation/Value.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MNMacPrintView;
class MNPrintOperation;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class SelectObjectsContainerWidget;

class MyDocumentPrintAccessoryViewController : public std::enable_shared_from_this<MyDocumentPrintAccessoryViewController> {
public:
    using Observer = std::function<void(const std::string& property)>;

    static std::shared_ptr<MyDocumentPrintAccessoryViewController>
    initWithPrintOperationAndPrintView(std::shared_ptr<MNPrintOperation> operation, std::shared_ptr<MNMacPrintView> printView);
    ~MyDocumentPrintAccessoryViewController();

    const std::shared_ptr<MNPrintOperation>& printOperation() const { return m_printOperation; }
    const std::shared_ptr<MNMacPrintView>& printView() const { return m_printView; }

    // The tab, made on first use; whoever shows it owns it (the print dialog takes it over).
    QWidget* view();

    // --- The nine options; absent keys read NO or 0
    bool printCutMarks() const;
    void setPrintCutMarks(bool on);
    bool printCanvasBorder() const;
    void setPrintCanvasBorder(bool on);
    bool printBackgroundObjects() const;
    void setPrintBackgroundObjects(bool on);
    float rasterDPI() const;
    void setRasterDPI(float dpi);
    std::int64_t columnsPerPage() const;
    void setColumnsPerPage(std::int64_t columns);
    std::int64_t rowsPerPage() const;
    void setRowsPerPage(std::int64_t rows);
    std::int64_t copiesPerObjectContainer() const;
    void setCopiesPerObjectContainer(std::int64_t copies);
    float marginsFactor() const;
    void setMarginsFactor(float factor);
    std::vector<std::string> objectContainerIdentifiersToPrint() const;
    void setObjectContainerIdentifiersToPrint(const std::vector<std::string>& identifiers);

    // The names of the nine properties: a change of any of them redraws the preview.
    static const std::vector<std::string>& keyPathsForValuesAffectingPreview();
    std::vector<std::string> localizedSummaryItems() const { return {}; }

    // The canvas chooser below the sender, with the chosen canvases (the primary one when none
    // is chosen) selected; committing stores its selection.
    void manageObjectContainerIdentifiersToPrint(QWidget* sender);
    void manageObjectContainerIdentifiersToPrintDidCommit(SelectObjectsContainerWidget& widget);
    SelectObjectsContainerWidget* canvasChooser() const { return m_chooser.get(); }

    void addObserver(Observer observer) { m_observers.push_back(std::move(observer)); }
    // What the preview button does (the document opens its print preview).
    void setOpenPreviewAction(std::function<void()> action) { m_openPreviewAction = std::move(action); }

    // --- What tests look at
    // The first page as the small picture shows it (null before the first drawing).
    QImage previewImage() const;
    int previewDrawCount() const { return m_previewDrawCount; }
    void redrawPreviewNow();

private:
    MyDocumentPrintAccessoryViewController() = default;
    const platform::Value* settingForKey(const char* key) const;
    void storeSetting(const char* key, platform::Value value, const char* property);
    void didChangeProperty(const std::string& property);
    void updateControls();
    void schedulePreview();
    void updateCanvasNames();

    std::shared_ptr<MNPrintOperation> m_printOperation;
    std::shared_ptr<MNMacPrintView> m_printView;
    std::vector<Observer> m_observers;
    std::function<void()> m_openPreviewAction;
    std::shared_ptr<SelectObjectsContainerWidget> m_chooser;
    bool m_updatingControls = false;
    bool m_previewScheduled = false;
    int m_previewDrawCount = 0;

    QPointer<QWidget> m_view;
    QCheckBox* m_cutMarks = nullptr;
    QCheckBox* m_canvasBorder = nullptr;
    QCheckBox* m_backgroundObjects = nullptr;
    QSpinBox* m_dpi = nullptr;
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
    QSpinBox* m_copies = nullptr;
    QDoubleSpinBox* m_margins = nullptr;
    QLabel* m_canvasNames = nullptr;
    QPushButton* m_chooseCanvases = nullptr;
    QPushButton* m_previewButton = nullptr;
    QLabel* m_preview = nullptr;
};
