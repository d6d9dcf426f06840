/*
 * Builds the list of sections once, then shows one of them at a time in a child widget.
 * setFrontSection replaces the view, saves the section's position and tells the observer. The
 * new-document and recent sections are updated in place: known entries are kept, and the front
 * view is rebuilt if it shows the section. Thumbnail requests go to the front view, at once or
 * after a delay that a later request restarts, while stopQueryingImages cancels the passes of the
 * document sections.
 */
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"

#include "app/inspector/ApplicationDocuments.h"
#include "app/shell/startup/StartupShowcaseImages.h"
#include "app/shell/startup/StartupWindowControllerSectionViews.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QEvent>

#include <algorithm>
#include <map>

namespace {

std::string& samplesFolderOverride()
{
    static std::string folder;
    return folder;
}

QString coreText(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("core")->localizedStringForKey(key));
}

QIcon iconNamed(const char* name)
{
    return startupWindowIconNamed(name);
}

std::string stringAt(const platform::ValueDictionary& dictionary, const char* key)
{
    auto it = dictionary.find(key);
    return it == dictionary.end() ? std::string() : it->second.stringValue();
}

bool isCategoryHeader(const platform::ValueDictionary& dictionary)
{
    // rfind with position 0 matches only at the start, so "A---" is no header, and neither is a
    // dictionary without a name.
    return stringAt(dictionary, "name").rfind("---", 0) == 0;
}

} // namespace

std::string StartupWindowControllerSectionsContainerView::samplesFolder()
{
    if (!samplesFolderOverride().empty())
        return samplesFolderOverride();
    return platform::FileSystem::appendingPathComponent(platform::Bundle::named("app")->bundlePath(), "SamplesMondrel");
}

void StartupWindowControllerSectionsContainerView::setSamplesFolderForTesting(std::string folder)
{
    // buildSections reads the folder once, so this takes effect only for views constructed
    // afterwards.
    samplesFolderOverride() = std::move(folder);
}

StartupWindowControllerSectionsContainerView::StartupWindowControllerSectionsContainerView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("sectionsContainerView");
    // No section is in front yet, so the updates made while building touch no view. The observers
    // come after this because their callbacks dereference the sections made here.
    buildSections();
    m_sectionContainerView = new QWidget(this);
    m_sectionContainerView->setGeometry(rect());
    m_recentObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MyDocumentController_RecentDocumentsChangedNotificationName, nullptr,
        [this](const platform::Notification&) { updateRecentDocumentsSection(); });
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr,
        [this](const platform::Notification&) { appearanceChanged(); });
}

StartupWindowControllerSectionsContainerView::~StartupWindowControllerSectionsContainerView() = default;

void StartupWindowControllerSectionsContainerView::buildSections()
{
    m_newDocumentsSection = std::make_shared<StartupWindowControllerSection>(
        coreText("_StartupWindow_NewDocumentCategory"), iconNamed("StartupWindow_NewDocumentIcon"));
    m_sections.push_back(m_newDocumentsSection);
    updateNewDocumentsSection();

    m_samplesSection = std::make_shared<StartupWindowControllerSection>(coreText("_StartupWindow_ShowcaseCategory"),
                                                                        iconNamed("StartupWindow_ShowcaseIcon"));
    auto samples = std::make_shared<StartupWindowControllerSubSection>();
    const std::string folder = samplesFolder();
    // If the folder cannot be listed, the section still gets its one sub-section, with no entries.
    if (auto names = platform::FileSystem::contentsOfDirectory(folder)) {
        for (const auto& name : startupWindowSortedNaturally(*names))
            if (platform::FileSystem::pathExtension(name) == "mondrel")
                samples->addDocument(std::make_shared<StartupWindowControllerSectionSampleDocument>(
                    platform::FileSystem::appendingPathComponent(folder, name)));
    }
    m_samplesSection->addSubSection(samples);
    m_sections.push_back(m_samplesSection);

    m_sections.push_back(std::make_shared<StartupWindowControllerTypographySuggestionsSection>(
        coreText("_StartupWindow_TypographySuggestionsCategory"), iconNamed("StartupWindow_TypographySuggestionsIcon")));

    buildPresetSections();

    m_recentDocumentsSection = std::make_shared<StartupWindowControllerSection>(
        coreText("_StartupWindow_RecentDocumentsCategory"), iconNamed("StartupWindow_RecentDocumentsIcon"));
    m_recentDocumentsSection->setNoDocumentsPlaceholderString(coreText("_StartupWindow_RecentDocumentsCategory_EmptyPlaceholder"));
    m_sections.push_back(m_recentDocumentsSection);
    updateRecentDocumentsSection();
}

void StartupWindowControllerSectionsContainerView::buildPresetSections()
{
    // One section per category and one sub-section per sub-category, each in the order of its
    // first preset in the registry. Only names are read here: the documents wait for the
    // thumbnails.
    std::map<std::string, std::shared_ptr<StartupWindowControllerSection>> sectionsByCategory;
    // The category is part of the key, so the same sub-category name in two categories gives two
    // sub-sections. Both maps serve lookup only; the order shown comes from the push_back and
    // addSubSection calls.
    std::map<std::string, std::shared_ptr<StartupWindowControllerSubSection>> subSectionsByName;
    // Looked up when called, since the view may not be inside its final window while the
    // constructor runs.
    auto alertWindow = [this]() -> QWidget* { return window(); };
    for (const auto* presetClass : MNBaseConfigurableObjectsContainerPreset::allAvailablePresetClasses()) {
        auto preset = MNBaseConfigurableObjectsContainerPreset::createPresetOfClass(*presetClass);
        if (!preset)
            continue;
        const std::string category = preset->categoryName();
        auto& section = sectionsByCategory[category];
        if (!section) {
            section = std::make_shared<StartupWindowControllerSection>(
                QString::fromStdString(category), iconNamed(preset->categoryIconImageName().c_str()));
            m_sections.push_back(section);
            m_presetSections.push_back(section);
        }
        const std::string subCategory = preset->subCategoryName();
        auto& subSection = subSectionsByName[category + " " + subCategory];
        if (!subSection) {
            subSection = std::make_shared<StartupWindowControllerSubSection>(QString::fromStdString(subCategory));
            section->addSubSection(subSection);
        }
        // The preset is moved into its entry, so its names have to be read before this line.
        subSection->addDocument(std::make_shared<StartupWindowControllerSectionPresetDocument>(std::move(preset), alertWindow));
    }
}

int StartupWindowControllerSectionsContainerView::indexOfSection(
    const std::shared_ptr<StartupWindowControllerBaseSection>& section) const
{
    auto it = std::find(m_sections.begin(), m_sections.end(), section);
    return it == m_sections.end() ? -1 : int(it - m_sections.begin());
}

void StartupWindowControllerSectionsContainerView::updateNewDocumentsSection()
{
    auto& section = *m_newDocumentsSection;
    // k is the position of the next sub-section. A repeated call walks the same sub-sections by
    // position and adds only what is new; titles are set at creation, and entries gone from the
    // list stay. If "---Paper" with two sizes later gains a third, the second call reuses
    // sub-section 0 and adds one entry.
    std::size_t k = 0;
    std::shared_ptr<StartupWindowControllerSubSection> current;
    for (const auto& value : MNObjectsContainer::allSizeSuggestionDictionaries()) {
        const auto* dictionary = value.asDictionary();
        if (!dictionary)
            continue;
        const bool header = isCategoryHeader(*dictionary);
        if (!current || header) {
            if (k < section.subSections().size()) {
                current = section.subSections()[k];
            } else {
                const std::string name = stringAt(*dictionary, "name");
                // "---Paper" gives the title "Paper", a header of just "---" keeps its dashes, and
                // sizes listed before the first header get an untitled sub-section.
                current = std::make_shared<StartupWindowControllerSubSection>(
                    QString::fromStdString(header && name.size() > 3 ? name.substr(3) : (header ? name : std::string())));
                section.addSubSection(current);
            }
            ++k;
        }
        if (header)
            continue;
        // Equal dictionaries count as the same suggestion, so a duplicate within a sub-section is
        // shown once.
        const bool present = std::any_of(current->documents().begin(), current->documents().end(), [&](const auto& entry) {
            auto* size = dynamic_cast<StartupWindowControllerSectionSizeSuggestionDocument*>(entry.get());
            return size && size->sizeSuggestionDictionary() == *dictionary;
        });
        if (!present)
            current->addDocument(std::make_shared<StartupWindowControllerSectionSizeSuggestionDocument>(*dictionary));
    }
    // Without a view on this section there is nothing to rebuild; setFrontSection builds one from
    // the updated section later.
    if (m_frontSection == m_newDocumentsSection)
        if (auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(m_frontSectionView)) {
            view->rebuildSubviews();
            view->startQueryingImages();
        }
}

void StartupWindowControllerSectionsContainerView::updateRecentDocumentsSection()
{
    auto& section = *m_recentDocumentsSection;
    if (section.subSections().empty())
        section.addSubSection(std::make_shared<StartupWindowControllerSubSection>());
    auto& subSection = *section.subSections().front();
    std::vector<StartupDocumentPointer> kept;
    for (const auto& path : ApplicationDocuments::shared().recentDocumentURLs()) {
        // Files of another type, missing files and files in a trash folder are passed over, and an
        // entry made earlier for such a path is removed below.
        if (platform::FileSystem::pathExtension(path) != "mondrel" || !platform::FileSystem::fileExists(path) ||
            path.find("/.Trash/") != std::string::npos || path.find("/Trash/files/") != std::string::npos)
            continue;
        StartupDocumentPointer entry;
        for (const auto& candidate : subSection.documents()) {
            auto* recent = dynamic_cast<StartupWindowControllerSectionRecentDocument*>(candidate.get());
            if (recent && recent->path() == path)
                entry = candidate;
        }
        if (!entry) {
            entry = std::make_shared<StartupWindowControllerSectionRecentDocument>(path);
            subSection.addDocument(entry);
        }
        // The cast holds because entry was either matched by the dynamic_cast or just created as
        // this type.
        static_cast<StartupWindowControllerSectionRecentDocument&>(*entry).removeThumbnailIfOutdated();
        kept.push_back(entry);
    }
    // A copy, because removeDocument changes the vector that documents() refers to, and its
    // argument must not refer into that vector.
    const auto documents = subSection.documents();
    for (const auto& entry : documents)
        if (std::find(kept.begin(), kept.end(), entry) == kept.end())
            subSection.removeDocument(entry);
    if (m_frontSection == m_recentDocumentsSection)
        if (auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(m_frontSectionView)) {
            view->rebuildSubviews();
            view->startQueryingImages();
        }
}

void StartupWindowControllerSectionsContainerView::setFrontSection(
    const std::shared_ptr<StartupWindowControllerBaseSection>& section)
{
    // indexOfSection gives -1 for a section that is not in m_sections, so only its members get a
    // view. Setting the current section again does nothing, and the observer is not called.
    if (!section || section == m_frontSection || indexOfSection(section) < 0)
        return;
    m_frontSection = section;
    // Deleted at once, not with deleteLater: a handler running inside the old view must not use
    // that view after this call. The old section stays in m_sections, so a pass it has running
    // goes on.
    delete m_frontSectionView;
    m_frontSectionView = nullptr;
    if (section->viewClass() == StartupWindowControllerBaseSection::ViewKind::TypographySuggestions)
        m_frontSectionView = new StartupWindowControllerTypographySuggestionsSectionContainerView(
            std::static_pointer_cast<StartupWindowControllerTypographySuggestionsSection>(section), m_sectionContainerView);
    else
        m_frontSectionView = new StartupWindowControllerSectionContainerView(
            std::static_pointer_cast<StartupWindowControllerSection>(section), m_sectionContainerView);
    // The size comes first, so buildViews can lay out for the real width. Qt does not by itself
    // show a child added to a visible parent, hence show().
    m_frontSectionView->setGeometry(m_sectionContainerView->rect());
    m_frontSectionView->buildViews();
    m_frontSectionView->show();
    delayedStartQueryingImagesIfNecessary();
    // What is saved is the position in m_sections, so a section or preset category added before
    // this one makes the saved number mean another section.
    platform::UserDefaults::standard().setIntegerForKey(indexOfSection(section),
                                                         StartupWindowControllerSectionsContainerView_LastFrontSectionIndexKey);
    if (m_frontSectionObserver)
        m_frontSectionObserver();
}

void StartupWindowControllerSectionsContainerView::startQueryingImagesIfNecessary()
{
    // A later request within the 0.4 seconds replaces the earlier one.
    const int generation = ++m_queryGeneration;
    // Requests at 0 and 0.2 seconds get generations 1 and 2: the first block finds the counter at
    // 2 and stops, the second runs at 0.6. The alive check comes first because m_queryGeneration
    // belongs to the view.
    platform::DispatchQueue::main().after(0.4, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (alive.lock() && generation == m_queryGeneration)
            delayedStartQueryingImagesIfNecessary();
    });
}

void StartupWindowControllerSectionsContainerView::stopQueryingImages()
{
    // Raising the counter makes a waiting block stale. The loop goes beyond the front section, as
    // one shown earlier may still have a pass running.
    ++m_queryGeneration;
    for (const auto& section : m_sections)
        if (auto documents = std::dynamic_pointer_cast<StartupWindowControllerSection>(section))
            documents->cancelQueryingImagesAndWait();
}

void StartupWindowControllerSectionsContainerView::delayedStartQueryingImagesIfNecessary()
{
    // Despite its name this method does not wait; the delay lies in
    // startQueryingImagesIfNecessary. A request made while the window is hidden is dropped, so
    // another is needed once it is shown.
    if (window() && window()->isVisible() && m_frontSectionView)
        m_frontSectionView->startQueryingImages();
}

void StartupWindowControllerSectionsContainerView::resizeEvent(QResizeEvent*)
{
    m_sectionContainerView->setGeometry(rect());
    if (m_frontSectionView)
        m_frontSectionView->setGeometry(m_sectionContainerView->rect());
}

void StartupWindowControllerSectionsContainerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

void StartupWindowControllerSectionsContainerView::appearanceChanged()
{
    // The size previews are drawn in the appearance's colours.
    for (const auto& subSection : m_newDocumentsSection->subSections())
        for (const auto& entry : subSection->documents())
            entry->forceRemoveThumbnailImage();
    // When another section is in front, the dropped thumbnails stay missing until setFrontSection
    // brings this one up.
    if (m_frontSection == m_newDocumentsSection && m_frontSectionView)
        m_frontSectionView->startQueryingImages();
}
