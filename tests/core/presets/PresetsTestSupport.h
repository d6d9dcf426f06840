#pragma once

// The content libraries' tests: a template library of the test's own (folders, shipped set and
// copy flags in fresh temporary places), coloured shapes, a canvas view over a document, and
// template files written through the document writer.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNObjectTemplate.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/support/TemplateLibraryOfItsOwn.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace presetstest {

using platform::FileSystem;

// A shape of class T over `frame`, filled with one colour, on the canvas.
template <class T>
std::shared_ptr<T> placeShape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& frame,
                              const platform::Color& color = platform::Color::rgb(0.2, 0.45, 0.9))
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(color);
    fill->setEnabled(true);
    object->filterCollection()->setFilters({fill});
    canvas->addObject(object);
    return object;
}

// Writes a document whose one canvas (size) is filled by `draw`.
inline void writeDesign(const std::string& path, platform::Size size,
                        const std::function<void(const std::shared_ptr<MNObjectsContainer>&)>& draw)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    draw(document->primaryObjectsContainer());
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path).ok()) << path;
    document->teardown();
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(FileSystem::writeFile(path, bytes.data(), bytes.size()).ok()) << path;
}

// Counts the library's change notices while alive.
class ChangeNotices {
public:
    ChangeNotices()
        : m_token(platform::NotificationCenter::defaultCenter().addObserver(
              MNObjectTemplatesManager_TemplatesDidChangeNotificationName, nullptr,
              [this](const platform::Notification&) { ++count; }))
    {
    }
    ~ChangeNotices() { m_token.remove(); }
    int count = 0;

private:
    platform::ObserverToken m_token;
};

// The shared template library pointed at folders of the test's own: the four library folders,
// a shipped set for "ObjectTemplates" and the copy flags' store.
class TemplateLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root.path().empty());
        ASSERT_TRUE(FileSystem::createDirectories(shipped()).ok());
        library = std::make_unique<templatetest::TemplateLibraryOfItsOwn>(root.path(), false);
        manager().setBundledTemplatesFolderForType(MNObjectTemplatesManager::kObjectTemplates, shipped());
    }
    void TearDown() override
    {
        manager().setBundledTemplatesFolderForType(MNObjectTemplatesManager::kObjectTemplates, "");
        library.reset();
        platform::RunLoop::main().runUntilIdle();
    }
    static MNObjectTemplatesManager& manager() { return MNObjectTemplatesManager::sharedObjectsTemplatesManager(); }
    platform::UserDefaults& defaults() { return library->defaults(); }
    std::string shipped() const { return root.file("Shipped"); }
    std::string userFolder() const { return manager().userObjectTemplatesDirectoryURL(); }
    std::string predefinedFolder() const { return manager().predefinedObjectTemplatesDirectoryURL(); }
    static std::vector<std::string> names(const MNObjectTemplatesManager::TemplateList& templates)
    {
        std::vector<std::string> result;
        for (const auto& entry : templates)
            result.push_back(FileSystem::lastPathComponent(entry->url()));
        return result;
    }

    TemporaryFolder root;
    std::unique_ptr<templatetest::TemplateLibraryOfItsOwn> library;
};

// A document of one canvas (size) shown by a canvas view.
struct ViewedDocument {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::shared_ptr<MNDocumentCanvasView> view;

    explicit ViewedDocument(platform::Size size)
    {
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(size);
        view = MNDocumentCanvasView::create({1200, 1000});
        view->setIsInWindow(true);
        view->setDocument(document);
        view->forceSynchronousRelayout();
    }
    ~ViewedDocument()
    {
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
        document->teardown();
    }
    ViewedDocument(const ViewedDocument&) = delete;
    ViewedDocument& operator=(const ViewedDocument&) = delete;
};

} // namespace presetstest
