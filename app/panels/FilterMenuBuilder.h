#pragma once

// The filter menus of the canvas context menu: every filter that can be added to a set of
// objects, grouped by principal category (and by category name where a category holds more than
// one), each with a rendered preview and, where the class offers them, a submenu of configured
// suggestions; the canvas's shared styles with their previews and on/mixed states; and the
// operation that adds a chosen filter, asking first whether an enabled fill should be replaced.
//
// Building a menu draws nothing. Each time a menu that holds preview items is about to open, its
// previews are drawn anew (nothing is kept between openings): the preview object, the candidate
// filters and styles are copied on the main thread, rendered one after the other on a worker,
// and the icons set on the main thread. The job stops when the menu closes or goes, so the
// document may change while the menu is open and no preview ever reads it.
//
// Every preview item carries a dictionary as its represented object (MenuItemRepresentedObject):
// "filterClass" (class name), "filter" (a suggestion), "filterCollection" (a shared style),
// "object" (the preview object), "contentScale", "previewImageWidth" (suggestions only) and
// "colorSpace" (when one was given). The chosen item goes to the caller's action with it.

#include "core/model/MNFilterClass.h"
#include "core/modelbase/MNObjectCollections.h"
#include "platform/foundation/Value.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNFilterCollection;
class QAction;
class QMenu;
class QWidget;

class FilterMenuBuilder {
public:
    static constexpr int kPreviewImageWidth = 96;
    static constexpr int kSuggestionPreviewImageWidth = 60;
    static constexpr std::int64_t kMaximumSuggestions = 15;
    // The stand-in preview object for content too complex to preview: a rectangle this large.
    static constexpr double kTooComplexStandInSize = 200;

    // Called with the chosen item; its represented object says what to add.
    using ItemAction = std::function<void(QAction& item)>;
    using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;
    using DidAddAction = std::function<void(const FilterList& filters, const MNBaseObjectList& objects)>;

    // One item per principal category (fill, border, shadow, glow, effect, generator,
    // distorter), each with a submenu of the classes valid for the objects; a new menu the
    // caller owns, or none when no filter fits.
    static QMenu* filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
        const std::optional<std::string>& colorSpace);
    // The "no shared style" item, a separator and one item per shared style of the objects'
    // canvas; none when there are no objects or they lie on no canvas or on several.
    static QMenu* sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
        const std::optional<std::string>& colorSpace);
    // The configured suggestions of one class for the canvas of the last object (at most 15),
    // titled by number; none when the class offers none.
    static QMenu* suggestionsSubMenuForFilterClassForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        const MNFilterClass& filterClass, const MNBaseObjectList& objects, ItemAction action,
        double imagesContentScale, const std::optional<std::string>& colorSpace);

    // --- Previews
    // The menu is about to open: starts the job that draws its items' previews (and stops the
    // one still running for it).
    static void menuNeedsUpdate(QMenu& menu);
    // Draws the menu's previews before returning, on the calling (main) thread.
    static void drawPreviewsOfMenuNow(QMenu& menu);
    // Jobs started and not yet finished or stopped, for tests and benchmarks.
    static int runningPreviewJobs();

    // One preview run: a copy of the preview object made visible, unrotated and opaque (a plain
    // rectangle for content too complex to preview), a contents scale and a width. The run owns
    // its copy, so it may render on any thread once made; make it on the main thread.
    class PreviewRun {
    public:
        PreviewRun(const std::shared_ptr<MNBaseObject>& object, double contentScale, int imageWidth,
                   std::optional<std::string> colorSpace);
        ~PreviewRun();
        PreviewRun(const PreviewRun&) = delete;
        PreviewRun& operator=(const PreviewRun&) = delete;

        int width() const { return m_width; }
        int height() const { return m_width / 2; }
        double contentScale() const { return m_contentScale; }
        const std::shared_ptr<MNBaseObject>& object() const { return m_object; }

        // Images of exactly width × height points at the run's scale (null when nothing
        // renders). The filter and style must not be shared with the document: pass copies.
        QImage previewImageForFilter(const std::shared_ptr<MNBaseFilter>& filter) const;
        QImage previewImageForFilterClass(const MNFilterClass& filterClass) const;
        // At the thumbnail's own size (at most width × height points).
        QImage previewImageForFilterCollection(const std::shared_ptr<MNFilterCollection>& collection) const;

    private:
        std::shared_ptr<MNBaseObject> m_object;
        double m_contentScale = 1;
        int m_width = kPreviewImageWidth;
        std::optional<std::string> m_colorSpace;
    };

    // --- Adding
    // Adds the filter of the class (or a copy of the given filter) to the objects; a fill that
    // would sit over an enabled fill asks first (replace, add, cancel) on the window. Then tells
    // didAdd with one filter per object.
    static void applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
        const MNFilterClass& filterClass, const std::shared_ptr<MNBaseFilter>& filter, const MNBaseObjectList& objects,
        DidAddAction didAdd, QWidget* modalSheetWindow);
    // The adding step: with removal every fill (enabled or not) leaves the objects' styles
    // first; every object gets a filter of its own. The added filters, in object order.
    static FilterList addFilterClassOrFilterToObjectsRemovingMaskReplaceFilter(const MNFilterClass& filterClass,
                                                                              const std::shared_ptr<MNBaseFilter>& filter,
                                                                              const MNBaseObjectList& objects,
                                                                              bool removeMaskReplaceFilters);

private:
    struct PreviewJob;
    static std::shared_ptr<PreviewJob> collectPreviewJob(QMenu& menu);
    static void makeDelegateOfMenu(QMenu& menu);
};
