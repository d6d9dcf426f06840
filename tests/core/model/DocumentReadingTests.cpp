/*
 * Builds small documents, archives them to bytes or files, reads them back and compares the result
 * with what went in. One shared sample document and one field-by-field comparison serve the
 * round-trip tests. Shape classes defined here note what the per-thread reader answers while they
 * are being decoded, since that reader is gone once the outermost read returns. The later tests
 * feed it truncated, bit-flipped and wrongly rooted archives, break saves on purpose, and replay
 * stored fixture files. A class has to be registered, by a call of its class info function, before
 * an archive naming it is read.
 */
#include "DocumentTestSupport.h"

#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/helpers/HelperLog.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/filters/MNStylePreset.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/core/model/StyledTestShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include "support/SourceTree.h"
#include "tests/support/ExternalTools.h"

namespace {

using doctest::Rect;
namespace fs = std::filesystem;

// Where the files these tests write are left to inspect: outside the source tree (a run from
// the repository's root once wrote them there), one folder per test process.
fs::path outputFolder()
{
    // The lambda runs on the first call and later calls get the same path. The process number in
    // it keeps two test runs at the same time from writing over each other's files.
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / "mondrel-document-reading" / std::to_string(::getpid());
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

// A document with two canvases, nested groups, labels, guides and document settings.
std::shared_ptr<MNDocument> sampleDocument()
{
    // Called for its effect: the class has to be known by name before an archive of these shapes
    // can be read back.
    Rect::classInfo();
    auto document = MNDocument::create();
    auto first = MNObjectsContainer::create();
    auto second = MNObjectsContainer::create();
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(first, true);
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(second, true);
    first->setSizeWithoutMovingObjects(platform::Size(640, 480));
    first->setTitle(std::string("Front"));
    second->setBackgroundColor(platform::Color::rgb(0.25, 0.5, 0.75, 1));

    // The tree is two levels deep: outer holds a and inner, inner holds b, and c lies loose beside
    // outer. That order matters, because the round-trip test takes the canvas's first object to be
    // outer.
    auto outer = MNGroupObject::create(first);
    auto inner = MNGroupObject::create(first);
    auto a = Rect::make(first, platform::Rect(10, 20, 30, 40));
    auto b = Rect::make(first, platform::Rect(50, 60, 70, 80));
    auto c = Rect::make(first, platform::Rect(1, 2, 3, 4));
    a->setUserName(std::string("a"));
    a->setOpacity(0.5f);
    first->addObject(outer);
    outer->addSubObject(a);
    outer->addSubObject(inner);
    inner->addSubObject(b);
    first->addObject(c);
    // Labels 1 and 3 are used rather than the first ones, so a reader that lost the assignment or
    // fell back to the first label would show up in the comparison.
    a->setAssignedLabel(first->availableLabels()[1]);
    c->setAssignedLabel(first->availableLabels()[3]);
    // The set mixes a real label with a null entry, so saving has to carry both.
    first->setVisibleLabelsOfObjects(MNObjectsContainer::LabelSet{first->availableLabels()[1], nullptr});
    // One guide of each direction, and a fractional position (33.5) that would not survive being
    // stored as a whole number.
    first->addRulerGuide(MNObjectsContainerRulerGuide::create(120, true));
    first->addRulerGuide(MNObjectsContainerRulerGuide::create(33.5, false));

    auto d = Rect::make(second, platform::Rect(5, 5, 5, 5));
    second->addObject(d);

    // Differs from 0, which is what a document without this key reads as, so a lost key cannot
    // pass for a kept one.
    document->setMeasurementUnit(2);
    document->setPrintInfoDataFromPrintInfo(platform::ValueDictionary{{"PaperName", platform::Value("A4")}});
    document->setShowroomSaveState(platform::ValueDictionary{{"cameraDistance", platform::Value(3.5)}});
    auto png = MNPNGExportControllerJob::create();
    png->setZoomFactor(2.0);
    png->setUrlToFinallySaveTo("/tmp/Logo export.png");
    // One job under mode 10 gives a job dictionary with exactly one entry, which the load-and-save
    // test counts.
    document->exportControllerJobContainer()->setJobsForMode(MNExportControllerJobContainer::JobList{png}, 10);
    return document;
}

// The same modes with jobs of the same classes and settings, in the same order.
bool sameExportJobs(const MNExportControllerJobContainer& a, const MNExportControllerJobContainer& b)
{
    // With equal sizes and unique keys, finding each key of a in b proves that b has no extra
    // modes, so walking one side is enough.
    if (a.modeToJobDictionary().size() != b.modeToJobDictionary().size())
        return false;
    for (const auto& [key, jobs] : a.modeToJobDictionary()) {
        const auto other = b.modeToJobDictionary().find(key);
        // Equal list lengths are established here, which keeps the index into the other list
        // within bounds below.
        if (other == b.modeToJobDictionary().end() || other->second.size() != jobs.size())
            return false;
        // Jobs are compared by value and by position; the two documents hold separate job objects,
        // so comparing pointers would fail.
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (!jobs[i]->isEqual(*other->second[i]))
                return false;
    }
    return true;
}

// Turns a tree into one string, so two trees can be compared at once and a failed check prints
// both. Groups recurse inside square brackets, which makes nesting and sibling order part of the
// text. For the sample's loose shape at (1, 2) sized 3 by 4, the geometry part is the x and the
// height: " 1.000000,4.000000", followed by its label's identifier.
std::string describeTree(const MNBaseObjectList& objects)
{
    std::string out;
    for (const auto& object : objects) {
        out += object->objectClass().name() + "(" + object->uniqueIdentifier();
        if (auto rect = std::dynamic_pointer_cast<Rect>(object))
            out += " " + std::to_string(rect->rect.origin.x) + "," + std::to_string(rect->rect.size.height);
        if (object->assignedLabel())
            out += " label=" + object->assignedLabel()->uniqueIdentifier();
        if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
            out += " [" + describeTree(group->subObjects()) + "]";
        out += ")";
    }
    return out;
}

// The ASSERT checks end this helper but not the test that called it, so a caller goes on after a
// size mismatch. They stand before each indexed walk, because the walk uses the length of a's list
// to index b's.
void expectEqualDocuments(const MNDocument& a, const MNDocument& b)
{
    ASSERT_EQ(a.objectsContainers().size(), b.objectsContainers().size());
    EXPECT_EQ(a.measurementUnit(), b.measurementUnit());
    EXPECT_EQ(a.printInfoData(), b.printInfoData());
    EXPECT_EQ(a.showroomSaveState(), b.showroomSaveState());
    // Both are dereferenced on the next line, so a missing container has to stop the comparison
    // here.
    ASSERT_TRUE(a.exportControllerJobContainer() && b.exportControllerJobContainer());
    EXPECT_TRUE(sameExportJobs(*a.exportControllerJobContainer(), *b.exportControllerJobContainer()));
    for (std::size_t i = 0; i < a.objectsContainers().size(); ++i) {
        // Canvases are paired by position, so a changed order counts as a difference.
        const auto& x = a.objectsContainers()[i];
        const auto& y = b.objectsContainers()[i];
        EXPECT_EQ(x->uniqueIdentifier(), y->uniqueIdentifier());
        EXPECT_EQ(x->size(), y->size());
        EXPECT_EQ(x->originOnCanvas(), y->originOnCanvas());
        EXPECT_EQ(x->title(), y->title());
        EXPECT_EQ(x->backgroundColor(), y->backgroundColor());
        EXPECT_EQ(describeTree(x->objects()), describeTree(y->objects()));
        ASSERT_EQ(x->availableLabels().size(), y->availableLabels().size());
        for (std::size_t l = 0; l < x->availableLabels().size(); ++l) {
            EXPECT_EQ(x->availableLabels()[l]->uniqueIdentifier(), y->availableLabels()[l]->uniqueIdentifier());
            EXPECT_EQ(x->availableLabels()[l]->title(), y->availableLabels()[l]->title());
            EXPECT_EQ(x->availableLabels()[l]->platformColor(), y->availableLabels()[l]->platformColor());
            // Compares how many objects each label knows of. Which object carries which label is
            // already in the tree strings, so together both directions of the link are covered.
            EXPECT_EQ(x->availableLabels()[l]->labeledObjects().size(), y->availableLabels()[l]->labeledObjects().size());
        }
        // The labels of the two documents are different objects, so the sets can be compared only
        // through identifiers.
        EXPECT_EQ(MNObjectsContainer::uniqueIdentifiersForLabels(x->visibleLabelsOfObjects()),
                  MNObjectsContainer::uniqueIdentifiersForLabels(y->visibleLabelsOfObjects()));
        ASSERT_EQ(x->rulerGuides().size(), y->rulerGuides().size());
        for (std::size_t g = 0; g < x->rulerGuides().size(); ++g) {
            EXPECT_EQ(x->rulerGuides()[g]->position(), y->rulerGuides()[g]->position());
            EXPECT_EQ(x->rulerGuides()[g]->isHorizontal(), y->rulerGuides()[g]->isHorizontal());
            // The guide must point to the canvas it was read into (y), not merely to an equal one.
            EXPECT_EQ(y->rulerGuides()[g]->objectsContainer(), y);
        }
    }
}

// Reads bytes and hands back the document, or null when the read fails or the root is something
// other than a document. A failed read is also recorded with its description. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value, so callers test the
// pointer themselves.
std::shared_ptr<MNDocument> reopen(const platform::ValueData& bytes)
{
    auto read = MNDocument::readDocumentWithData(bytes);
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
}

TEST(DocumentReading, SavedDocumentReopensWithEveryFieldEqualAndLeavesAFileToInspect)
{
    auto document = sampleDocument();
    // Starts from 0 so that the 40 found after writing can have come only from the save.
    document->setDocumentVersion(0);
    const std::string path = (outputFolder() / "DocumentReadingTests-sample.mondrel").string();
    auto written = MNDocument::writeDocumentToPath(document, path);
    ASSERT_TRUE(written) << written.error().description();
    EXPECT_EQ(document->documentVersion(), 40); // archiving stamps the current version

    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->documentVersion(), 40);
    expectEqualDocuments(*document, *reopened);
    // The reader made the document a delegate of each canvas and gave groups their parents.
    auto first = reopened->objectsContainers()[0];
    EXPECT_EQ(first->delegates().size(), 1u);
    // The sample added outer before c, so it is the first object.
    auto outer = std::dynamic_pointer_cast<MNGroupObject>(first->objects()[0]);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->subObjects()[0]->enclosingGroupObject(), outer);
    // The identifier lookup has to reach members of groups too, and give the very object that sits
    // in the tree.
    EXPECT_EQ(first->objectWithUniqueIdentifier(outer->subObjects()[0]->uniqueIdentifier()), outer->subObjects()[0]);

    // Saved again, the file reads back the same once more.
    auto again = reopen(*MNDocument::archiveDocument(reopened));
    // The second generation is compared with the first document, not with the one in between, so a
    // loss in either pass shows.
    ASSERT_TRUE(again);
    expectEqualDocuments(*document, *again);
    document->teardown();
    reopened->teardown();
    again->teardown();
}

TEST(DocumentReading, TheFileIsAKeyedArchiveThatPythonPlistlibReads)
{
    // Stands before any work, as the rest of the test is pointless without the outside reader.
    MONDREL_REQUIRE_TOOL(mondrel::test::pythonModuleIsInstalled("plistlib"), "Debian's python3 (python3)");
    auto document = sampleDocument();
    document->setDocumentVersion(0);
    const std::string path = (outputFolder() / "DocumentReadingTests-plistlib.mondrel").string();
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    // The script follows the archive by hand: the root entry under "$top" is a reference whose
    // data is an index into "$objects", and "$class" is resolved the same way. The expected 2, 40
    // and 2 are the sample's unit, the version stamped on saving and the sample's number of
    // canvases. A failed assert makes Python exit with a status other than 0.
    const std::string script = "import plistlib,sys\n"
                               "p=plistlib.load(open(sys.argv[1],'rb'))\n"
                               "assert p['$archiver']=='NSKeyedArchiver' and p['$version']==100000\n"
                               "o=p['$objects']; root=o[p['$top']['root'].data]\n"
                               "assert o[root['$class'].data]['$classname']=='MNDocument'\n"
                               "assert root['documentVersion']==40 and root['measurementUnit']==2\n"
                               "cs=o[root['objectsContainers'].data]['NS.objects']; assert len(cs)==2\n";
    const std::string scriptPath = (outputFolder() / "DocumentReadingTests-check.py").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(std::system((std::string(mondrel::test::kPython3) + " " + scriptPath + " " + path).c_str()), 0);
    document->teardown();
}

TEST(DocumentReading, ABareCanvasOpensAsAOneCanvasDocumentOfVersion0)
{
    Rect::classInfo();
    auto canvas = MNObjectsContainer::create();
    canvas->setOriginOnCanvas(platform::Point(30, 40));
    canvas->addObject(Rect::make(canvas, platform::Rect(0, 0, 5, 5)));
    // The canvas itself is the root of this archive, with no document around it.
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas)));
    ASSERT_TRUE(bytes);
    auto document = reopen(*bytes);
    ASSERT_TRUE(document);
    // There is no document in the archive to take a version from, so 0 is what remains.
    EXPECT_EQ(document->documentVersion(), 0);
    ASSERT_EQ(document->objectsContainers().size(), 1u);
    // The canvas keeps its identifier, origin and contents; wrapping it in a document must not
    // replace it with a fresh one.
    EXPECT_EQ(document->primaryObjectsContainer()->uniqueIdentifier(), canvas->uniqueIdentifier());
    EXPECT_EQ(document->primaryObjectsContainer()->originOnCanvas(), platform::Point(30, 40));
    EXPECT_EQ(document->primaryObjectsContainer()->objects().size(), 1u);
    document->teardown();
    canvas->teardown();
}

// Writes the older single-canvas key and no unit or job container.
class LegacyDocument : public MNDocument {
public:
    // Answers the plain document class, so the archive names that class and the reader builds an
    // ordinary document rather than this one.
    const platform::ClassInfo& objectClass() const override { return MNDocument::classInfo(); }
    // Leaves out the base class's encoding on purpose: its keys must be missing from the archive
    // for the fallbacks to be exercised.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // The key is singular and holds one canvas; current files use "objectsContainers" with an
        // array.
        coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(primaryObjectsContainer())), "objectsContainer");
    }
};

TEST(DocumentReading, TheLegacySingleCanvasKeyAndMissingKeysReadWithTheirFallbacks)
{
    auto legacy = std::make_shared<LegacyDocument>();
    legacy->init();
    auto canvas = MNObjectsContainer::create();
    canvas->setOriginOnCanvas(platform::Point(700, 12));
    legacy->setObjectsContainers({canvas});
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(legacy)));
    ASSERT_TRUE(bytes);
    auto document = reopen(*bytes);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->objectsContainers().size(), 1u);
    EXPECT_EQ(document->primaryObjectsContainer()->originOnCanvas(), platform::Point(700, 12));
    // Neither a unit nor a version was written, so both read as 0.
    EXPECT_EQ(document->measurementUnit(), 0);
    EXPECT_EQ(document->documentVersion(), 0);
    // A missing job container is replaced by one rather than left null, so users of the document
    // need no null check for it.
    EXPECT_NE(document->exportControllerJobContainer(), nullptr);
    document->teardown();
    legacy->teardown();
}

// Written under a name that differs from a retired or unknown name in one letter, then
// patched, so the archive names a class this process does not have.
class Renamable : public Rect {
public:
    static const platform::ClassInfo& combineClass()
    {
        // This name and the real one are both 15 characters long, so swapping them in the finished
        // bytes shifts nothing after them. The registered parent is the group class although the
        // C++ base is the rectangle; the name in the archive is what the reader acts on.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Renamable>("MNCombineObjecX", MNGroupObject::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    static const platform::ClassInfo& unknownClass()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Renamable>("MNNoSuchObjecX", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    static const platform::ClassInfo& pathClass()
    {
        // The same C++ type is registered a third time under another name. Each registration sits
        // in its own static and runs once, at the first call.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Renamable>("MNStrokedPathObjecX", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    // Chooses which registered name an instance is archived under; null means the plain rectangle.
    // The class infos it points to are statics, so they outlive the object.
    const platform::ClassInfo* as = nullptr;
    const platform::ClassInfo& objectClass() const override { return as ? *as : Rect::classInfo(); }
};

// Archives a document holding one object under the given class name. The document is handed out
// through keep, because the caller has to tear it down; that has to happen before the same pointer
// is passed in again, as the old document is overwritten.
platform::ValueData documentWithObjectOfClass(const platform::ClassInfo& cls, std::shared_ptr<MNDocument>* keep)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto object = std::make_shared<Renamable>();
    // Set before archiving, which asks the object for its class.
    object->as = &cls;
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
    document->primaryObjectsContainer()->addObject(object);
    *keep = document;
    return *MNDocument::archiveDocument(document);
}

TEST(DocumentReading, RetiredClassNamesReadAsTheirReplacementAndUnknownOnesFailTheRead)
{
    std::shared_ptr<MNDocument> source;
    auto combine = doctest::replaceBytes(documentWithObjectOfClass(Renamable::combineClass(), &source), "MNCombineObjecX",
                                         "MNCombineObject");
    auto document = reopen(combine);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->primaryObjectsContainer()->objects().size(), 1u);
    // The bytes still carry a rectangle's fields, since only the name was patched, and a group
    // comes out of them all the same.
    EXPECT_EQ(document->primaryObjectsContainer()->objects()[0]->objectClass().name(), "MNGroupObject");
    document->teardown();
    source->teardown();

    auto unknown = doctest::replaceBytes(documentWithObjectOfClass(Renamable::unknownClass(), &source), "MNNoSuchObjecX",
                                         "MNNoSuchObject");
    auto failed = MNDocument::readDocumentWithData(unknown);
    // One unknown class fails the whole read; the object is not quietly dropped from an otherwise
    // good document.
    EXPECT_FALSE(failed);
    // A failing read must also take its reader off the thread, or the next read would count as
    // nested in it.
    EXPECT_EQ(MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable(), nullptr);
    source->teardown();

    // The retired stroked path reads as a path object.
    auto path = doctest::replaceBytes(documentWithObjectOfClass(Renamable::pathClass(), &source), "MNStrokedPathObjecX",
                                      "MNStrokedPathObject");
    auto read = MNDocument::readDocumentWithData(path);
    ASSERT_TRUE(read);
    auto pathDocument = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(pathDocument);
    ASSERT_EQ(pathDocument->primaryObjectsContainer()->objects().size(), 1u);
    EXPECT_EQ(pathDocument->primaryObjectsContainer()->objects()[0]->objectClass().name(), "MNPathObject");
    pathDocument->teardown();
    source->teardown();
}

TEST(DocumentReading, TheRetiredTableMapsNamesExactly)
{
    // The table gives three kinds of answer: a name to use instead, an empty string for a class
    // whose objects are decoded as null, and no value for a name that is not retired. The
    // lower-case spelling gets no value, so matching depends on case.
    EXPECT_EQ(MNDocumentUnarchiver::replacementClassNameForRetiredClassName("MNFilterPreset"), "MNStylePreset");
    EXPECT_EQ(MNDocumentUnarchiver::replacementClassNameForRetiredClassName("MNFlipFilter"), "");
    EXPECT_EQ(MNDocumentUnarchiver::replacementClassNameForRetiredClassName("MNQuadCurveToPathElement"), "MNPathObjectPathElement");
    EXPECT_EQ(MNDocumentUnarchiver::replacementClassNameForRetiredClassName("mnflipfilter"), std::nullopt);
    auto reader = MNDocumentUnarchiver::create();
    // Needed only to fill the parameter; it has no archive behind it.
    platform::KeyedUnarchiver dummy(platform::ValueData{});
    EXPECT_TRUE(reader->classForUnknownClassName(dummy, "MNFlipFilter", {}).decodeAsNull);
    EXPECT_EQ(reader->classForUnknownClassName(dummy, "MNCombineObject", {}).replacement, &MNGroupObject::classInfo());
    EXPECT_EQ(reader->classForUnknownClassName(dummy, "MNBevelFilter", {}).replacement, &MNInnerBevelFilter::classInfo());
    // Holds the name as it stood in the archive, not the replacement, and the latest of the three
    // calls wins.
    EXPECT_EQ(reader->lastReplacedClassNameDuringDecode(), "MNBevelFilter");
}

TEST(DocumentReading, AStylePresetRootIsReturnedPostProcessed)
{
    auto preset = MNStylePreset::create();
    preset->setObjectClassNameToObjectPropertiesDictionaryMap({{"MNLenseFlareObject", platform::Value(platform::ValueDictionary{})}});
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(preset)));
    // This call hands back the root object itself, or null, instead of a result with an error.
    // That is how a root that is no document can be received here.
    auto read = MNDocument::unarchiveDocumentWithData(*bytes);
    auto readPreset = std::dynamic_pointer_cast<MNStylePreset>(read);
    ASSERT_TRUE(readPreset);
    EXPECT_TRUE(readPreset->hasBeenPostProcessed());
    EXPECT_EQ(readPreset->objectClassNameToObjectPropertiesDictionaryMap().count("MNLenseFlareObject"), 1u);
}

// --- Per-thread reader ---

class EmbeddingObject : public Rect {
public:
    // The static inside makes registration happen once, at the first call, and every later call
    // returns the same info.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<EmbeddingObject>("MNTestEmbeddingObject", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // A complete archive of another document, carried as plain bytes. Decoding this object
    // therefore starts a second read while the first is still running.
    platform::ValueData inner;
    std::shared_ptr<MNDocument> innerDocument;
    // The reader that was current during decoding, kept so that the test can compare it
    // afterwards, when the thread no longer has one.
    std::shared_ptr<MNDocumentUnarchiver> outerReader;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Rect::encodeWithCoder(coder);
        coder.encodeBytes(inner, "inner");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Rect::initWithCoder(coder);
        // The order matters from here on: the reader is noted and "who" is stored before the
        // embedded archive is read, because the inner object looks for both while that read runs.
        outerReader = MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable();
        MNDocumentUnarchiver::storeInformationOnCurentThreadDuringDecodeForKey(platform::Value("outer"), "who");
        inner = coder.decodeBytes("inner");
        // An object without embedded bytes starts no nested read and leaves innerDocument null.
        if (!inner.empty())
            innerDocument = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(inner));
    }
    // The embedded document is torn down before it is let go, and the reader is released too,
    // since holding it here keeps it alive long after the read.
    void teardown() override
    {
        if (innerDocument)
            innerDocument->teardown();
        innerDocument.reset();
        outerReader.reset();
        Rect::teardown();
    }
};

class InnerObject : public Rect {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<InnerObject>("MNTestInnerObject", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    platform::Value seen;
    std::shared_ptr<MNDocumentUnarchiver> reader;
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Rect::initWithCoder(coder);
        // Nothing in this class stores "who". A value appears only if an enclosing read on the
        // same thread left one; otherwise this is a null value.
        seen = MNDocumentUnarchiver::informationStoredDuringDecodeOnCurentThreadForKey("who");
        reader = MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable();
    }
    void teardown() override
    {
        reader.reset();
        Rect::teardown();
    }
};

TEST(DocumentReading, NestedReadsShareTheOuterReaderAndItsStore)
{
    // Runs both registrations, so the two names are known before an archive mentions them.
    EmbeddingObject::classInfo();
    InnerObject::classInfo();
    auto innerDocument = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto innerCanvas = innerDocument->primaryObjectsContainer();
    auto innerObject = std::make_shared<InnerObject>();
    innerObject->initWithObjectsContainerAndUniqueIdentifierIfAvailable(innerCanvas, std::nullopt);
    innerCanvas->addObject(innerObject);

    auto outerDocument = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto outerCanvas = outerDocument->primaryObjectsContainer();
    auto embedding = std::make_shared<EmbeddingObject>();
    embedding->initWithObjectsContainerAndUniqueIdentifierIfAvailable(outerCanvas, std::nullopt);
    // The inner document is archived first and set here, before the outer one is archived below,
    // so that the outer bytes contain the inner ones.
    embedding->inner = *MNDocument::archiveDocument(innerDocument);
    outerCanvas->addObject(embedding);

    auto read = reopen(*MNDocument::archiveDocument(outerDocument));
    ASSERT_TRUE(read);
    auto readEmbedding = std::dynamic_pointer_cast<EmbeddingObject>(read->primaryObjectsContainer()->objects().at(0));
    ASSERT_TRUE(readEmbedding && readEmbedding->innerDocument);
    auto readInner = std::dynamic_pointer_cast<InnerObject>(readEmbedding->innerDocument->primaryObjectsContainer()->objects().at(0));
    ASSERT_TRUE(readInner);
    // The value may hold no string; comparing with an empty one then gives an ordinary failure
    // instead of a null dereference.
    EXPECT_EQ(readInner->seen.asString() ? *readInner->seen.asString() : "", "outer");
    // The same reader object served both levels; the nested read did not make its own.
    EXPECT_EQ(readInner->reader, readEmbedding->outerReader);
    // The shared reader goes away when the outermost read ends.
    EXPECT_EQ(MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable(), nullptr);
    read->teardown();
    innerDocument->teardown();
    outerDocument->teardown();
}

TEST(DocumentReading, TwoThreadsKeepSeparateStores)
{
    InnerObject::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto object = std::make_shared<InnerObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
    document->primaryObjectsContainer()->addObject(object);
    const auto bytes = *MNDocument::archiveDocument(document);

    // Each thread writes only to its own slot, and the slots are looked at after both have been
    // joined, so no lock is needed.
    std::shared_ptr<MNDocumentUnarchiver> readers[2];
    platform::Value seen[2];
    std::thread threads[2];
    // The index is captured by value because the loop changes it while the threads are already
    // running. The archive bytes are shared but constant.
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&, t] {
            // Twenty reads per thread give the two a good chance of overlapping.
            for (int round = 0; round < 20; ++round) {
                auto read = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(bytes));
                auto inner = std::dynamic_pointer_cast<InnerObject>(read->primaryObjectsContainer()->objects().at(0));
                // Copied out before the teardown below, which resets the object's own pointer. The
                // slots keep the last two readers alive together, so one cannot have been given
                // the other's freed address and look the same.
                readers[t] = inner->reader;
                seen[t] = inner->seen;
                read->teardown();
            }
        });
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(readers[0] && readers[1]);
    EXPECT_NE(readers[0], readers[1]);
    EXPECT_TRUE(seen[0].isNull() && seen[1].isNull()); // nothing leaked in from the other thread
    document->teardown();
}

TEST(DocumentReading, StoresAndStacksAnswerNothingOutsideARead)
{
    EXPECT_EQ(MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable(), nullptr);
    // Storing outside a read is accepted and has no effect, as the lookup that follows shows.
    MNDocumentUnarchiver::storeInformationOnCurentThreadDuringDecodeForKey(platform::Value(1), "k");
    EXPECT_TRUE(MNDocumentUnarchiver::informationStoredDuringDecodeOnCurentThreadForKey("k").isNull());
    // Outside a read there is no value at all, whereas a name never pushed during a read gives an
    // empty array.
    EXPECT_EQ(MNDocumentUnarchiver::stackInfoOnCurrentThreadDuringDecodeForKey("s"), std::nullopt);
    EXPECT_EQ(MNDocumentUnarchiver::lastReplacedClassNameDuringDecodeOnCurentThread(), std::nullopt);
}

class StackObject : public Rect {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<StackObject>("MNTestStackObject", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Both stay without a value until decoding fills them, so the test can tell "never asked" from
    // "asked and empty".
    std::optional<platform::ValueArray> afterPop;
    std::optional<platform::ValueArray> afterPushes;
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Rect::initWithCoder(coder);
        // Popping a name that nothing was pushed under has to be harmless and leave an empty
        // stack.
        MNDocumentUnarchiver::popInfoOnCurentThreadDuringDecodeForKey("never");
        afterPop = MNDocumentUnarchiver::stackInfoOnCurrentThreadDuringDecodeForKey("never");
        // Two pushes and one pop leave 2 - 1 = 1 entry.
        MNDocumentUnarchiver::pushInfoOnCurentThreadDuringDecodeForKey(platform::Value(1), "s");
        MNDocumentUnarchiver::pushInfoOnCurentThreadDuringDecodeForKey(platform::Value(2), "s");
        MNDocumentUnarchiver::popInfoOnCurentThreadDuringDecodeForKey("s");
        afterPushes = MNDocumentUnarchiver::stackInfoOnCurrentThreadDuringDecodeForKey("s");
    }
};

TEST(DocumentReading, NamedStacksDuringARead)
{
    StackObject::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto object = std::make_shared<StackObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
    document->primaryObjectsContainer()->addObject(object);
    auto read = reopen(*MNDocument::archiveDocument(document));
    auto readObject = std::dynamic_pointer_cast<StackObject>(read->primaryObjectsContainer()->objects().at(0));
    ASSERT_TRUE(readObject);
    // Checks that an array was given at all before looking inside it; without a read in progress
    // the answer would have been no value.
    ASSERT_TRUE(readObject->afterPop);
    EXPECT_TRUE(readObject->afterPop->empty());
    ASSERT_TRUE(readObject->afterPushes);
    ASSERT_EQ(readObject->afterPushes->size(), 1u);
    read->teardown();
    document->teardown();
}

// --- Bad input ---

TEST(DocumentReading, TruncatedAndCorruptedFilesAnswerAnErrorAndNeverCrash)
{
    auto document = sampleDocument();
    const auto bytes = *MNDocument::archiveDocument(document);
    // Tries about 400 prefixes, starting with an empty file: 20000 bytes give steps of 50.
    // Archives under 400 bytes would give a step of 0 and never advance, hence the minimum of 1.
    // The full length is never reached, so each of these reads must fail.
    for (std::size_t length = 0; length < bytes.size(); length += std::max<std::size_t>(1, bytes.size() / 400)) {
        platform::ValueData truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        auto read = MNDocument::readDocumentWithData(truncated);
        EXPECT_FALSE(read) << "length " << length;
    }
    // A fixed start makes the damage the same in each run, so a crash can be reproduced.
    std::uint32_t state = 12345;
    for (int round = 0; round < 300; ++round) {
        platform::ValueData damaged = bytes;
        for (int flips = 0; flips < 4; ++flips) {
            // The 32-bit state wraps around by design. The first step from 12345 gives 3554416254;
            // shifted by 8 that is 13884438, which in a 10000-byte archive picks byte 4438, and
            // shifted by 4 it is 222151015, whose remainder by 8 picks bit 7.
            state = state * 1103515245u + 12345u;
            damaged[(state >> 8) % damaged.size()] ^= static_cast<std::uint8_t>(1u << ((state >> 4) % 8));
        }
        auto read = MNDocument::readDocumentWithData(damaged);
        // Either outcome is fine, since a flipped bit may land where it does no harm or be flipped
        // back by a later one. The test asks only that the read returns, and tears down what it
        // got.
        if (read)
            if (auto readDocument = std::dynamic_pointer_cast<MNDocument>(*read))
                readDocument->teardown();
    }
    // The eight header bytes alone, with nothing behind them.
    EXPECT_FALSE(MNDocument::readDocumentWithData(platform::ValueData{'b', 'p', 'l', 'i', 's', 't', '0', '0'}));
    EXPECT_EQ(MNDocument::unarchiveDocumentFromPath("/nonexistent/file.mondrel"), nullptr);
    document->teardown();
}

TEST(DocumentReading, ARootOfAnotherClassFailsTheRead)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value("just a string"));
    EXPECT_FALSE(MNDocument::readDocumentWithData(*bytes));
    // A well-formed archive of a model object is refused as well: only a document or something
    // that can be made into one may be the root here.
    auto label = MNLabel::create();
    auto labelBytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(label)));
    EXPECT_FALSE(MNDocument::readDocumentWithData(*labelBytes));
}

TEST(DocumentReading, ObjectsListedTwiceFailTheTreeCheck)
{
    Rect::classInfo();
    auto document = MNDocument::create();
    auto a = MNObjectsContainer::create();
    auto b = MNObjectsContainer::create();
    document->setObjectsContainers({a, b});
    // Made for canvas a but listed in both. The archive stores the object once and refers to it
    // twice, so the reader meets one object in two places.
    auto shared = Rect::make(a, platform::Rect(0, 0, 1, 1));
    a->addObject(shared);
    b->addObject(shared); // one object in two canvases: a file can say so
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    EXPECT_FALSE(read);
    // The error has to come from the tree check; failing for some other reason would not do.
    EXPECT_NE(read.error().localizedDescription.find("tree"), std::string::npos);
    document->teardown();
}

TEST(DocumentReading, AReadThatBreaksInPostProcessingIsMarkedDamagedAndNotSavedOverItsFile)
{
    doctest::ThrowingRect::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto broken = std::make_shared<doctest::ThrowingRect>();
    broken->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(broken);
    const std::string path = (outputFolder() / "DocumentReadingTests-damaged.mondrel").string();
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    // The bytes before the damaged read, against which the refused save is checked.
    const auto original = *platform::FileSystem::readFile(path);

    auto read = MNDocument::readDocumentFromPath(path);
    // Breaking in post-processing does not fail the read: what could be read is handed over and
    // marked instead.
    ASSERT_TRUE(read);
    auto damaged = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(damaged);
    EXPECT_TRUE(damaged->isDamaged());
    // Refused because the path is the one the document was read from; saving would replace the
    // good file with incomplete contents.
    EXPECT_FALSE(MNDocument::writeDocumentToPath(damaged, path));
    EXPECT_EQ(*platform::FileSystem::readFile(path), original);
    const std::string other = (outputFolder() / "DocumentReadingTests-damaged-copy.mondrel").string();
    // Removed first, so that the copy does not meet a file from an earlier round in the same
    // process.
    fs::remove(other);
    EXPECT_TRUE(MNDocument::writeDocumentToPath(damaged, other));
    // The third argument overrides the refusal. It comes last because it does overwrite the
    // original file.
    EXPECT_TRUE(MNDocument::writeDocumentToPath(damaged, path, true));
    damaged->teardown();
    document->teardown();
}

TEST(DocumentReading, AFailedSaveLeavesThePreviousFileWhole)
{
    auto document = sampleDocument();
    const fs::path folder = outputFolder() / "DocumentReadingTests-readonly";
    fs::create_directories(folder);
    const std::string path = (folder / "doc.mondrel").string();
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    const auto before = *platform::FileSystem::readFile(path);
    // Without write permission on the folder no file can be created in it or renamed into place,
    // though the existing one can still be read.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Makes the new contents differ from the old, so an overwrite would be visible in the bytes.
    document->setMeasurementUnit(5);
    auto result = MNDocument::writeDocumentToPath(document, path);
    // Restored before anything is checked, so a failing check does not leave a folder that later
    // runs cannot write to.
    fs::permissions(folder, fs::perms::owner_all);
    if (::geteuid() != 0) { // root may write anyway
        EXPECT_FALSE(result);
    }
    // Where the save went through, as it may for root, there is no previous file left to compare.
    if (!result) {
        EXPECT_EQ(*platform::FileSystem::readFile(path), before);
    }
    // Fails for root too, because the folder does not exist.
    EXPECT_FALSE(MNDocument::writeDocumentToPath(document, "/nonexistent-folder/doc.mondrel"));
    document->teardown();
}

TEST(DocumentReading, ExportJobsSurviveALoadAndSave)
{
    auto document = sampleDocument();
    auto once = reopen(*MNDocument::archiveDocument(document));
    // Two passes, so that a job which reads back but can no longer be written is noticed.
    auto twice = reopen(*MNDocument::archiveDocument(once));
    EXPECT_EQ(twice->exportControllerJobContainer()->modeToJobDictionary().size(), 1u);
    EXPECT_TRUE(sameExportJobs(*twice->exportControllerJobContainer(), *document->exportControllerJobContainer()));
    document->teardown();
    once->teardown();
    twice->teardown();
}

TEST(DocumentReading, TheTemporaryFolderIsPerProcessUnderTheDataFolder)
{
    // The folder is derived from the environment, so the variables are set before it is first
    // asked for. The process number keeps parallel runs apart.
    const fs::path home = fs::temp_directory_path() / ("mondrel-temp-test-" + std::to_string(::getpid()));
    ::setenv("MONDREL_HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    const std::string folder = MNDocument::urlToTemporaryDirectory();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // folder begins with the home path.
    EXPECT_EQ(folder.rfind(home.string(), 0), 0u) << folder;
    EXPECT_NE(folder.find("Temporary Files"), std::string::npos);
    EXPECT_NE(folder.find(std::to_string(::getpid())), std::string::npos);
    MNDocument::initTempPath();
    EXPECT_TRUE(fs::is_directory(folder));
    // Stands in for the folder of another running instance, placed near this process's own; the
    // teardown below must remove only the latter. For a path that ends in a slash, the first
    // parent_path step only drops the slash.
    const fs::path sibling = fs::path(folder).parent_path().parent_path() / "process-other";
    fs::create_directories(sibling);
    MNDocument::teardownTempPath();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(sibling)); // another instance's files stay
    fs::remove_all(home);
}

// Earlier builds kept the export jobs as plain values under "jobs": such a document still opens,
// with no jobs and a log line saying so.
TEST(DocumentReading, ExportJobsKeptAsPlainValuesByEarlierBuildsAreLeftOut)
{
    // The stored file contains shapes of this class, so it has to be registered before the read.
    doctest::StyledShape::classInfo();
    std::vector<std::string> messages;
    // Collects only the job container's log lines, so that messages from other parts of the read
    // do not upset the count. The sink in place before is kept to be put back.
    auto previous = HelperLog::setSink([&](HelperLog::Channel, std::string_view origin, int, std::string_view message) {
        if (origin == "MNExportControllerJobContainer")
            messages.emplace_back(message);
    });
    const auto bytes = platform::FileSystem::readFile(
        (fs::path(MONDREL_FIXTURES_DIR) / "documents/older/export-jobs-kept-as-plain-values.mondrel").string());
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    // Put back before the read is checked, because a failed ASSERT leaves the test and the sink
    // refers to a local vector.
    HelperLog::setSink(previous);
    ASSERT_TRUE(read) << read.error().description();
    auto document = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(document);
    // Counts group members as well, which shows that leaving out the jobs cost none of the
    // document's objects.
    EXPECT_EQ(document->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(), 305u);
    ASSERT_TRUE(document->exportControllerJobContainer());
    EXPECT_TRUE(document->exportControllerJobContainer()->modeToJobDictionary().empty());
    // One line for the whole container.
    EXPECT_EQ(messages.size(), 1u);
    document->teardown();
}

// Every seed and kept crash input of the document reader's fuzz target reads without a crash.
TEST(DocumentReading, FuzzSeedsAndCrashInputsReplay)
{
    Rect::classInfo();
    const fs::path folder = fs::path(MONDREL_FIXTURES_DIR) / "documents";
    ASSERT_TRUE(fs::is_directory(folder));
    int files = 0;
    // Goes into subfolders too, so a new input needs only to be put somewhere below this folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        auto bytes = platform::FileSystem::readFile(entry.path().string());
        // The file itself must be readable; whether its contents make a document is left open
        // below.
        ASSERT_TRUE(bytes);
        auto read = MNDocument::readDocumentWithData(*bytes);
        // Many inputs may fail to read, and that is no failure here. Those that open are torn down
        // like other documents.
        if (read)
            if (auto document = std::dynamic_pointer_cast<MNDocument>(*read))
                document->teardown();
    }
    // An empty folder would otherwise let the test pass without having read anything.
    EXPECT_GT(files, 0);
}

} // namespace

namespace {

// Writes the fuzz seeds (small saved documents) when MONDREL_WRITE_DOCUMENT_SEEDS names a folder.
TEST(DocumentReading, WriteFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_DOCUMENT_SEEDS");
    // In an ordinary run nothing is written and the test counts as skipped.
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_DOCUMENT_SEEDS to write the seeds";
    fs::create_directories(folder);
    auto save = [&](const std::string& name, const platform::ValueData& bytes) {
        // Binary mode keeps the bytes as they are, and the unnamed stream closes the file at the
        // end of the statement.
        std::ofstream(fs::path(folder) / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                        static_cast<std::streamsize>(bytes.size()));
    };
    auto sample = sampleDocument();
    save("sample.mondrel", *MNDocument::archiveDocument(sample));
    save("empty.mondrel", *MNDocument::archiveDocument(MNDocument::create()));
    save("one-canvas.mondrel", *MNDocument::archiveDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer()));
    auto canvas = MNObjectsContainer::create();
    canvas->addObject(MNGroupObject::create(canvas));
    // Archived without a document, so the seeds also cover the way a lone canvas is opened.
    save("bare-canvas.mondrel", *platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas))));
    std::shared_ptr<MNDocument> keep;
    // The same equal-length patch as in the retired-name test, so this seed leads into the
    // replacement of class names.
    save("retired-combine.mondrel", doctest::replaceBytes(documentWithObjectOfClass(Renamable::combineClass(), &keep),
                                                          "MNCombineObjecX", "MNCombineObject"));
    auto preset = MNStylePreset::create();
    save("style-preset.mondrel", *platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(preset))));
    sample->teardown();
    // The document came out of the call that built the retired-class seed, and its teardown falls
    // to the caller.
    keep->teardown();
}

} // namespace
