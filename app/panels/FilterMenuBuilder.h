#pragma once

// Minimal form until the add-filter work lands: the filter menus that the canvas context menu
// and the styles panel show. It offers no menus yet (no filter category menu and no shared-style
// menu), so nothing in the window reaches applying a filter through it; the apply step adds the
// filter plainly, without asking about fills it would replace.

#include "core/filters/MNFilterClass.h"
#include "core/modelbase/MNObjectCollections.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseFilter;
class QAction;
class QMenu;
class QWidget;

class FilterMenuBuilder {
public:
    // Called with the chosen item; its represented object says what to add.
    using ItemAction = std::function<void(QAction& item)>;
    using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;
    using DidAddAction = std::function<void(const FilterList& filters, const MNBaseObjectList& objects)>;

    // One item per principal filter category with a submenu of the classes valid for the
    // objects; a new menu the caller owns, or none when no filter fits.
    static QMenu* filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
        const std::optional<std::string>& colorSpace);
    // The shared styles of the objects' canvas; none when the objects lie in different
    // canvases.
    static QMenu* sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
        const std::optional<std::string>& colorSpace);
    // Adds a new filter of the class (or a copy of the given filter) to each object it is
    // valid for, then reports what it added.
    static void applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
        const MNFilterClass& filterClass, const std::shared_ptr<MNBaseFilter>& filter, const MNBaseObjectList& objects,
        DidAddAction didAdd, QWidget* modalSheetWindow);
};
