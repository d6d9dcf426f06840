#pragma once

// The part of an import every file format shares: the format reads its bytes into a private
// canvas, and what it made arrives on the target canvas as one new group, turned into the
// canvas's orientation, scaled so its larger relative side fills three quarters of the canvas
// and centred. The target canvas changes in one undoable step, or not at all when the reading
// failed or made nothing.
//
// A caller creates the importer, calls import() once, shows or passes on its error, and calls
// teardown().

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNBaseObject;
class MNObjectsContainer;

class MNBaseImporter {
public:
    // Files larger than this are not read: an import holds the whole file and what it makes.
    static constexpr std::uint64_t kMaximumFileSize = std::uint64_t(1) << 28;

    MNBaseImporter() = default;
    MNBaseImporter(const MNBaseImporter&) = delete;
    MNBaseImporter& operator=(const MNBaseImporter&) = delete;
    virtual ~MNBaseImporter();

    // Keeps the path and reads the whole file; a file that cannot be read leaves no bytes, and
    // import() then makes nothing and reports nothing.
    virtual void initWithFileURLAndObjectsContainerToImportInto(const std::string& path,
                                                                std::shared_ptr<MNObjectsContainer> container);
    virtual void initWithDataAndObjectsContainerToImportInto(platform::ValueData data,
                                                             std::shared_ptr<MNObjectsContainer> container);
    // Releases the target canvas, the path and the bytes.
    virtual void teardown();

    // The reason the import failed, or none (also when nothing was made).
    std::optional<platform::Error> import();

    const std::optional<std::string>& fileURL() const { return m_fileURL; }
    // Where bytes given directly came from.
    void setFileURL(std::optional<std::string> path) { m_fileURL = std::move(path); }
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    // The private canvas the format reads into; exists only while import() runs.
    const std::shared_ptr<MNObjectsContainer>& objectContainerToImportInto() const
    {
        return m_objectContainerToImportInto;
    }
    // The scale the last import fitted its group with (1 when it fitted nothing).
    double lastFinalScale() const { return m_lastFinalScale; }

protected:
    // Reads the bytes into objectContainerToImportInto(); the base reads nothing.
    virtual std::optional<platform::Error> importData(const platform::ValueData& data);
    // Applied to the outer group before it is fitted to the canvas.
    virtual platform::AffineTransform finalTransformToApplyToResultGroup() const;
    // Lets each imported object adapt what scaling its geometry does not reach (widths, radii).
    virtual void accomodateFinalScaleForCreatedObject(double scale, const std::shared_ptr<MNBaseObject>& object);
    // The outer group's user name: the file name without its extension, none from bytes.
    virtual std::optional<std::string> outerGroupName() const;

private:
    std::optional<platform::ValueData> m_data;
    std::optional<std::string> m_fileURL;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNObjectsContainer> m_objectContainerToImportInto;
    double m_lastFinalScale = 1.0;
};
