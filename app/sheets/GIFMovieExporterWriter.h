#pragma once

// Writes the frames of a movie export as an animated GIF. Each frame is quantised and written
// the moment it arrives, so an export of any length holds one frame at a time; the file
// appears at the export path only when the last frame is in (an existing file there is
// replaced then), and cancelling or a failure leaves no partial file behind.
//
// Every frame is shown for 1 / framesPerSecond, stored as whole hundredths of a second rounded
// to the nearest (1/30 s becomes 3) and never below 1 (a GIF delay of 0 means "none given" and
// viewers slow such frames down); the file repeats animationLoopCount times.

#include "app/sheets/BaseMovieExporterWriter.h"

#include "platform/imageio/AnimatedGifWriter.h"

#include <cstdint>

class GIFMovieExporterWriter : public BaseMovieExporterWriter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::int64_t animationLoopCount() const { return m_animationLoopCount; }
    void setAnimationLoopCount(std::int64_t count) { m_animationLoopCount = count; }
    // The delay written for every frame at a rate, in hundredths of a second.
    static int delayInHundredthsForFramesPerSecond(float rate);
    // Frames written since beginAddingFrames.
    int frameCount() const { return m_writer.frameCount(); }

    std::optional<platform::Error> beginAddingFrames() override;
    std::optional<platform::Error> addFrameWithImageAtTime(const platform::Image& image, float time) override;
    std::optional<platform::Error> endAddingFrames() override;
    void cancel() override;
    std::optional<std::string> requiredFileExtension() const override { return std::string("gif"); }
    platform::ValueArray propertyEditDictionaries() override;

private:
    platform::AnimatedGifWriter m_writer;
    std::int64_t m_animationLoopCount = 1;
};
