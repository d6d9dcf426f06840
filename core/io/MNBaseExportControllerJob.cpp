/*
 * Holds the settings common to export jobs and carries a finished result from a temporary location
 * to its destination. Setters store a value inside a change announcement and then inform the
 * delegates, while init() and decoding write the fields directly and stay silent. During an
 * export, createCompositorForObjectsContainer() sets up the drawing, writeResultData() fills the
 * temporary file, and copyTemporaryResultToFinalURL() puts that result in place. The progress
 * handler is the one piece of state guarded by a lock. Failures come back as an optional error,
 * where an empty one means success.
 */
#include "core/io/MNBaseExportControllerJob.h"

#include "core/helpers/HVColorHelper.h"
#include "core/io/MNBaseExportControllerJobDelegate.h"
#include "core/io/MNCompositorEPSPDFGenerationView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileURL.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// Decoding looks for a colour object under the first key and turns to the text under the second
// only when the first gives none. Archiving passes the first key to the colour helper.
constexpr const char* kCustomColorKey = "platformCustomBackgroundColor";
constexpr const char* kCustomColorStringKey = "platformCustomBackgroundColor_ColorString";

// Order and duplicates are kept, and an empty vector becomes an empty array, which is not the same
// as a null value.
platform::Value stringsValue(const std::vector<std::string>& strings)
{
    platform::ValueArray array;
    array.reserve(strings.size());
    for (const auto& string : strings)
        array.emplace_back(string);
    return platform::Value(std::move(array));
}

// Strings of an array value; other elements are left out.
std::vector<std::string> stringsOf(const platform::Value& value)
{
    // A value that is not an array gives an empty list, so callers that must tell null from empty
    // test the value first.
    std::vector<std::string> strings;
    if (const platform::ValueArray* array = value.asArray())
        for (const platform::Value& element : *array)
            if (const std::string* text = element.asString())
                strings.push_back(*text);
    return strings;
}

// "r;g;b" or "r;g;b;a" where every part is a whole finite number; anything else is no colour.
std::optional<platform::Color> strictColorFromString(std::string_view text)
{
    std::vector<float> parts;
    std::size_t start = 0;
    for (;;) {
        // Without a further separator the part runs to the end of the text. "1;0;0;" therefore has
        // an empty fourth part and is refused, not read as three parts.
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        float value = 0;
        // from_chars ignores the locale and stops at the first character it cannot use. Comparing
        // its end pointer with the end of the part is what refuses "0.5x".
        const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        // Numbers outside the range are limited, not refused: "2;0;0" reads as "1;0;0".
        parts.push_back(std::clamp(value, 0.0f, 1.0f));
        if (end == text.size())
            break;
        start = end + 1;
    }
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    // With three parts the alpha is 1, so the colour is opaque.
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(parts[0], parts[1], parts[2],
                                                             parts.size() == 4 ? parts[3] : 1.0f);
}

// Size in bytes, or -1 when nothing exists at the path or its status cannot be read. The status is
// that of the item itself, so a symbolic link counts as 0.
std::int64_t sizeOfItem(const fs::path& path)
{
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return -1;
    if (fs::is_regular_file(status)) {
        const auto size = fs::file_size(path, error);
        return error ? -1 : std::int64_t(size);
    }
    if (!fs::is_directory(status))
        return 0;
    // A folder counts as the sum of the regular files at all depths below it. If listing fails
    // partway, the loop ends and the sum so far is returned.
    std::int64_t total = 0;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code itemError;
        if (it->is_regular_file(itemError))
            total += std::int64_t(it->file_size(itemError));
    }
    return total;
}

} // namespace

const platform::ClassInfo& MNBaseExportControllerJob::classInfo()
{
    using Job = MNBaseExportControllerJob;
    // Built once, on the first call, and then shared. baseSettingsEqual() compares these objects
    // by address, so each class needs exactly one.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Job>("MNBaseExportControllerJob", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("showBackgroundObjects", &Job::showBackgroundObjects, &Job::setShowBackgroundObjects)
            .property("backgroundColorMode", &Job::backgroundColorMode, &Job::setBackgroundColorMode)
            .property("isInCustomBackgroundColorMode", &Job::isInCustomBackgroundColorMode)
            .property(
                "platformCustomBackgroundColor",
                [](const Job& job) {
                    // The absence of a colour is shown to users of the property as a null value.
                    return job.platformCustomBackgroundColor() ? platform::Value(*job.platformCustomBackgroundColor())
                                                               : platform::Value();
                },
                [](Job& job, const platform::Value& value) {
                    // Any value that is not a colour, null included, removes the custom colour.
                    const platform::Color* color = value.asColor();
                    job.setPlatformCustomBackgroundColor(color ? std::optional<platform::Color>(*color) : std::nullopt);
                })
            .property(
                "objectContainerIdentifiersToExport",
                [](const Job& job) {
                    return job.objectContainerIdentifiersToExport() ? stringsValue(*job.objectContainerIdentifiersToExport())
                                                                     : platform::Value();
                },
                [](Job& job, const platform::Value& value) {
                    // Null means no choice was made and clears the list. Another value that is not
                    // an array is stored as an empty list; both lead the canvas lookups to their
                    // replacement.
                    if (value.isNull())
                        job.setObjectContainerIdentifiersToExport(std::nullopt);
                    else
                        job.setObjectContainerIdentifiersToExport(stringsOf(value));
                })
            .property("previewZoomFactor", &Job::previewZoomFactor, &Job::setPreviewZoomFactor)
            .property("previewBackgroundMode", &Job::previewBackgroundMode, &Job::setPreviewBackgroundMode)
            .dependentKey("isInCustomBackgroundColorMode", {"backgroundColorMode"})
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseExportControllerJob)

MNBaseExportControllerJob::MNBaseExportControllerJob() = default;
MNBaseExportControllerJob::~MNBaseExportControllerJob() = default;

std::shared_ptr<MNBaseExportControllerJob> MNBaseExportControllerJob::create()
{
    // init() is a separate step because decoding and copying also run it, on objects that were
    // made elsewhere. A job built without it has no temporary location.
    auto job = std::make_shared<MNBaseExportControllerJob>();
    job->init();
    return job;
}

void MNBaseExportControllerJob::init()
{
    // The fields are assigned directly, so no announcement is made and no delegate is called while
    // the defaults go in.
    m_urlToFinallySaveTo.reset();
    m_objectContainerIdentifiersToExport.reset();
    // Mode 1 takes the background from the canvas, 2 takes the custom colour below, and any other
    // value gives no background.
    m_backgroundColorMode = 1;
    m_platformCustomBackgroundColor = HVColorHelper::platformColorWithRedGreenBlueAlpha(1, 0, 0, 1);
    m_showBackgroundObjects = true;
    m_enabledLabelIdentifiers.reset();
    m_previewZoomFactor = 1.0;
    m_previewBackgroundMode = 0;
    // Every run of init() picks a new location, so a copied or decoded job does not share its
    // result file with another job.
    makeTemporaryURL();
}

// Only chooses a path; nothing is created on disk until a result is written.
void MNBaseExportControllerJob::makeTemporaryURL()
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    // The unique name keeps jobs that share the temporary folder from overwriting each other's
    // results.
    std::string name = platform::Identifiers::globallyUniqueString();
    // The extension is expected without its dot: a name of "ABC" with "png" becomes "ABC.png". A
    // missing or empty extension adds nothing, not even the dot.
    if (auto extension = resultPathExtension(); extension && !extension->empty())
        name += "." + *extension;
    m_temporaryURLToSaveExecuteWithDocumentResultTo = (folder / name).string();
}

// --- Settings ---------------------------------------------------------------------------------

void MNBaseExportControllerJob::setUrlToFinallySaveTo(const std::optional<std::string>& path)
{
    // A missing or refused path leaves this empty, so such a call clears the earlier destination
    // instead of keeping it. Accepted paths are normalised, "/a/./b/../c.png" to "/a/c.png", so
    // that the duplicate check can compare plain strings.
    std::optional<std::string> accepted;
    if (path && platform::FileURL::isAcceptablePath(*path))
        accepted = fs::path(*path).lexically_normal().string();
    {
        // The inner block ends the announcement before delegates are informed. Unlike the other
        // setters here, this one announces and informs even when the path is unchanged.
        platform::ChangeAnnouncement announce(this, "urlToFinallySaveTo");
        m_urlToFinallySaveTo = accepted;
    }
    informDelegatesOfChangedPropertiesAffectingURLs();
}

void MNBaseExportControllerJob::setObjectContainerIdentifiersToExport(const std::optional<std::vector<std::string>>& identifiers)
{
    // An unset list and an empty list count as different values here, although both select no
    // canvas.
    if (identifiers == m_objectContainerIdentifiersToExport)
        return;
    {
        platform::ChangeAnnouncement announce(this, "objectContainerIdentifiersToExport");
        m_objectContainerIdentifiersToExport = identifiers;
    }
    // A label choice does not outlive the canvas choice it was made with. If labels were set,
    // delegates are informed once by this call and again by the next, and code that sets both must
    // set the canvases first.
    setEnabledLabelsIdentifiers(std::nullopt);
    informDelegatesOfChangedPropertiesAffectingCompositor();
}

void MNBaseExportControllerJob::setBackgroundColorMode(std::int32_t mode)
{
    // The number is not range-checked; it gets its meaning in
    // platformBackgroundColorToUseWhenExportingObjectsContainer().
    if (mode == m_backgroundColorMode)
        return;
    {
        platform::ChangeAnnouncement announce(this, "backgroundColorMode");
        m_backgroundColorMode = mode;
    }
    informDelegatesOfChangedPropertiesAffectingCompositor();
}

void MNBaseExportControllerJob::setPlatformCustomBackgroundColor(const std::optional<platform::Color>& color)
{
    // Delegates are informed of a new colour in every mode, even when the background mode does not
    // use it.
    if (color == m_platformCustomBackgroundColor)
        return;
    {
        platform::ChangeAnnouncement announce(this, "platformCustomBackgroundColor");
        m_platformCustomBackgroundColor = color;
    }
    informDelegatesOfChangedPropertiesAffectingCompositor();
}

void MNBaseExportControllerJob::setShowBackgroundObjects(bool show)
{
    // Stopping here on an equal value spares the delegates a notice for nothing.
    if (show == m_showBackgroundObjects)
        return;
    {
        platform::ChangeAnnouncement announce(this, "showBackgroundObjects");
        m_showBackgroundObjects = show;
    }
    informDelegatesOfChangedPropertiesAffectingCompositor();
}

void MNBaseExportControllerJob::setEnabledLabelsIdentifiers(const std::optional<std::set<std::string>>& identifiers)
{
    // An unset choice and an empty set differ: the first later passes no label list to the canvas,
    // the second an empty one.
    if (identifiers == m_enabledLabelIdentifiers)
        return;
    {
        platform::ChangeAnnouncement announce(this, "enabledLabelsIdentifiers");
        m_enabledLabelIdentifiers = identifiers;
    }
    informDelegatesOfChangedPropertiesAffectingCompositor();
}

// --- Delegates --------------------------------------------------------------------------------

void MNBaseExportControllerJob::addDelegate(const std::shared_ptr<MNBaseExportControllerJobDelegate>& delegate)
{
    // Refusing null here is what lets the message loop dereference each entry without a test. A
    // delegate added twice is kept once and so gets each message once.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNBaseExportControllerJob::removeDelegate(const std::shared_ptr<MNBaseExportControllerJobDelegate>& delegate)
{
    // Removing a delegate that is not in the list has no effect.
    std::erase(m_delegates, delegate);
}

void MNBaseExportControllerJob::makeDelegatesPerformSelectorWithObject(
    const std::function<void(MNBaseExportControllerJobDelegate&)>& message)
{
    // The loop runs over a copy, so a delegate may add or remove delegates while handling the
    // message. One removed during the round still receives that message, and one added has to wait
    // for the next.
    const auto delegates = m_delegates;
    for (const auto& delegate : delegates)
        message(*delegate);
}

void MNBaseExportControllerJob::informDelegatesOfChangedPropertiesAffectingCompositor()
{
    makeDelegatesPerformSelectorWithObject(
        [this](MNBaseExportControllerJobDelegate& d) { d.exportControllerJobDidChangePropertiesAffectingCompositor(*this); });
}

void MNBaseExportControllerJob::informDelegatesOfChangedPropertiesAffectingOnlyCompressionAfterCompositorIsDone()
{
    makeDelegatesPerformSelectorWithObject([this](MNBaseExportControllerJobDelegate& d) {
        d.exportControllerJobDidChangePropertiesAffectingOnlyCompressionAfterCompositorIsDone(*this);
    });
}

void MNBaseExportControllerJob::informDelegatesOfChangedPropertiesAffectingURLs()
{
    makeDelegatesPerformSelectorWithObject(
        [this](MNBaseExportControllerJobDelegate& d) { d.exportControllerJobDidChangePropertiesAffectingURLs(*this); });
}

void MNBaseExportControllerJob::informDelegatesOfFinishedExecution()
{
    makeDelegatesPerformSelectorWithObject(
        [this](MNBaseExportControllerJobDelegate& d) { d.exportControllerHasFinishedExecution(*this); });
}

// --- Canvases ---------------------------------------------------------------------------------

std::shared_ptr<MNObjectsContainer> MNBaseExportControllerJob::objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(
    const MNDocument& document, bool replacement) const
{
    // Only the first identifier counts here. If it matches no canvas, the later ones are not tried
    // and the replacement rule decides.
    if (m_objectContainerIdentifiersToExport && !m_objectContainerIdentifiersToExport->empty())
        if (auto canvas = document.objectsContainerWithUniqueIdentifier(m_objectContainerIdentifiersToExport->front()))
            return canvas;
    return replacement ? document.primaryObjectsContainer() : nullptr;
}

MNBaseExportControllerJob::CanvasList
MNBaseExportControllerJob::objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(const MNDocument& document,
                                                                                              bool replacement) const
{
    // Canvases follow the order of the identifiers, and identifiers unknown to the document are
    // skipped. With "a" known and "x" unknown, the result is the canvas "a" alone.
    CanvasList canvases;
    if (m_objectContainerIdentifiersToExport)
        for (const auto& identifier : *m_objectContainerIdentifiersToExport)
            if (auto canvas = document.objectsContainerWithUniqueIdentifier(identifier))
                canvases.push_back(canvas);
    // The replacement applies only if not a single identifier matched. The test for canvases in
    // the document keeps a null primary canvas from an empty document out of the list.
    if (canvases.empty() && replacement && !document.objectsContainers().empty()) {
        // A job that can take several canvases in one pass falls back to all of them, any other to
        // the primary one.
        if (supportsMultipleObjectsContainerInSingleExportPass())
            canvases = document.objectsContainers();
        else
            canvases.push_back(document.primaryObjectsContainer());
    }
    return canvases;
}

std::optional<platform::Color>
MNBaseExportControllerJob::platformBackgroundColorToUseWhenExportingObjectsContainer(const MNObjectsContainer& canvas) const
{
    // Stays empty for modes other than 1 and 2, and also for mode 2 without a custom colour.
    std::optional<platform::Color> color;
    if (m_backgroundColorMode == 2)
        color = m_platformCustomBackgroundColor;
    else if (m_backgroundColorMode == 1)
        color = canvas.backgroundColor();
    // A fully transparent colour is reported as no background. The test is negated so that an
    // alpha of NaN ends up here too.
    if (color && !(color->toGenericRGB().components[3] > 0))
        return std::nullopt;
    return color;
}

std::optional<std::unordered_set<std::shared_ptr<MNBaseObject>>>
MNBaseExportControllerJob::objectsToDrawInObjectsContainer(const MNObjectsContainer& canvas) const
{
    // An empty optional stands for no restriction on the objects, which differs from a set that
    // happens to hold none.
    if (m_showBackgroundObjects)
        return std::nullopt;
    return MNCompositorEPSPDFGenerationView::objectsExcludingBackgroundObjects(canvas);
}

// --- Execution --------------------------------------------------------------------------------

std::shared_ptr<MNCompositor> MNBaseExportControllerJob::createCompositorForObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& canvas)
{
    // Callers can pass on the result of a canvas lookup directly; a null canvas gives a null
    // compositor.
    if (!canvas)
        return nullptr;
    std::optional<std::vector<std::string>> labels;
    if (m_enabledLabelIdentifiers)
        labels = std::vector<std::string>(m_enabledLabelIdentifiers->begin(), m_enabledLabelIdentifiers->end());
    // This changes the canvas itself, and nothing here restores its earlier labels. It comes
    // before the compositor is created, so the compositor starts with the chosen labels.
    canvas->setVisibleLabelsOfObjects(canvas->labelsForUniqueIdentifiers(labels));

    // The cast gives null when the job's class is not a compositor delegate, and the compositor is
    // then created without one. shared_from_this() requires that the job is already owned by a
    // shared pointer.
    auto self = std::dynamic_pointer_cast<MNCompositorDelegate>(
        std::static_pointer_cast<MNBaseExportControllerJob>(shared_from_this()));
    auto compositor = MNCompositor::create(canvas, self, 2);
    // With both kinds of automatic rebuild off, changes to the canvas or to rendering properties
    // do not restart the work by themselves.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    constexpr std::uint64_t xRay = kModifierControl | kModifierOption | kModifierCommand;
    // All three modifier keys must be held. The comparison with the full mask matters, since a
    // plain non-zero test would accept any one of them.
    if ((modifierFlagsAtExecutionStart() & xRay) == xRay)
        compositor->setRenderingMode(kXRayRenderingMode);
    return compositor;
}

void MNBaseExportControllerJob::prepareCompositorForExecution(MNCompositor& compositor)
{
    // The setter is called only for a different value, so a compositor that already has the export
    // flatness is left alone.
    if (compositor.flatnessToUseWhenFlatteningPaths() != kExportFlatness)
        compositor.setFlatnessToUseWhenFlatteningPaths(kExportFlatness);
}

// This version writes nothing and reports success at once. The completion handler may be empty,
// hence the test.
void MNBaseExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>&,
                                                                                       ProgressBlock, CompletionBlock completion)
{
    if (completion)
        completion(std::nullopt);
}

// Installs the handler that sendProgress() calls, replacing an earlier one. It has to be paired
// with forgetProgressBlock(), or the handler and whatever it captured stay alive with the job.
void MNBaseExportControllerJob::keepProgressBlock(ProgressBlock progress)
{
    std::lock_guard lock(m_progressLock);
    m_progressBlockDuringExecute = std::move(progress);
}

void MNBaseExportControllerJob::forgetProgressBlock()
{
    // Declared outside the locked block so that the handler is destroyed after the lock is
    // released. Destroying it may run destructors of captured objects, and those should not run
    // with the lock held.
    ProgressBlock released;
    {
        std::lock_guard lock(m_progressLock);
        released = std::move(m_progressBlockDuringExecute);
        // A moved-from function object has an unspecified state. The assignment makes it empty for
        // certain, which is what sendProgress() tests.
        m_progressBlockDuringExecute = nullptr;
    }
}

bool MNBaseExportControllerJob::sendProgress(double fraction, const std::optional<std::string>& text)
{
    // Called under the lock, so that forgetting the handler waits for a report in flight and a
    // late report never reaches a handler whose execution has ended. Handlers only post.
    std::lock_guard lock(m_progressLock);
    // False tells the caller that no handler is installed and nothing was reported.
    if (!m_progressBlockDuringExecute)
        return false;
    m_progressBlockDuringExecute(fraction, text);
    return true;
}

// Writes to the temporary location, replacing what was there; the final destination is not
// touched. An empty optional means success.
std::optional<platform::Error> MNBaseExportControllerJob::writeResultData(const std::vector<std::uint8_t>& bytes) const
{
    const std::string& path = m_temporaryURLToSaveExecuteWithDocumentResultTo;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return writeError(path, std::error_code(errno, std::generic_category()).message());
    // An empty vector may have a null data pointer, so the call is left out; the result is then an
    // existing file of 0 bytes.
    const std::size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // errno is saved right away, because fclose() may overwrite it.
    const int writeErrno = written == bytes.size() ? 0 : errno;
    // Buffered bytes may reach the disk only at this point, so a full disk can show up here after
    // every write seemed to succeed.
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        // The cause of the failed write comes before that of the close. EIO stands in when neither
        // left a code, so the message never describes a success.
        const int code = writeErrno ? writeErrno : errno;
        std::error_code ignored;
        // The incomplete file is removed so that it cannot be taken for a result later.
        fs::remove(path, ignored);
        return writeError(path, std::error_code(code ? code : EIO, std::generic_category()).message());
    }
    return std::nullopt;
}

// --- Results ----------------------------------------------------------------------------------

std::int64_t MNBaseExportControllerJob::byteSizeOfTemporaryResult() const
{
    // Gives -1 as long as no result has been written, and the sum of the contents when the result
    // is a folder.
    return sizeOfItem(m_temporaryURLToSaveExecuteWithDocumentResultTo);
}

bool MNBaseExportControllerJob::checkIfURLToFinallySaveToIsWriteable() const
{
    if (!m_urlToFinallySaveTo)
        return false;
    const std::string& path = *m_urlToFinallySaveTo;
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error)))
        return ::access(path.c_str(), R_OK) == 0;
    // Creating a file is the direct way to find out whether the folder accepts one. O_EXCL makes
    // the call fail if the name has been taken since the test above, so an existing file is never
    // opened; the probe file is removed again at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

bool MNBaseExportControllerJob::urlToFinallySaveToIsDuplicateInAllJobs(
    const std::vector<std::shared_ptr<MNBaseExportControllerJob>>& jobs) const
{
    // Jobs without a destination do not count as duplicates of each other.
    if (!m_urlToFinallySaveTo)
        return false;
    // The job skips itself by address, so the list may contain it. Paths are compared as
    // normalised text, which means two spellings that meet only through a symbolic link count as
    // different.
    for (const auto& job : jobs)
        if (job && job.get() != this && job->m_urlToFinallySaveTo == m_urlToFinallySaveTo)
            return true;
    return false;
}

std::optional<platform::Error> MNBaseExportControllerJob::copyTemporaryResultToFinalURL() const
{
    // Each failure below returns early with the temporary result still in place, so the copy can
    // be tried again.
    if (!m_urlToFinallySaveTo)
        return writeError("", localized("_MNExportController_NoDestination"));
    const fs::path source = m_temporaryURLToSaveExecuteWithDocumentResultTo;
    const fs::path target = *m_urlToFinallySaveTo;
    std::error_code error;
    const auto sourceStatus = fs::status(source, error);
    if (error || !fs::exists(sourceStatus))
        return writeError(target.string(), localized("_MNExportController_NoResult"));

    // Copy beside the target under a name of our own, then rename over the old item: until the
    // rename the old file stays untouched, and a failed copy leaves no half file behind.
    const fs::path folder = target.parent_path();
    // Staying in the target's folder keeps the later rename on one file system, where it can
    // replace the item in a single step. For "logo.png" the name is ".logo.png.", then the unique
    // part, then ".part".
    const fs::path staged = folder / ("." + target.filename().string() + "." + platform::Identifiers::globallyUniqueString() + ".part");
    // A result may be a folder, which needs a recursive copy, where a single file does not.
    const bool isFolder = fs::is_directory(sourceStatus);
    if (isFolder)
        fs::copy(source, staged, fs::copy_options::recursive, error);
    else
        fs::copy_file(source, staged, fs::copy_options::none, error);
    if (error) {
        std::error_code ignored;
        // remove_all handles both a partial file and a partly filled folder. Its own error is
        // dropped so that the caller sees the cause of the failed copy.
        fs::remove_all(staged, ignored);
        return writeError(target.string(), error.message());
    }

    // The link itself is examined, not what it points to. A symbolic link to a folder therefore
    // takes the plain rename, which replaces the link and leaves the folder behind it alone.
    const auto targetStatus = fs::symlink_status(target, error);
    const bool targetIsFolder = !error && fs::is_directory(targetStatus);
    // This branch also covers a target that does not exist yet.
    if (!targetIsFolder) {
        fs::rename(staged, target, error);
        if (error) {
            std::error_code ignored;
            fs::remove_all(staged, ignored);
            return writeError(target.string(), error.message());
        }
        return std::nullopt;
    }
    // A folder cannot be renamed over a folder with contents: move the old one aside first and
    // put it back when the new one cannot take its place.
    const fs::path aside = folder / ("." + target.filename().string() + "." + platform::Identifiers::globallyUniqueString() + ".old");
    // If this fails, the old folder is still in its place and only the staged copy has to go.
    fs::rename(target, aside, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(staged, ignored);
        return writeError(target.string(), error.message());
    }
    fs::rename(staged, target, error);
    if (error) {
        // The old folder goes back first, then the staged copy is removed. The error reported is
        // the one from the rename that failed, not one from this recovery.
        std::error_code ignored;
        fs::rename(aside, target, ignored);
        fs::remove_all(staged, ignored);
        return writeError(target.string(), error.message());
    }
    // The new result is already in place, so trouble with deleting the old folder does not turn
    // the export into a failure.
    std::error_code ignored;
    fs::remove_all(aside, ignored);
    return std::nullopt;
}

// --- Descriptions -----------------------------------------------------------------------------

platform::ValueDictionary MNBaseExportControllerJob::infoDictionaryForUserDisplayForDocument(const MNDocument&) const
{
    // There is nothing to show at this level, so the info string built from it is empty as well.
    return {};
}

std::string MNBaseExportControllerJob::infoStringForUserDisplayForDocument(const MNDocument& document) const
{
    const platform::ValueDictionary info = infoDictionaryForUserDisplayForDocument(document);
    // The sorted map gives the text a fixed order by key. "Zoom" with "2" and "Size" with
    // "200x100" become "Size: 200x100, Zoom: 2".
    std::map<std::string, std::string> sorted;
    // Text is used as it stands; other kinds of value go through description().
    for (const auto& [key, value] : info)
        sorted[key] = value.asString() ? *value.asString() : value.description();
    std::string text;
    for (const auto& [key, value] : sorted) {
        if (!text.empty())
            text += ", ";
        text += key + ": " + value;
    }
    return text;
}

std::string MNBaseExportControllerJob::convertFloatToStringForInfoDictionaryWithFractionDigits(double value,
                                                                                               std::int64_t digits)
{
    // Values that are not finite get fixed texts, because the digit trimming below makes sense
    // only for ordinary numbers. NaN is the one value that differs from itself.
    if (!std::isfinite(value))
        return value != value ? "NaN" : (value > 0 ? "+∞" : "-∞");
    // Limited before narrowing to int, so a negative or huge request cannot reach the formatter.
    const int places = int(std::clamp<std::int64_t>(digits, 0, 15));
    std::string text = fmt::format("{:.{}f}", value, places);
    // Zeros are trimmed only behind a decimal point; without this test 100 with no digits would
    // shrink to "1". With two digits, 2.5 goes from "2.50" to "2.5" and 3 from "3.00" to "3".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // A small negative number can round to nothing: -0.001 with two digits becomes "-0.00", is
    // trimmed to "-0" and ends here as "0".
    if (text == "-0")
        text = "0";
    return text;
}

platform::ValueArray MNBaseExportControllerJob::propertyEditorDictionariesForDocument(const MNDocument& document) const
{
    platform::ValueArray editors;
    // Each target key has to match a property name registered in classInfo(), since the editor is
    // tied to the setting by that name alone.
    editors.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
                                                   {Keys::kValueTargetKey, "showBackgroundObjects"},
                                                   {Keys::kTextDescription, localized("_ShowBackgroundObjects")},
                                                   {Keys::kHasAdditionalSpacingToPrevious, true}});
    // Titles and tags are parallel lists, and the tags are the mode numbers that the setting
    // stores. Reordering one list without the other would assign wrong modes.
    editors.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "backgroundColorMode"},
        {Keys::kTextDescription, localized("_MNExportControllerJob_BackgroundColorMode")},
        {Keys::kPopUpMenuTitles,
         platform::ValueArray{localized("_MNExportControllerJob_BackgroundColorMode_Transparent"),
                              localized("_MNExportControllerJob_BackgroundColorMode_ShowCanvasBackgroundColor"),
                              localized("_MNExportControllerJob_BackgroundColorMode_ShowCustomBackgroundColor")}},
        {Keys::kPopUpMenuTags, platform::ValueArray{std::int32_t(0), std::int32_t(1), std::int32_t(2)}}});
    // The enabling property depends on backgroundColorMode through the dependent key in
    // classInfo(), which links this editor's state to the menu above.
    editors.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kColorValueEditor},
                                                   {Keys::kValueTargetKey, "platformCustomBackgroundColor"},
                                                   {Keys::kTextDescription, localized("_BackgroundColor")},
                                                   {Keys::kValueEnabledKey, "isInCustomBackgroundColorMode"}});
    const auto& canvases = document.objectsContainers();
    // With a single canvas there is nothing to choose, so the menu is left out.
    if (canvases.size() > 1) {
        platform::ValueArray titles;
        platform::ValueArray represented;
        // The entry for all canvases is offered only to jobs that can export several in one pass.
        // Canvases without an identifier are left out of its list, as they could not be looked up
        // again.
        if (supportsMultipleObjectsContainerInSingleExportPass()) {
            std::vector<std::string> all;
            for (const auto& canvas : canvases)
                if (!canvas->uniqueIdentifier().empty())
                    all.push_back(canvas->uniqueIdentifier());
            titles.emplace_back(localized("_MNExportControllerJob_Artboards_AllArtboards"));
            represented.push_back(stringsValue(all));
        }
        for (const auto& canvas : canvases) {
            titles.emplace_back(canvas->userReadableTitleOrPlaceholderInDocument(&document));
            // Even a single canvas is wrapped in a list, the form the property setter expects. One
            // value must be added per title, or menu entries would select the wrong canvas.
            represented.push_back(stringsValue({canvas->uniqueIdentifier()}));
        }
        editors.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                                                       {Keys::kValueTargetKey, "objectContainerIdentifiersToExport"},
                                                       {Keys::kTextDescription, localized("_MNExportControllerJob_Artboards")},
                                                       {Keys::kPopUpMenuTitles, platform::Value(std::move(titles))},
                                                       {Keys::kPopUpMenuRepresentedObjects, platform::Value(std::move(represented))},
                                                       {Keys::kHasAdditionalSpacingToPrevious, true}});
    }
    return editors;
}

// --- Errors -----------------------------------------------------------------------------------

std::string MNBaseExportControllerJob::localized(const char* key)
{
    // Without the bundle the key itself is returned, so messages and labels still have some text.
    if (auto bundle = platform::Bundle::named("core"))
        return bundle->localizedStringForKey(key, "");
    return key;
}

// The makers of errors here share the domain "Export" and differ in their code, which lets callers
// tell the cases apart without reading the text.
platform::Error MNBaseExportControllerJob::exportSizeTooLargeError()
{
    return platform::Error{"Export", 1501, localized("_MNExportController_ExportSizeTooLarge"), {}};
}

platform::Error MNBaseExportControllerJob::writeError(const std::string& path, const std::string& reason)
{
    // Numbered placeholders let a translation put name and reason in either order. "%1$@: %2$@"
    // with "/tmp/a.png" and "No space" gives "a.png: No space".
    std::string text = localized("_MNExportController_WriteFailed");
    const std::string name = fs::path(path).filename().string();
    for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"%1$@", name}, {"%2$@", reason}})
        if (auto at = text.find(placeholder); at != std::string::npos)
            text.replace(at, placeholder.size(), value);
    // The plain reason is also passed on separately, beside the finished message.
    return platform::Error{"Export", 1510, text, reason};
}

platform::Error MNBaseExportControllerJob::encodeError(const std::string& reason)
{
    std::string text = localized("_MNExportController_EncodeFailed");
    // A text without the placeholder is used unchanged; the reason still travels in the last
    // member.
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, reason);
    return platform::Error{"Export", 1511, text, reason};
}

// Shared setter for numeric settings. The key is announced as the name of the changed property, so
// it must be the one that belongs to the field.
void MNBaseExportControllerJob::changeNumberSetting(double& field, double value, const char* key)
{
    // The value is stored as given, without limits. NaN never equals the stored value, so setting
    // it always counts as a change.
    if (value == field)
        return;
    {
        platform::ChangeAnnouncement announce(this, key);
        field = value;
    }
    informDelegatesOfChangedPropertiesAffectingCompositor();
}

platform::ValueDictionary MNBaseExportControllerJob::numberEditor(const char* key, const char* textKey, double minimum,
                                                                  double maximum)
{
    // The limits are only described to the editor; a value that reaches the setting by another way
    // is not held to them.
    return platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kNumberValueEditor},
                                     {Keys::kValueTargetKey, key},
                                     {Keys::kTextDescription, localized(textKey)},
                                     {Keys::kMinValue, minimum},
                                     {Keys::kMaxValue, maximum}};
}

void MNBaseExportControllerJob::addSizeAndZoomInfo(platform::ValueDictionary& info, const MNDocument& document,
                                                   double zoom) const
{
    // Asks for the replacement, so a job without a canvas choice shows the size of the primary
    // canvas. If there is none, the size entry is left out and the zoom entry still appears.
    if (auto canvas = objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(document, true)) {
        const platform::Size size = canvas->size();
        // The scaled sides are cut to whole numbers, not rounded: a width of 33.3 at zoom 2 is
        // 66.6 and shows as 66.
        info[localized("_MNBaseExportControllerJob_SizeInfo")] =
            fmt::format("{}x{}", std::int64_t(size.width * zoom), std::int64_t(size.height * zoom));
    }
    info[localized("_MNBaseExportControllerJob_ZoomInfo")] = convertFloatToStringForInfoDictionaryWithFractionDigits(zoom, 2);
}

double MNBaseExportControllerJob::clampForUse(double value, double minimum, double maximum, double fallback)
{
    // NaN must be caught first, because std::clamp would hand it back unchanged. Infinite values
    // need no special case and end at a limit; minimum must not exceed maximum.
    if (value != value)
        return fallback;
    return std::clamp(value, minimum, maximum);
}

// --- Object -----------------------------------------------------------------------------------

std::shared_ptr<MNBaseExportControllerJob> MNBaseExportControllerJob::copyBaseSettings() const
{
    // The object is created through its actual class, so a job of a derived class yields one of
    // the same class. Delegates, the progress handler and the temporary path are not carried over;
    // init() supplies a path of its own.
    auto job = std::static_pointer_cast<MNBaseExportControllerJob>(objectClass().create());
    job->init();
    // The canvases are set before the labels, because this setter clears the label choice. In the
    // opposite order the copied labels would be lost.
    job->setObjectContainerIdentifiersToExport(m_objectContainerIdentifiersToExport);
    job->setUrlToFinallySaveTo(m_urlToFinallySaveTo);
    job->setPreviewZoomFactor(m_previewZoomFactor);
    job->setPreviewBackgroundMode(m_previewBackgroundMode);
    job->setBackgroundColorMode(m_backgroundColorMode);
    job->setShowBackgroundObjects(m_showBackgroundObjects);
    job->setPlatformCustomBackgroundColor(m_platformCustomBackgroundColor);
    job->setEnabledLabelsIdentifiers(m_enabledLabelIdentifiers);
    return job;
}

std::shared_ptr<platform::Object> MNBaseExportControllerJob::copy() const
{
    // Covers the settings of this class only; a class that adds settings has to add them to the
    // job returned by copyBaseSettings().
    return copyBaseSettings();
}

void MNBaseExportControllerJob::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    // Stays null without a destination and is encoded all the same. The temporary path is not
    // archived, since decoding chooses a new one.
    std::shared_ptr<platform::Object> url;
    if (m_urlToFinallySaveTo)
        url = platform::FileURL::fileURLWithPath(*m_urlToFinallySaveTo);
    coder.encodeObject(platform::Value(url), "urlToFinallySaveTo");
    coder.encodeDouble(m_previewZoomFactor, "previewZoomFactor");
    coder.encodeInt32(m_previewBackgroundMode, "previewBackgroundMode");
    coder.encodeInt32(m_backgroundColorMode, "backgroundColorMode");
    coder.encodeBool(m_showBackgroundObjects, "showBackgroundObjects");
    // An empty set is written as a set and a missing choice as null, so the two can be told apart
    // when read back.
    if (m_enabledLabelIdentifiers) {
        platform::ValueArray elements;
        for (const auto& identifier : *m_enabledLabelIdentifiers)
            elements.emplace_back(identifier);
        coder.encodeSet(elements, "enabledLabelIdentifiers");
    } else {
        coder.encodeObject(platform::Value(), "enabledLabelIdentifiers");
    }
    coder.encodeObject(m_objectContainerIdentifiersToExport ? stringsValue(*m_objectContainerIdentifiersToExport)
                                                            : platform::Value(),
                       "objectContainerIdentifiersToExport");
    // No colour writes nothing, so that it reads back as none.
    if (m_platformCustomBackgroundColor)
        HVColorHelper::archivePlatformColorForKeyWithCoder(m_platformCustomBackgroundColor, kCustomColorKey, coder);
}

void MNBaseExportControllerJob::initWithCoder(platform::KeyedUnarchiver& coder)
{
    namespace C = platform::ArchiveClass;
    platform::Object::initWithCoder(coder);
    // A decoded job starts as a new one: its own temporary location and the defaults of its
    // class, which the keys then replace.
    init();
    // Normalised in the same way as in the setter, so a decoded destination still compares equal
    // to one set by hand.
    if (auto url = coder.decodeObjectOfClass<platform::FileURL>("urlToFinallySaveTo"); url && !url->path().empty())
        m_urlToFinallySaveTo = fs::path(url->path()).lexically_normal().string();
    // Without the key, the zoom of 1.0 from init() stays.
    if (coder.containsValueForKey("previewZoomFactor"))
        m_previewZoomFactor = coder.decodeDouble("previewZoomFactor");
    m_previewBackgroundMode = coder.decodeInt32("previewBackgroundMode");
    m_backgroundColorMode = coder.decodeInt32("backgroundColorMode");
    m_showBackgroundObjects = coder.decodeBool("showBackgroundObjects");

    const platform::Value labels = coder.decodeObjectOfClasses({C::Set, C::Array, C::String, C::Null}, "enabledLabelIdentifiers");
    // The set is read through its array form. A null value is no array and leaves the choice
    // unset, as init() made it.
    if (const platform::ValueArray* elements = labels.asArray()) {
        std::set<std::string> identifiers;
        for (const platform::Value& element : *elements) {
            // A null element is turned into the marker for objects without a label, since the set
            // can hold only text. Elements of other kinds are dropped.
            if (const std::string* text = element.asString())
                identifiers.insert(*text);
            else if (element.isNull())
                identifiers.insert(kNoLabelMarker);
        }
        m_enabledLabelIdentifiers = std::move(identifiers);
    }

    const platform::Value canvases = coder.decodeObjectOfClasses({C::Array, C::String}, "objectContainerIdentifiersToExport");
    // Anything but an array leaves the canvas choice unset; inside an array, elements that are not
    // text are skipped.
    if (canvases.asArray())
        m_objectContainerIdentifiersToExport = stringsOf(canvases);

    // The colour itself (older archives) or its text; a text with missing or non-numeric parts
    // is no colour.
    m_platformCustomBackgroundColor.reset();
    // The default red from init() is already cleared here, so an archive with neither key gives a
    // job without a custom colour.
    if (coder.containsValueForKey(kCustomColorKey)) {
        const platform::Value color = coder.decodeObjectOfClasses({C::Color}, kCustomColorKey);
        if (const platform::Color* value = color.asColor())
            m_platformCustomBackgroundColor = *value;
    }
    // The text is consulted only if no colour object was found, so the object wins when both are
    // present.
    if (!m_platformCustomBackgroundColor)
        if (auto text = coder.decodeString(kCustomColorStringKey))
            m_platformCustomBackgroundColor = strictColorFromString(*text);
}

void MNBaseExportControllerJob::teardown()
{
    // The delegates move to a local list and are released only after the settings are cleared.
    // Should releasing one call back into the job, it meets an empty delegate list.
    auto delegates = std::move(m_delegates);
    m_delegates.clear();
    m_urlToFinallySaveTo.reset();
    m_platformCustomBackgroundColor.reset();
    m_objectContainerIdentifiersToExport.reset();
    m_enabledLabelIdentifiers.reset();
    // Waits for a progress report still in flight, so no handler runs for this job after this
    // point.
    forgetProgressBlock();
    delegates.clear();
    // The base class comes last, once this class has let go of its own state.
    platform::Object::teardown();
}

bool MNBaseExportControllerJob::baseSettingsEqual(const MNBaseExportControllerJob& other) const
{
    // Comparing the class objects keeps a job from equalling one of a derived class with the same
    // base settings. Delegates, the progress handler and the temporary path do not take part,
    // since they belong to one job and are not settings.
    return &objectClass() == &other.objectClass() && m_urlToFinallySaveTo == other.m_urlToFinallySaveTo &&
           m_objectContainerIdentifiersToExport == other.m_objectContainerIdentifiersToExport &&
           m_backgroundColorMode == other.m_backgroundColorMode &&
           m_platformCustomBackgroundColor == other.m_platformCustomBackgroundColor &&
           m_showBackgroundObjects == other.m_showBackgroundObjects &&
           m_enabledLabelIdentifiers == other.m_enabledLabelIdentifiers &&
           m_previewZoomFactor == other.m_previewZoomFactor && m_previewBackgroundMode == other.m_previewBackgroundMode;
}

bool MNBaseExportControllerJob::isEqual(const platform::Object& other) const
{
    // The cast gives null for an object of an unrelated class, which then compares as unequal.
    const auto* job = dynamic_cast<const MNBaseExportControllerJob*>(&other);
    return job && baseSettingsEqual(*job);
}
