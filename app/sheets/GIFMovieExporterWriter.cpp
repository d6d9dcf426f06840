/*
 * Passes the frames of a movie export on to an AnimatedGifWriter, which does the encoding. A run
 * starts with beginAddingFrames, which fixes the path and loop count, goes on with one call per
 * frame, and finishes with endAddingFrames or cancel. Writer failures come back as optional
 * errors, where no value means success.
 */
#include "app/sheets/GIFMovieExporterWriter.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>

namespace {
namespace Keys = MNPropertyDescriptionKeys;

std::optional<platform::Error> errorOf(const platform::Result<void>& result)
{
    if (result)
        return std::nullopt;
    return result.error();
}
} // namespace

const platform::ClassInfo& GIFMovieExporterWriter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<GIFMovieExporterWriter>("GIFMovieExporterWriter", BaseMovieExporterWriter::classInfo())
            .property("animationLoopCount", &GIFMovieExporterWriter::animationLoopCount,
                      &GIFMovieExporterWriter::setAnimationLoopCount)
            .registerClass();
    return info;
}

int GIFMovieExporterWriter::delayInHundredthsForFramesPerSecond(float rate)
{
    // Written as a negation so that NaN also falls back to 30. At 60 frames per second the delay
    // is 2 hundredths; at 1000 it rounds to 0 and is raised to 1.
    if (!(rate > 0))
        rate = 30.0f;
    // Viewers treat a delay of 0 as "no delay given" and slow such frames down: at least 1.
    return std::max(1, platform::AnimatedGifWriter::delayInHundredths(double(1.0f / rate)));
}

std::optional<platform::Error> GIFMovieExporterWriter::beginAddingFrames()
{
    // The clamp keeps the count within 16 bits, the size of a GIF's loop field: -5 becomes 0 and
    // 100000 becomes 65535.
    const auto loops = std::clamp<std::int64_t>(m_animationLoopCount, 0, 65535);
    return errorOf(m_writer.begin(exportURL(), int(loops)));
}

// The frame's time is ignored; the spacing comes from the frame rate alone.
std::optional<platform::Error> GIFMovieExporterWriter::addFrameWithImageAtTime(const platform::Image& image, float)
{
    return errorOf(m_writer.addFrame(image, double(delayInHundredthsForFramesPerSecond(framesPerSecond())) / 100.0));
}

std::optional<platform::Error> GIFMovieExporterWriter::endAddingFrames()
{
    return errorOf(m_writer.finish());
}

void GIFMovieExporterWriter::cancel()
{
    m_writer.cancel();
}

platform::ValueArray GIFMovieExporterWriter::propertyEditDictionaries()
{
    return {platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, platform::Value(std::string(MNPropertyEditorClassNames::kNumberValueEditor))},
        {Keys::kValueTargetKey, platform::Value(std::string("animationLoopCount"))},
        {Keys::kValueTarget, platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kTextDescription,
         platform::Value(platform::Bundle::named("app")->localizedStringForKey("_GIFMovieExporterWriter_AnimationLoopCount"))}})};
}
