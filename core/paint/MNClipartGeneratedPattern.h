#pragma once

// Sprites of one clipart outline. A new pattern takes a random clipart of a random category of
// the clipart library; the outline is kept centred on the origin and 100 units wide, its
// proportions kept, and archived as path text. An outline without width is no outline.
//
// The pattern answers the canvas's single-object tools mode as the clipart selection mode
// (the panel of that mode sets the outline with setPathRef); a click elsewhere ends the mode.

#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/paint/MNBasePathBasedGeneratedPattern.h"

#include <functional>
#include <string>
#include <vector>

class MNClipartGeneratedPattern : public MNBasePathBasedGeneratedPattern,
                                  public MNDocumentCanvasViewSingleObjectToolsModeProtocol {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Where new patterns find their clipart: the category folders and the clipart files of a
    // category, each sorted by name. The clipart library installs itself when the program
    // loads; without one a new pattern has no outline.
    struct ClipartLibrary {
        std::function<std::vector<std::string>()> categoryPaths;
        std::function<std::vector<std::string>(const std::string&)> clipartPathsInCategory;
    };
    // Replaces the library; answers the previous one.
    static ClipartLibrary setClipartLibrary(ClipartLibrary library);
    // The largest clipart file read.
    static constexpr std::uint64_t kMaximumClipartFileBytes = std::uint64_t(16) << 20;

    void initDefaults() override;
    void chooseStartingContent() override;
    std::string displayNameKey() const override { return "_ClipartGeneratedPattern"; }

    const std::optional<platform::Path>& pathRef() const { return m_pathRef; }
    // Keeps the outline normalised and tells the host (also for none); not undoable.
    void setPathRef(const std::optional<platform::Path>& path);

    // --- Tools mode
    std::int32_t singleObjectToolsMode() const override { return kModeClipart; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return nullptr; }
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

protected:
    struct ClipartValues : ColoredSpriteValues {
        std::optional<platform::Path> path;
    };
    std::shared_ptr<SpriteValues> newSpriteValues() const override { return std::make_shared<ClipartValues>(); }
    void fillSpriteValues(SpriteValues& values) const override;
    std::optional<platform::Path> pathWithSizeForRender(float halfExtent, SpriteRender& render) const override;

private:
    std::optional<platform::Path> m_pathRef;
};
