#pragma once

// Where the frames of a movie export go: started with the file, then frames one by one, then
// ended (or cancelled). Every step that can fail answers its error, or none for success. The
// base does nothing and always succeeds; a writer says which file extension its files need and
// which settings of its own it offers.

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

#include <optional>
#include <string>

class BaseMovieExporterWriter : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    const std::string& exportURL() const { return m_exportURL; }
    float framesPerSecond() const { return m_framesPerSecond; }
    virtual void setFramesPerSecond(float framesPerSecond) { m_framesPerSecond = framesPerSecond; }

    virtual std::optional<platform::Error> startWithURL(const std::string& path);
    virtual std::optional<platform::Error> beginAddingFrames() { return std::nullopt; }
    virtual std::optional<platform::Error> addFrameWithImageAtTime(const platform::Image&, float) { return std::nullopt; }
    virtual std::optional<platform::Error> endAddingFrames() { return std::nullopt; }
    virtual void cancel() {}
    virtual std::optional<std::string> requiredFileExtension() const { return std::nullopt; }
    virtual platform::ValueArray propertyEditDictionaries() { return {}; }

private:
    std::string m_exportURL;
    float m_framesPerSecond = 30.0f;
};
