/*
 * Lets a person pick a brush from thumbnails and writes it to the objects only at the end. Every
 * choice, whether a click, Remove or a closing editor, goes through setCurrentBrush, which holds
 * the pending brush and refreshes the button states, image, preview and browser selection. save
 * then copies the pending brush to the objects and closes. The list of presets is read when the
 * sheet appears and again on each presets-changed notification, which can arrive before the
 * widgets exist, so the refreshing methods check their view pointers. The sheet must be owned by a
 * shared_ptr, because edit and the context menu call shared_from_this.
 */
#include "app/sheets/SelectBrushSheet.h"

#include "app/inspector/ObjectPreviewView.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/sheets/EditPathStrokesBrushSheet.h"
#include "app/sheets/SheetControls.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNPathBrush.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "platform/foundation/NotificationCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using SheetControls::appText;

SelectBrushSheet::SelectBrushSheet(std::shared_ptr<MNBaseObject> object, MNBaseObjectList furtherObjectsToApplyBrush)
    : m_object(std::move(object)), m_furtherObjects(std::move(furtherObjectsToApplyBrush))
{
    // The observer is set before any widget exists, so a notification that comes early only
    // refreshes m_availableBrushes. The callback captures a bare this, which is why the destructor
    // has to remove the observer.
    m_presetsObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNPathBrush_UserBrushPresetsChangedNotification, nullptr, [this](const platform::Notification&) { rebuildAvailableBrushes(); });
}

SelectBrushSheet::~SelectBrushSheet()
{
    // Removed first, so that no notification can call rebuildAvailableBrushes on a sheet that is
    // being destroyed.
    m_presetsObserver.remove();
    if (m_browserView) {
        // The browser asks its delegate for images and menus. It is cut off from this sheet before
        // its own teardown, so it cannot call back into a sheet that is going away.
        m_browserView->setDelegate(nullptr);
        m_browserView->teardown();
    }
}

std::shared_ptr<SelectBrushSheet> SelectBrushSheet::initWithObjectAndFurtherObjectsToApplyBrush(std::shared_ptr<MNBaseObject> object,
                                                                                                MNBaseObjectList furtherObjects)
{
    return HVBaseSheet::create<SelectBrushSheet>(std::move(object), std::move(furtherObjects));
}

void SelectBrushSheet::registerClass()
{
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kSelectBrushSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 // A request without a main object gets no sheet. The
                                                 // request's other objects become the further ones,
                                                 // which receive the brush but are not shown in the
                                                 // preview.
                                                 if (!request.object)
                                                     return nullptr;
                                                 return initWithObjectAndFurtherObjectsToApplyBrush(request.object, request.objects);
                                             });
}

std::optional<std::string> SelectBrushSheet::title() const
{
    return appText("_SelectBrushSheet_Title", "Choose Brush").toStdString();
}

QWidget* SelectBrushSheet::createContentView()
{
    const auto [content, rows, columns] = SheetControls::makeColumnsContent("SelectBrushSheetContent", 760, 520, 20);

    m_browserScrollView = new QScrollArea(content);
    m_browserScrollView->setObjectName("browserScrollView");
    m_browserScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, since setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    m_browserView = new ImageBrowserView;
    m_browserView->setObjectName("browserView");
    m_browserView->setEmptyPlaceholderString(appText("_SelectBrushSheet_NoPresets", "No brushes").toStdString());
    m_browserScrollView->setWidget(m_browserView);
    // The stretch of 1 gives extra width to the browser when the sheet is resized, while the side
    // column has no stretch of its own.
    columns->addWidget(m_browserScrollView, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    columns->addLayout(side);
    m_currentBrushImageView = new QLabel(content);
    m_currentBrushImageView->setObjectName("currentBrushImageView");
    m_currentBrushImageView->setFixedSize(260, 60);
    m_currentBrushImageView->setAlignment(Qt::AlignCenter);
    side->addWidget(m_currentBrushImageView);
    m_noCurrentBrushLabel = new QLabel(appText("_SelectBrushSheet_NoBrush", "No brush"), content);
    m_noCurrentBrushLabel->setObjectName("noCurrentBrushLabel");
    m_noCurrentBrushLabel->setAlignment(Qt::AlignCenter);
    side->addWidget(m_noCurrentBrushLabel);
    auto* buttons = new QHBoxLayout;
    m_editButton = new QPushButton(appText("_SelectBrushSheet_Edit", "Edit\u2026"), content);
    m_editButton->setObjectName("edit");
    m_saveAsPresetButton = new QPushButton(appText("_SelectBrushSheet_SaveAsPreset", "Save as Preset"), content);
    m_saveAsPresetButton->setObjectName("saveAsPreset");
    m_removeButton = new QPushButton(appText("_SelectBrushSheet_Remove", "Remove"), content);
    m_removeButton->setObjectName("remove");
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_saveAsPresetButton);
    buttons->addWidget(m_removeButton);
    side->addLayout(buttons);
    m_objectPreviewView = new ObjectPreviewView(content);
    m_objectPreviewView->setObjectName("objectPreviewView");
    m_objectPreviewView->setMinimumSize(260, 200);
    side->addWidget(m_objectPreviewView, 1);

    const auto bottom = SheetControls::addCancelApplyRow(content, rows);
    m_cancelButton = bottom.cancel;
    m_applyButton = bottom.apply;
    // This has to follow the creation of all five buttons, because it only reaches those that
    // already exist under content.
    SheetControls::letReturnConfirmWith(content, m_applyButton);

    // With content as the context object, Qt drops these connections when content is destroyed, so
    // no click can reach the lambdas after that.
    QObject::connect(m_editButton, &QPushButton::clicked, content, [this] { edit(); });
    QObject::connect(m_saveAsPresetButton, &QPushButton::clicked, content, [this] { saveAsPreset(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, content, [this] { remove(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { close(); });
    QObject::connect(m_applyButton, &QPushButton::clicked, content, [this] { save(); });
    return content;
}

void SelectBrushSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // Set here rather than in the constructor, because m_browserView is null until
    // createContentView has run.
    m_browserView->setDelegate(this);
}

void SelectBrushSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // The cell size comes before the items, since thumbnails are sized from view.cellSize() when
    // the browser asks for them.
    m_browserView->setCellSize(platform::Size(kCellWidth, kCellHeight));
    rebuildAvailableBrushes();
    // Starts from the main object's own brush instance, not a copy. That is why edit works on a
    // copy and why save compares instances before it sets anything. A choice left over from an
    // earlier showing is dropped here.
    setCurrentBrush(m_object ? m_object->brush() : nullptr);
}

void SelectBrushSheet::rebuildAvailableBrushes()
{
    // Read anew from their files: the sheet's own brushes, which nothing else holds or changes.
    m_availableBrushes = MNPathBrush::allPresetBrushes();
    // Before the content is built the fresh list is enough; sheetWillAppear rebuilds again and
    // fills the browser.
    if (!m_browserView)
        return;
    ImageBrowserView::ItemList items;
    for (const auto& brush : m_availableBrushes) {
        auto item = ImageBrowserItem::create();
        // The item carries the brush itself, so brushOfItem can get it back on a click and
        // selectItemOfCurrentBrush can look the item up by it.
        item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(brush)));
        items.push_back(item);
    }
    m_browserView->setItems(std::move(items));
    // setItems replaced the items that were there, so the selection is worked out anew from
    // m_currentBrush.
    selectItemOfCurrentBrush();
}

// Makes the brush the pending choice; null stands for no brush. No object of the document changes
// here, as the preview wears the brush on a copy. The widgets are checked one by one, so the call
// also works before the content is built.
void SelectBrushSheet::setCurrentBrush(const std::shared_ptr<MNPathBrush>& brush)
{
    m_currentBrush = brush;
    const bool has = brush != nullptr;
    if (m_noCurrentBrushLabel)
        m_noCurrentBrushLabel->setVisible(!has);
    for (QPushButton* button : {m_editButton, m_saveAsPresetButton, m_removeButton})
        if (button)
            button->setEnabled(has);
    updateCurrentBrushImage();
    if (m_objectPreviewView && m_object) {
        auto preview = platform::copyAs<MNBaseObject>(m_object);
        if (preview) {
            // The copy is detached from the container before it gets the brush, so that changing
            // it does not involve the container of the real object.
            preview->setObjectsContainer(nullptr);
            preview->setBrush(brush);
            if (!brush)
                preview->setBrushEnabled(false);
        }
        m_objectPreviewView->setObjectToPreview(preview);
    }
    selectItemOfCurrentBrush();
}

void SelectBrushSheet::updateCurrentBrushImage()
{
    if (!m_currentBrushImageView)
        return;
    if (!m_currentBrush) {
        m_currentBrushImageView->clear();
        return;
    }
    QWidget* window = sheet();
    const double scale = window ? window->devicePixelRatioF() : m_currentBrushImageView->devicePixelRatioF();
    const QSize bounds = m_currentBrushImageView->size();
    // The thumbnail is asked for in device pixels and then tagged with the scale, so it stays
    // sharp and still fits the label. At a scale of 2 the 260 by 60 label asks for at most 520 by
    // 120 pixels, which Qt draws as 260 by 60.
    QImage image = MNQtColor::qImage(
        m_currentBrush->createThumbnailWithMaximumSize(platform::Size(bounds.width() * scale, bounds.height() * scale)));
    image.setDevicePixelRatio(scale);
    m_currentBrushImageView->setPixmap(QPixmap::fromImage(image));
}

// Makes the browser's selection follow m_currentBrush. With no brush, or one that no item
// represents, the empty list is still set, which clears the previous highlight.
void SelectBrushSheet::selectItemOfCurrentBrush()
{
    if (!m_browserView)
        return;
    ImageBrowserView::ItemList selected;
    if (m_currentBrush)
        if (auto item = m_browserView->itemWithRepresentedObject(
                platform::Value(std::static_pointer_cast<platform::Object>(m_currentBrush))))
            selected.push_back(item);
    m_browserView->setSelectedItems(std::move(selected));
}

// Gives null when the item holds no object or one of another class, so callers have to expect
// null. It is static and reads no sheet state, which lets the image request use it too.
std::shared_ptr<MNPathBrush> SelectBrushSheet::brushOfItem(const ImageBrowserItem& item)
{
    return std::dynamic_pointer_cast<MNPathBrush>(item.representedObject().asObject());
}

void SelectBrushSheet::save()
{
    const auto apply = [this](const std::shared_ptr<MNBaseObject>& object) {
        if (!object)
            return;
        if (m_currentBrush) {
            // Each object its own brush: editing one later leaves the others alone.
            if (object->brush() != m_currentBrush)
                object->setBrush(platform::copyAs<MNPathBrush>(m_currentBrush));
            object->setBrushEnabled(true);
        } else {
            object->setBrush(nullptr);
            object->setBrushEnabled(false);
        }
    };
    apply(m_object);
    for (const auto& further : m_furtherObjects)
        apply(further);
    close();
}

// Does not touch the browser: the list is rebuilt only when the presets-changed notification
// reaches the observer set in the constructor.
void SelectBrushSheet::saveAsPreset()
{
    if (m_currentBrush)
        MNPathBrush::saveBrushPresetToUserPresets(m_currentBrush);
}

// Clears only the pending choice. The objects lose their brush when save runs, and Cancel leaves
// them as they were.
void SelectBrushSheet::remove()
{
    setCurrentBrush(nullptr);
}

void SelectBrushSheet::edit()
{
    auto strokes = std::dynamic_pointer_cast<MNPathStrokesBrush>(m_currentBrush);
    if (!strokes || !sheet())
        return;
    // The editor gets a copy, as m_currentBrush may still be the instance the object wears. The
    // edited copy comes back through sheetWillClose.
    auto editor = EditPathStrokesBrushSheet::initWithBrush(platform::copyAs<MNPathStrokesBrush>(strokes));
    // HVBaseSheet and HVBaseSheetDelegate are separate bases of this class, so crossing from one
    // to the other needs the dynamic cast.
    editor->setDelegate(std::dynamic_pointer_cast<HVBaseSheetDelegate>(shared_from_this()));
    m_editor = editor;
    editor->openAsSheetModalForWindow(sheet());
}

// An editor that has closed but is still held elsewhere counts as none, hence the isOpen check
// after the lock.
std::shared_ptr<EditPathStrokesBrushSheet> SelectBrushSheet::openEditor() const
{
    auto editor = m_editor.lock();
    return editor && editor->isOpen() ? editor : nullptr;
}

void SelectBrushSheet::contextualMenuRemovePreset(const std::shared_ptr<MNPathBrush>& brush)
{
    // Only the person's own presets; the model removes only a bare file name of their folder.
    if (brush && brush->isUserPreset())
        MNPathBrush::deleteBrushUserPreset(brush);
}

// Takes over the editor's brush unless the editor was cancelled, in which case the earlier choice
// stands. The result is still only pending until save.
void SelectBrushSheet::sheetWillClose(HVBaseSheet& closing)
{
    auto* editor = dynamic_cast<EditPathStrokesBrushSheet*>(&closing);
    if (editor && !editor->hasBeenCanceled())
        setCurrentBrush(editor->brush());
}

void SelectBrushSheet::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                              ImageBrowserItemView&)
{
    if (item)
        setCurrentBrush(brushOfItem(*item));
}

void SelectBrushSheet::imageBrowserViewDidDoubleClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                                    ImageBrowserItemView&)
{
    // Without an item nothing may be saved, or the brush chosen before would be applied by a click
    // that hit no preset.
    if (!item)
        return;
    setCurrentBrush(brushOfItem(*item));
    save();
}

// Called from the browser's workers, so it keeps to the item and the view and leaves the sheet's
// changing members alone. With a padding of 5 and a scale of 2, a 300 by 50 cell gives (300 - 10)
// * 2 = 580 by (50 - 10) * 2 = 80 pixels.
platform::Image SelectBrushSheet::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                                             const std::shared_ptr<ImageBrowserItem>& item,
                                                                                             double backingScaleFactor)
{
    const auto brush = item ? brushOfItem(*item) : nullptr;
    if (!brush)
        return {};
    const platform::Size cell = view.cellSize();
    const double padding = double(view.innerCellPadding());
    return brush->createThumbnailWithMaximumSize(
        platform::Size((cell.width - 2 * padding) * backingScaleFactor, (cell.height - 2 * padding) * backingScaleFactor));
}

QMenu* SelectBrushSheet::contextualMenuForItemForImageBrowserView(const std::shared_ptr<ImageBrowserItem>& item, ImageBrowserView&)
{
    const auto brush = item ? brushOfItem(*item) : nullptr;
    if (!brush || !brush->isUserPreset())
        return nullptr;
    // The menu has no parent, so whoever receives it has to delete it.
    auto* menu = new QMenu;
    QAction* remove = menu->addAction(appText("_SelectBrushSheet_DeletePresetContextualMenuItem", "Delete Preset"));
    remove->setObjectName("contextualMenuRemovePreset:");
    // Both captures are weak, so an open menu keeps neither the sheet nor the brush alive; if
    // either is gone, triggering the action deletes nothing.
    std::weak_ptr<MNPathBrush> weakBrush = brush;
    std::weak_ptr<HVBaseSheet> weakSheet = shared_from_this();
    QObject::connect(remove, &QAction::triggered, menu, [weakSheet, weakBrush] {
        if (auto self = std::dynamic_pointer_cast<SelectBrushSheet>(weakSheet.lock()))
            self->contextualMenuRemovePreset(weakBrush.lock());
    });
    return menu;
}

void SelectBrushSheet::teardown()
{
    // The editor sits on this sheet's window, so it is closed before the base class takes this
    // sheet down. If that leads to sheetWillClose, the widgets it refreshes have not yet been
    // through the base teardown.
    if (auto editor = m_editor.lock())
        editor->close();
    BaseSheet::teardown();
}
