#pragma once

// Writes an animated GIF one frame at a time (frames are quantised and written as they come,
// never collected; a frame's LZW coding runs beside the quantising of the next, one frame
// behind): each frame has its own colour table and a transparent entry when needed,
// its delay in hundredths of a second, and the file carries a NETSCAPE2.0 loop count. The
// destination appears only on finish(); cancel() or dropping the writer leaves it untouched.

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/BackgroundTaskInOrder.h"
#include "platform/imageio/ColorQuantizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AnimatedGifWriter {
public:
    AnimatedGifWriter();
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // loopCount: repetitions stored in the file, 0 for forever (clamped to 0..65535).
    Result<void> begin(const std::string& path, int loopCount);
    // The first frame sets the picture size; later frames must have the same size. The delay
    // in seconds is written as round(100 x delay) hundredths. A failure to write a frame is
    // reported by the next addFrame or by finish().
    Result<void> addFrame(const Image& image, double delaySeconds);
    Result<void> finish();
    void cancel();
    // Frames handed over since begin().
    int frameCount() const { return m_frames; }

    // round(100 x seconds), clamped to 0..65535.
    static int delayInHundredths(double seconds);

private:
    Result<void> fail(Error error);
    // Waits for the frame being coded; its outcome.
    Result<void> waitForCoding();
    Result<void> encodeFrame(const QuantizedImage& quantized, int delay);

    AtomicFileWriter m_file;
    bool m_begun = false;
    std::string m_path;
    int m_loopCount = 1;
    int m_width = 0;
    int m_height = 0;
    int m_frames = 0;
    // Frame N's coding runs beside the quantising of frame N+1.
    platform::BackgroundTaskInOrder m_coding;
    QuantizedImage m_codedFrame;
    QuantizedImage m_quantizedFrame;
    std::vector<std::uint8_t> m_codedBytes;
    Result<void> m_codingResult;
};

} // namespace platform
