/*
 * Renders the missing thumbnails of a section on worker threads and sorts names so that numbers
 * compare by value. A pass collects the entries without a thumbnail, hands each to the worker pool
 * and posts the callback to the main queue. The workers hold the running flag, the cancel flag and
 * a countdown by shared pointer and do not touch the section itself. The destructor cancels and
 * waits before the members go.
 */
#include "app/shell/startup/StartupWindowControllerSections.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"

#include "platform/foundation/DispatchQueue.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <chrono>

void StartupWindowControllerSubSection::removeDocument(const StartupDocumentPointer& document)
{
    // Matches by pointer, not by content; an entry that is not in the list changes nothing.
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
}

bool StartupWindowControllerSection::hasDocuments() const
{
    return std::any_of(m_subSections.begin(), m_subSections.end(),
                       [](const auto& subSection) { return !subSection->documents().empty(); });
}

StartupWindowControllerSection::~StartupWindowControllerSection()
{
    cancelQueryingImagesAndWait();
}

void StartupWindowControllerSection::cancelQueryingImagesAndWait()
{
    m_thumbnailsCancelled->store(true);
    // Skipped blocks still run and count down, so the running flag is cleared by the time the wait
    // ends.
    m_thumbnailTasks.wait();
    // A pass of its own for whatever comes next: the skipped entries are rendered then.
    m_thumbnailsCancelled = std::make_shared<std::atomic<bool>>(false);
}

void StartupWindowControllerSection::startQueryingImages(std::function<void()> onEachThumbnail)
{
    if (m_isQueryingThumbnails->load()) {
        // One pass at a time: ask again once this one has had time to end.
        platform::DispatchQueue::main().after(0.5, [this, alive = std::weak_ptr<bool>(m_alive), onEachThumbnail] {
            // The weak pointer expires with the section, so a retry that comes due later does not
            // touch it.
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
    // Must come before the flag is raised: with no worker to count down, nothing would lower it
    // again.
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
        m_thumbnailTasks.async(
            platform::DispatchQueue::global(platform::QualityOfService::UserInteractive),
            [document, scale, remaining, flag = m_isQueryingThumbnails, cancelled = m_thumbnailsCancelled, onEachThumbnail,
             start, count] {
                if (!cancelled->load()) {
                    document->generateThumbnailWithSizeAndContentsScale(sizeToRequestThumbnail(), scale);
                    platform::DispatchQueue::main().async(onEachThumbnail);
                }
                // fetch_sub returns the value before the subtraction: with 3 entries the workers
                // get 3, 2 and 1, and the one that gets 1 ends the pass. Cancelled entries count
                // too, or the flag would stay up and later requests would only keep retrying.
                if (remaining->fetch_sub(1) == 1) {
                    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    qDebug("Took %.2f to render %d sampled documents", seconds, count);
                    flag->store(false);
                }
            });
    }
}

namespace {

// Runs of digits compare by value, other characters without regard to case; the system
// collator cannot be relied on for numbers (it is not always built with them).
int compareNaturally(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i]));
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j]));
        if (digitA && digitB) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])))
                ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])))
                ++endB;
            std::size_t startA = i, startB = j;
            // Leading zeros are dropped but the last digit stays, so "000" is compared as "0".
            while (startA + 1 < endA && a[startA] == '0')
                ++startA;
            while (startB + 1 < endB && b[startB] == '0')
                ++startB;
            // Without leading zeros the longer run is the larger number ("10" against "9"), and
            // runs of equal length compare as text. No run is converted, so none can overflow.
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB ? -1 : 1;
            if (int c = a.compare(startA, endA - startA, b, startB, endB - startB); c != 0)
                return c < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Only leading zeros or case can differ here: "a02" and "a2" have the same value, and the
    // plain comparison puts "a02" first. Just identical names count as equal, so the sorted order
    // does not depend on the input order.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace

std::vector<std::string> startupWindowSortedNaturally(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return compareNaturally(a, b) < 0; });
    return names;
}

StartupWindowControllerTypographySuggestionsSection::StartupWindowControllerTypographySuggestionsSection(QString title, QIcon icon)
    : StartupWindowControllerBaseSection(std::move(title), std::move(icon)),
      m_input(MNObjectsContainerNameTypographySuggestionsGeneratorInput::create())
{
}
