/*
 * Builds the menus for adding filters and shared styles, draws their previews and adds the chosen
 * filter to the objects. The builders only attach a dictionary to each preview item and connect
 * the menu's opening signal. On opening, that signal reads the dictionaries back on the main
 * thread, copies what they name into a job, renders the job on a background queue and posts each
 * icon to the main queue. A cancel flag shared by the job and a handle owned by the menu ends the
 * work when the menu hides, reopens or is destroyed. Adding is a separate path that the caller's
 * action starts.
 */
#include "app/panels/FilterMenuBuilder.h"

#include "app/panels/FilterSelectWidget.h"
#include "app/inspector/MenuItemRepresentedObject.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

std::string coreText(const char* key)
{
    // Without the bundle the key itself becomes the visible text, so a caller still gets a
    // non-empty title.
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

QString menuTitle(const std::string& text)
{
    // A literal ampersand stays one, not a mnemonic.
    return QString::fromStdString(text).replace('&', "&&");
}

std::atomic<int>& runningJobs()
{
    // Raised when a job is queued and lowered by a block that the job posts to the main queue, so
    // a cancelled job still counts until that block has run.
    static std::atomic<int> count{0};
    return count;
}

// Menus show their items' icons in a square of the small icon size; the previews are wider than
// high, so the menus that hold them get a larger square.
class PreviewMenuStyle : public QProxyStyle {
public:
    PreviewMenuStyle(QStyle* base, int iconExtent) : QProxyStyle(base), m_iconExtent(iconExtent) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return m_iconExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_iconExtent;
};

void givePreviewStyle(QMenu& menu, int imageWidth)
{
    // QProxyStyle takes ownership of its base, so it gets a newly created style of the same name.
    // Handing it QApplication::style() would tie the application's own style to the life of this
    // menu.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    auto* style = new PreviewMenuStyle(base, imageWidth);
    // QWidget::setStyle does not take ownership, so the menu is made the parent to have the style
    // deleted with it.
    style->setParent(&menu);
    menu.setStyle(style);
}

platform::ValueDictionary representedDictionary(const MNBaseObjectList& objects, double scale,
                                                const std::optional<std::string>& colorSpace)
{
    platform::ValueDictionary dictionary;
    // The last object of the list is the one previewed: for {A, B} that is B. If the list is empty
    // or its last entry is null, the key stays out and collectPreviewJob draws nothing for the
    // item.
    if (!objects.empty() && objects.back())
        dictionary["object"] = platform::Value(std::static_pointer_cast<platform::Object>(objects.back()));
    dictionary["contentScale"] = platform::Value(scale);
    if (colorSpace)
        dictionary["colorSpace"] = platform::Value(*colorSpace);
    return dictionary;
}

QAction* addActionItem(QMenu& menu, const std::string& title, const FilterMenuBuilder::ItemAction& action)
{
    QAction* item = menu.addAction(menuTitle(title));
    // The lambda holds its own copy of the action, because the menu outlives the builder call. The
    // item is both sender and context, so the captured pointer cannot be used after the item is
    // gone. An empty action is allowed and does nothing.
    QObject::connect(item, &QAction::triggered, item, [action, item] {
        if (action)
            action(*item);
    });
    return item;
}

// The render of `container` fitted into w × h points at `scale`: scaled down only when larger,
// keeping its aspect ratio, centred. Null when nothing renders.
QImage fittedPreview(const platform::Image& rendered, int width, int height, double scale)
{
    if (rendered.isNull())
        return QImage();
    const QImage pixels = MNQtColor::qImage(rendered);
    if (pixels.isNull() || pixels.width() == 0 || pixels.height() == 0)
        return QImage();
    // At least one pixel each way, since a QImage with a zero side is null and cannot be painted
    // on.
    const int pixelWidth = std::max(1, int(std::lround(width * scale)));
    const int pixelHeight = std::max(1, int(std::lround(height * scale)));
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The 1.0 stops small renders from being enlarged. For example, 96 × 48 points at scale 2 give
    // 192 × 96 pixels; a 400 × 100 render gets min(1, 0.48, 0.96) = 0.48, becomes 192 × 48 and is
    // placed 24 pixels from the top.
    const double factor = std::min({1.0, double(pixelWidth) / pixels.width(), double(pixelHeight) / pixels.height()});
    const QSizeF size(pixels.width() * factor, pixels.height() * factor);
    const QRectF target(QPointF((pixelWidth - size.width()) / 2, (pixelHeight - size.height()) / 2), size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, pixels);
    painter.end();
    // Set only after painting: the target rectangle above is in pixels, and a painter opened on an
    // image with a ratio would scale it once more.
    image.setDevicePixelRatio(scale);
    return image;
}

// A dash over the left of the preview: the item stands for some but not all of the objects.
QImage withMixedStateDash(QImage image)
{
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = image.devicePixelRatio();
    // The painter works in points here because the image already carries its ratio, so the sizes
    // are divided by it. A preview of 96 × 48 points gets a dash 16 wide and 7.68 high; one of 16
    // × 16 points gets 4.8 by 2.56.
    const double h = image.height() / ratio;
    const QRectF dash(2, h * 0.42, std::min(16.0, image.width() / ratio * 0.3), h * 0.16);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(dash, 2, 2);
    painter.end();
    return image;
}

} // namespace

// --- Menus ---------------------------------------------------------------------------------------

void FilterMenuBuilder::makeDelegateOfMenu(QMenu& menu)
{
    // Call this once per menu: each call adds another connection, and every opening would then
    // collect and start the previews once per connection.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [menu = &menu] { menuNeedsUpdate(*menu); });
}

QMenu* FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
    const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
    const std::optional<std::string>& colorSpace)
{
    // Null entries are dropped only for the question of which classes fit. The represented
    // dictionaries below still use the full list, so its last entry decides the preview object.
    MNBaseFilter::CatalogueObjects live;
    for (const auto& object : objects)
        if (object)
            live.push_back(object);
    const auto classes = MNBaseFilter::filterClassesForObjects(live);
    if (classes.empty())
        return nullptr;
    auto* menu = new QMenu;
    // The map's ascending keys give fill, border, shadow, glow, effect, generator, distorter,
    // then any other number.
    for (const auto& [category, categoryClasses] : MNBaseFilter::groupedFilterClassesByPrincipalCategory(classes)) {
        const auto groups = MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder(categoryClasses);
        if (groups.empty())
            continue;
        const auto name = MNBaseFilter::principalCategoryNameForPrincipalCategory(category);
        QAction* categoryItem = menu->addAction(menuTitle(name.value_or(std::string())));
        // QAction::setMenu does not take ownership, so each submenu is given a parent menu;
        // deleting the top menu then frees the whole tree.
        auto* categoryMenu = new QMenu(menu);
        categoryMenu->setObjectName(QString("FilterCategoryMenu_%1").arg(category));
        categoryItem->setMenu(categoryMenu);
        // Fills whichever menu directly holds the filter items, either the category menu or a
        // group menu. Only such menus get the opening signal and the larger icon size, as the
        // levels above them have no previews.
        auto fill = [&](QMenu& into, const MNBaseFilter::FilterClassList& groupClasses) {
            makeDelegateOfMenu(into);
            givePreviewStyle(into, kPreviewImageWidth);
            for (const auto& filterClass : groupClasses) {
                QAction* item = addActionItem(into, filterClass->displayName(), action);
                item->setObjectName(QString::fromStdString(filterClass.name()));
                auto represented = representedDictionary(objects, imagesContentScale, colorSpace);
                represented["filterClass"] = platform::Value(filterClass.name());
                MenuItemRepresentedObject::set(*item, platform::Value(std::move(represented)));
                if (QMenu* suggestions =
                        suggestionsSubMenuForFilterClassForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
                            filterClass, objects, action, imagesContentScale, colorSpace)) {
                    // setParent without flags would clear the window flags and turn the popup into
                    // an ordinary child widget inside the menu, so its own flags are passed back
                    // in.
                    suggestions->setParent(&into, suggestions->windowFlags());
                    item->setMenu(suggestions);
                }
            }
        };
        // A single group goes straight into the category menu, which spares the user a level with
        // just one entry.
        if (groups.size() == 1) {
            fill(*categoryMenu, groups.front().classes);
            continue;
        }
        for (const auto& group : groups) {
            QAction* groupItem = categoryMenu->addAction(menuTitle(group.nameKey));
            auto* groupMenu = new QMenu(categoryMenu);
            groupItem->setMenu(groupMenu);
            fill(*groupMenu, group.classes);
        }
    }
    // Categories without groups add no item, so the menu can still be empty here even though
    // classes were found.
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

QMenu* FilterMenuBuilder::suggestionsSubMenuForFilterClassForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
    const MNFilterClass& filterClass, const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
    const std::optional<std::string>& colorSpace)
{
    if (!filterClass)
        return nullptr;
    // Suggestions are made for the container of the last object, the same object the previews use.
    // An empty list or a null last entry passes a null container.
    const auto container = !objects.empty() && objects.back() ? objects.back()->objectsContainer() : nullptr;
    const auto suggestions =
        filterClass->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(container, kMaximumSuggestions);
    if (suggestions.empty())
        return nullptr;
    auto* menu = new QMenu;
    makeDelegateOfMenu(*menu);
    givePreviewStyle(*menu, kSuggestionPreviewImageWidth);
    std::int64_t number = 0;
    for (const auto& suggestion : suggestions) {
        if (!suggestion)
            continue;
        // The number rises only for non-null suggestions, so titles run 1, 2, 3 without gaps. The
        // check also holds the limit if the class returns more than it was asked for: a sixteenth
        // suggestion ends the loop.
        if (++number > kMaximumSuggestions)
            break;
        QAction* item = addActionItem(*menu, FilterSelectWidget::suggestionTitle(number), action);
        auto represented = representedDictionary(objects, imagesContentScale, colorSpace);
        represented["filter"] = platform::Value(std::static_pointer_cast<platform::Object>(suggestion));
        represented["previewImageWidth"] = platform::Value(std::int64_t(kSuggestionPreviewImageWidth));
        MenuItemRepresentedObject::set(*item, platform::Value(std::move(represented)));
    }
    // Reached with no items when each suggestion in the list was null.
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

QMenu* FilterMenuBuilder::sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
    const MNBaseObjectList& objects, ItemAction action, double imagesContentScale,
    const std::optional<std::string>& colorSpace)
{
    std::shared_ptr<MNObjectsContainer> canvas;
    std::set<std::shared_ptr<MNFilterCollection>> used;
    bool someWithoutSharedStyle = false;
    // Kept apart from the canvas pointer because the first object may have a null container. A
    // later object on a real canvas must then count as a mismatch, not as the first one seen.
    bool first = true;
    for (const auto& object : objects) {
        if (!object)
            continue;
        const auto container = object->objectsContainer();
        if (first)
            canvas = container;
        else if (container != canvas)
            return nullptr;
        first = false;
        const auto style = object->filterCollection();
        if (style && style->isSharedFilterCollection())
            used.insert(style);
        else
            someWithoutSharedStyle = true;
    }
    // Also covers a list that was empty or held only nulls, as the canvas was then never set.
    if (!canvas || !canvas->sharedFilterCollectionsContainer())
        return nullptr;
    auto* menu = new QMenu;
    makeDelegateOfMenu(*menu);
    givePreviewStyle(*menu, kPreviewImageWidth);
    QAction* none = addActionItem(*menu, coreText("_MNFilterCollection_NoSharedFilterCollection"), action);
    none->setObjectName("noSharedFilterCollection");
    // With no shared style in use, this item is the plain current choice and gets a check mark. If
    // some objects have one and others do not, it is marked as mixed instead.
    if (someWithoutSharedStyle) {
        if (used.empty()) {
            none->setCheckable(true);
            none->setChecked(true);
        } else {
            none->setProperty("mixedState", true);
            // This item has no represented object, so the preview job skips it and would never
            // draw its dash. The dash is therefore painted here on a clear 16 × 16 point image.
            QImage dash(32, 32, QImage::Format_ARGB32_Premultiplied);
            dash.fill(Qt::transparent);
            dash.setDevicePixelRatio(2);
            none->setIcon(QIcon(QPixmap::fromImage(withMixedStateDash(dash))));
        }
    }
    menu->addSeparator();
    for (const auto& style : canvas->sharedFilterCollectionsContainer()->sharedFilterCollections()) {
        if (!style)
            continue;
        QAction* item = addActionItem(*menu, style->displayName(), action);
        auto represented = representedDictionary(objects, imagesContentScale, colorSpace);
        represented["filterCollection"] = platform::Value(std::static_pointer_cast<platform::Object>(style));
        MenuItemRepresentedObject::set(*item, platform::Value(std::move(represented)));
        if (!used.count(style))
            continue;
        // A check mark means that every non-null object uses this one style. If A uses S and B
        // uses T, both S and T are mixed; if A uses S and B has no shared style, S and the first
        // item are mixed. collectPreviewJob reads the property and has the dash drawn over the
        // preview.
        if (used.size() == 1 && !someWithoutSharedStyle) {
            item->setCheckable(true);
            item->setChecked(true);
        } else {
            item->setProperty("mixedState", true);
        }
    }
    return menu;
}

// --- Preview runs --------------------------------------------------------------------------------

FilterMenuBuilder::PreviewRun::PreviewRun(const std::shared_ptr<MNBaseObject>& object, double contentScale, int imageWidth,
                                          std::optional<std::string> colorSpace)
    : m_contentScale(contentScale > 0 ? contentScale : 1), m_width(imageWidth > 0 ? imageWidth : kPreviewImageWidth),
      m_colorSpace(std::move(colorSpace))
{
    // A null object leaves the run without a copy. The preview methods then return null images,
    // and collectPreviewJob leaves the item out.
    if (!object)
        return;
    if (object->contentIsTooComplexToPreview()) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        rect->setScale(platform::Size(kTooComplexStandInSize, kTooComplexStandInSize));
        rect->setEdgeMode(MNRectObject::EdgeModeRound);
        m_object = rect;
    } else {
        m_object = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object));
    }
    if (!m_object)
        return;
    if (auto rotated = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(m_object))
        rotated->setRotation(0);
    if (m_object->opacity() < 1)
        m_object->setOpacity(1);
    m_object->setEnabled(true);
}

FilterMenuBuilder::PreviewRun::~PreviewRun()
{
    // The copy is in no canvas that would tear it down, so the run does it, and the run must
    // therefore outlive every render that uses the object.
    if (m_object)
        m_object->teardown();
}

QImage FilterMenuBuilder::PreviewRun::previewImageForFilter(const std::shared_ptr<MNBaseFilter>& filter) const
{
    if (!m_object || !filter)
        return QImage();
    // The picker's rendering, with effects scaled in every case.
    const platform::Image rendered = FilterSelectWidget::previewImageForFilter(
        m_object, filter, platform::Size(width(), height()), m_contentScale, m_colorSpace, true);
    return fittedPreview(rendered, width(), height(), m_contentScale);
}

QImage FilterMenuBuilder::PreviewRun::previewImageForFilterClass(const MNFilterClass& filterClass) const
{
    if (!filterClass)
        return QImage();
    // A new filter is made for each render, so nothing is shared with the document or with another
    // item.
    return previewImageForFilter(filterClass.newFilter());
}

QImage FilterMenuBuilder::PreviewRun::previewImageForFilterCollection(const std::shared_ptr<MNFilterCollection>& collection) const
{
    if (!m_object || !collection)
        return QImage();
    const platform::Image rendered = collection->thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
        m_object, m_contentScale, platform::Size(width(), height()), m_colorSpace);
    if (rendered.isNull())
        return QImage();
    QImage image = MNQtColor::qImage(rendered);
    if (image.isNull())
        return image;
    // The thumbnail is not fitted or centred as filter previews are. Only the ratio is set, so
    // that its pixels show at the right size in points.
    image.setDevicePixelRatio(m_contentScale);
    return image;
}

// --- Preview jobs --------------------------------------------------------------------------------

// What one opening of a menu draws, collected on the main thread: per item, copies of what it
// previews; per preview object, a run holding its own copy. The worker reads only this.
struct FilterMenuBuilder::PreviewJob {
    // Exactly one of class, filter and collection is set in a collected entry; collectPreviewJob
    // and render test them in the same order.
    struct Entry {
        // A guarded pointer, because the menu and its items may be deleted while the worker still
        // runs. It is dereferenced only in apply, not while rendering.
        QPointer<QAction> item;
        std::shared_ptr<PreviewRun> run;
        MNFilterClass filterClass;
        std::shared_ptr<MNBaseFilter> filter;
        std::shared_ptr<MNFilterCollection> collection;
        bool mixed = false;
    };
    std::vector<Entry> entries;
    // Held through its own shared pointer so that the menu's handle can set it without keeping the
    // job and its copied objects alive.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

    static QImage render(const Entry& entry)
    {
        QImage image;
        if (entry.filterClass)
            image = entry.run->previewImageForFilterClass(entry.filterClass);
        else if (entry.filter)
            image = entry.run->previewImageForFilter(entry.filter);
        else if (entry.collection)
            image = entry.run->previewImageForFilterCollection(entry.collection);
        return entry.mixed ? withMixedStateDash(std::move(image)) : image;
    }
    static void apply(const QPointer<QAction>& item, const QImage& image)
    {
        // A late image for an item that has gone lands nowhere; no image keeps the old icon.
        if (!item || image.isNull())
            return;
        // QPixmap belongs to the GUI thread, which is why the worker hands over a QImage and the
        // conversion waits until here.
        item->setIcon(QIcon(QPixmap::fromImage(image)));
        item->setProperty("previewImage", QVariant::fromValue(image));
    }
};

namespace {

// The cancel flag of the job a menu is running, kept on the menu so a new opening stops the old.
class PreviewJobHandle : public QObject {
public:
    explicit PreviewJobHandle(QMenu& menu) : QObject(&menu) { setObjectName("FilterMenuPreviewJob"); }
    // The handle is a child of the menu, so deleting the menu also cancels its job.
    ~PreviewJobHandle() override { stop(); }
    void replace(std::shared_ptr<std::atomic<bool>> flag)
    {
        // The old flag must be set before it is let go; otherwise the earlier job would go on
        // rendering and replace icons of the new opening.
        stop();
        m_flag = std::move(flag);
    }
    void stop()
    {
        if (m_flag)
            m_flag->store(true);
    }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

} // namespace

std::shared_ptr<FilterMenuBuilder::PreviewJob> FilterMenuBuilder::collectPreviewJob(QMenu& menu)
{
    auto job = std::make_shared<PreviewJob>();
    std::shared_ptr<platform::Object> previousObject;
    bool anyObjectSeen = false;
    std::shared_ptr<PreviewRun> run;
    for (QAction* item : menu.actions()) {
        const platform::Value represented = MenuItemRepresentedObject::get(*item);
        const platform::ValueDictionary* dictionary = represented.asDictionary();
        if (!dictionary)
            continue;
        auto value = [dictionary](const char* key) {
            const auto found = dictionary->find(key);
            return found == dictionary->end() ? platform::Value() : found->second;
        };
        const auto object = value("object").objectAs<MNBaseObject>();
        // Items that share a preview object share one run; the first of them sets its width.
        if (!anyObjectSeen || object != previousObject) {
            // Only the item just before is compared, so objects in the order A, A, B, A give three
            // runs. Builders give all items of a menu the same object, which makes one run per
            // menu.
            run.reset();
            if (object) {
                std::int64_t width = value("previewImageWidth").int64Value();
                if (width <= 0)
                    width = kPreviewImageWidth;
                std::optional<std::string> colorSpace;
                if (const platform::Value space = value("colorSpace"); !space.isNull())
                    colorSpace = space.stringValue();
                run = std::make_shared<PreviewRun>(object, value("contentScale").doubleValue(), int(width), colorSpace);
            }
            previousObject = object;
            anyObjectSeen = true;
        }
        // Items without a preview object, or whose object could not be copied, keep the icon they
        // have.
        if (!run || !run->object())
            continue;
        PreviewJob::Entry entry;
        entry.item = item;
        entry.run = run;
        entry.mixed = item->property("mixedState").toBool();
        // A class needs no copy because render creates the filter from it. A suggestion or shared
        // style is copied now, on the main thread, so that later edits to the original cannot
        // reach the worker.
        if (const platform::Value name = value("filterClass"); !name.isNull())
            entry.filterClass = MNFilterClass::named(name.stringValue());
        if (!entry.filterClass)
            if (const auto filter = value("filter").objectAs<MNBaseFilter>())
                entry.filter = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
        if (!entry.filterClass && !entry.filter)
            if (const auto collection = value("filterCollection").objectAs<MNFilterCollection>())
                entry.collection = platform::copyAs<MNFilterCollection>(std::static_pointer_cast<platform::Object>(collection));
        if (entry.filterClass || entry.filter || entry.collection)
            job->entries.push_back(std::move(entry));
    }
    return job;
}

void FilterMenuBuilder::menuNeedsUpdate(QMenu& menu)
{
    auto job = collectPreviewJob(menu);
    auto* handle = menu.findChild<PreviewJobHandle*>("FilterMenuPreviewJob", Qt::FindDirectChildrenOnly);
    if (!handle) {
        // Created at the first opening and found by its object name afterwards, so the hide signal
        // is connected just once per menu.
        handle = new PreviewJobHandle(menu);
        QObject::connect(&menu, &QMenu::aboutToHide, handle, [handle] { handle->stop(); });
    }
    // Done before the check for an empty job, so that reopening a menu that has nothing left to
    // draw still stops the previous job.
    handle->replace(job->cancelled);
    if (job->entries.empty())
        return;
    // Raised before the job is queued, so the count already includes it when this function
    // returns.
    ++runningJobs();
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive).async([job] {
        for (const auto& entry : job->entries) {
            // Cancelling takes effect between items; a render that has begun runs to its end.
            if (job->cancelled->load())
                break;
            QImage image = PreviewJob::render(entry);
            if (image.isNull())
                continue;
            // The flag is tested again on the main thread because the menu may have closed after
            // this image was posted. The block holds the flag and not the job, so waiting icons do
            // not keep the copied objects alive.
            platform::Dispatch::mainQueue().async([item = entry.item, image, cancelled = job->cancelled] {
                if (!cancelled->load())
                    PreviewJob::apply(item, image);
            });
        }
        // The run objects go with the last reference, on whichever thread drops it.
        platform::Dispatch::mainQueue().async([] { --runningJobs(); });
    });
}

void FilterMenuBuilder::drawPreviewsOfMenuNow(QMenu& menu)
{
    // The same collecting, rendering and applying steps without queue, cancel flag or job count,
    // so the icons are in place on return.
    const auto job = collectPreviewJob(menu);
    for (const auto& entry : job->entries)
        PreviewJob::apply(entry.item, PreviewJob::render(entry));
}

int FilterMenuBuilder::runningPreviewJobs()
{
    return runningJobs().load();
}

// --- Adding --------------------------------------------------------------------------------------

FilterMenuBuilder::FilterList FilterMenuBuilder::addFilterClassOrFilterToObjectsRemovingMaskReplaceFilter(
    const MNFilterClass& filterClass, const std::shared_ptr<MNBaseFilter>& filter, const MNBaseObjectList& objects,
    bool removeMaskReplaceFilters)
{
    if (removeMaskReplaceFilters)
        for (const auto& object : objects) {
            const auto style = object ? object->filterCollection() : nullptr;
            if (!style)
                continue;
            // The loop walks a copy of the list, since removing a filter changes the style's own
            // list.
            const auto snapshot = style->filters();
            for (const auto& existing : snapshot)
                if (existing && existing->filterType() == 2)
                    style->removeFilter(existing);
        }
    FilterList added;
    // When only a class is given, the first object with a style gets the new filter itself and
    // later ones get copies of it. The copies are taken after the first was added, so they start
    // from the values it was given there.
    std::shared_ptr<MNBaseFilter> firstNew;
    for (const auto& object : objects) {
        const auto style = object ? object->filterCollection() : nullptr;
        if (!style)
            continue;
        // A filter belongs to one style: every object gets one of its own.
        std::shared_ptr<MNBaseFilter> made;
        if (filter)
            made = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
        else if (!firstNew)
            made = firstNew = filterClass ? filterClass.newFilter() : nullptr;
        else
            made = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(firstNew));
        // Objects that are null, have no style or yield no filter add nothing to the result. The
        // list can thus be shorter than the objects: {A, null, B} gives at most two filters, and
        // positions need not match.
        if (!made)
            continue;
        style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(made, object);
        added.push_back(made);
    }
    return added;
}

void FilterMenuBuilder::applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
    const MNFilterClass& filterClass, const std::shared_ptr<MNBaseFilter>& filter, const MNBaseObjectList& objects,
    DidAddAction didAdd, QWidget* modalSheetWindow)
{
    // The class decides whether a question is needed; when only a filter is given, its class is
    // looked up from it. With neither, nothing is added and didAdd is not called.
    const MNFilterClass chosen = filterClass ? filterClass : (filter ? MNFilterClass::ofFilter(*filter) : MNFilterClass());
    if (!chosen)
        return;
    // Everything is captured by value because the answer may arrive after this function has
    // returned. The class is passed on as given, even when empty, since the adding step then
    // copies the filter.
    auto addAndTell = [chosenClass = filterClass, filter, objects, didAdd](bool remove) {
        const auto added = addFilterClassOrFilterToObjectsRemovingMaskReplaceFilter(chosenClass, filter, objects, remove);
        if (didAdd)
            didAdd(added, objects);
    };
    bool ask = false;
    // Only a new fill can raise the question, and only if at least one object already has a fill
    // that it could replace.
    if (chosen->filterType() == 2)
        ask = std::any_of(objects.begin(), objects.end(),
                          [](const auto& object) { return object && object->hasMaskReplaceFilters(); });
    if (!ask) {
        addAndTell(false);
        return;
    }
    FilterSelectWidget::Question question;
    question.messageText = coreText("_FilterSelectWidget_ReplaceFillAlertMessage");
    question.informativeText = coreText("_FilterSelectWidget_ReplaceFillAlertInformative");
    question.buttons = {coreText("_FilterSelectWidget_ReplaceFillAlertReplaceFillButton"),
                        coreText("_FilterSelectWidget_ReplaceFillAlertAddFillButton"), coreText("_Common_Cancel")};
    question.window = modalSheetWindow;
    // Answer 1000 removes the existing fills before adding, and 1001 adds on top of them. With any
    // other answer the objects stay unchanged and didAdd is not called.
    FilterSelectWidget::askQuestion(question, [addAndTell](int answer) {
        if (answer == 1000 || answer == 1001)
            addAndTell(answer == 1000);
    });
}
