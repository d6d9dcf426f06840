#include "app/shell/startup/StartupWindowControllerSections.h"

#include "platform/foundation/DispatchQueue.h"

#include <QCollator>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>

void StartupWindowControllerSubSection::removeDocument(const StartupDocumentPointer& document)
{
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
}

bool StartupWindowControllerSection::hasDocuments() const
{
    return std::any_of(m_subSections.begin(), m_subSections.end(),
                       [](const auto& subSection) { return !subSection->documents().empty(); });
}

void StartupWindowControllerSection::startQueryingImages(std::function<void()> onEachThumbnail)
{
    if (m_isQueryingThumbnails->load()) {
        // One pass at a time: ask again once this one has had time to end.
        platform::DispatchQueue::main().after(0.5, [this, alive = std::weak_ptr<bool>(m_alive), onEachThumbnail] {
            if (alive.lock())
                startQueryingImages(onEachThumbnail);
        });
        return;
    }
    std::vector<StartupDocumentPointer> missing;
    for (const auto& subSection : m_subSections)
        for (const auto& document : subSection->documents())
            if (!document->hasThumbnailImage())
                missing.push_back(document);
    if (missing.empty())
        return;
    m_isQueryingThumbnails->store(true);
    double scale = 1.0;
    for (QScreen* screen : QGuiApplication::screens())
        scale = std::max(scale, screen->devicePixelRatio());
    auto remaining = std::make_shared<std::atomic<int>>(int(missing.size()));
    const auto start = std::chrono::steady_clock::now();
    const int count = int(missing.size());
    for (auto& document : missing) {
        platform::DispatchQueue::global(platform::QualityOfService::UserInteractive)
            .async([document, scale, remaining, flag = m_isQueryingThumbnails, onEachThumbnail, start, count] {
                document->generateThumbnailWithSizeAndContentsScale(sizeToRequestThumbnail(), scale);
                platform::DispatchQueue::main().async(onEachThumbnail);
                if (remaining->fetch_sub(1) == 1) {
                    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    qDebug("Took %.2f to render %d sampled documents", seconds, count);
                    flag->store(false);
                }
            });
    }
}

std::vector<std::string> startupWindowSortedNaturally(std::vector<std::string> names)
{
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
    });
    return names;
}
