#pragma once

// Writes an animated GIF one frame at a time (frames are quantised and written as they come,
// never collected): each frame has its own colour table and a transparent entry when needed,
// its delay in hundredths of a second, and the file carries a NETSCAPE2.0 loop count. The
// destination appears only on finish(); cancel() or dropping the writer leaves it untouched.

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"
#include "platform/foundation/AtomicFileWriter.h"

#include <string>

struct GifFileType;

namespace platform {

class AnimatedGifWriter {
public:
    AnimatedGifWriter() = default;
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // loopCount: repetitions stored in the file, 0 for forever (clamped to 0..65535).
    Result<void> begin(const std::string& path, int loopCount);
    // The first frame sets the picture size; later frames must have the same size. The delay
    // in seconds is written as round(100 x delay) hundredths.
    Result<void> addFrame(const Image& image, double delaySeconds);
    Result<void> finish();
    void cancel();
    int frameCount() const { return m_frames; }

    // round(100 x seconds), clamped to 0..65535.
    static int delayInHundredths(double seconds);

private:
    Result<void> fail(Error error);

    AtomicFileWriter m_file;
    GifFileType* m_gif = nullptr;
    std::string m_path;
    int m_loopCount = 1;
    int m_width = 0;
    int m_height = 0;
    int m_frames = 0;
};

} // namespace platform
