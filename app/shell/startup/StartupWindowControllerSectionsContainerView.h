#pragma once

// The right side of the start-up window: builds the sections once (new documents, samples,
// typography, one per preset category, recent documents), keeps the new-document and recent
// sections current and shows the front section's view.

#include "app/shell/startup/StartupWindowControllerSections.h"
#include "platform/foundation/ObserverToken.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class StartupWindowControllerBaseSectionContainerView;

inline constexpr const char* StartupWindowControllerSectionsContainerView_LastFrontSectionIndexKey =
    "StartupWindowControllerSectionsContainerView_LastFrontSectionIndex";

class StartupWindowControllerSectionsContainerView : public QWidget {
public:
    explicit StartupWindowControllerSectionsContainerView(QWidget* parent = nullptr);
    ~StartupWindowControllerSectionsContainerView() override;

    const std::vector<std::shared_ptr<StartupWindowControllerBaseSection>>& sections() const { return m_sections; }
    const std::shared_ptr<StartupWindowControllerBaseSection>& frontSection() const { return m_frontSection; }
    StartupWindowControllerBaseSectionContainerView* frontSectionView() const { return m_frontSectionView; }
    const std::shared_ptr<StartupWindowControllerSection>& newDocumentsSection() const { return m_newDocumentsSection; }
    const std::shared_ptr<StartupWindowControllerSection>& samplesSection() const { return m_samplesSection; }
    const std::shared_ptr<StartupWindowControllerSection>& recentDocumentsSection() const { return m_recentDocumentsSection; }
    // The configurable presets' sections, in the order of their categories' first presets.
    const std::vector<std::shared_ptr<StartupWindowControllerSection>>& presetSections() const { return m_presetSections; }
    int indexOfSection(const std::shared_ptr<StartupWindowControllerBaseSection>& section) const;

    void setFrontSection(const std::shared_ptr<StartupWindowControllerBaseSection>& section);
    // Observers of the front section (the left bar).
    void setFrontSectionObserver(std::function<void()> observer) { m_frontSectionObserver = std::move(observer); }

    void startQueryingImagesIfNecessary();
    void delayedStartQueryingImagesIfNecessary();
    // Drops a pending request and waits for the thumbnails being rendered (the window closes).
    void stopQueryingImages();
    void updateNewDocumentsSection();
    void updateRecentDocumentsSection();
    // The folder the samples are read from (the application's resources unless a test sets one).
    static std::string samplesFolder();
    static void setSamplesFolderForTesting(std::string folder);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void buildSections();
    void buildPresetSections();
    void appearanceChanged();

    std::vector<std::shared_ptr<StartupWindowControllerBaseSection>> m_sections;
    std::shared_ptr<StartupWindowControllerBaseSection> m_frontSection;
    std::shared_ptr<StartupWindowControllerSection> m_newDocumentsSection;
    std::shared_ptr<StartupWindowControllerSection> m_samplesSection;
    std::shared_ptr<StartupWindowControllerSection> m_recentDocumentsSection;
    std::vector<std::shared_ptr<StartupWindowControllerSection>> m_presetSections;
    QWidget* m_sectionContainerView = nullptr;
    StartupWindowControllerBaseSectionContainerView* m_frontSectionView = nullptr;
    std::function<void()> m_frontSectionObserver;
    platform::ObserverToken m_recentObserver;
    platform::ObserverToken m_appearanceObserver;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_queryGeneration = 0;
};
