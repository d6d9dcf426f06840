#pragma once

// An animated canvas for the GIF export tests (a red square that moves from the left edge to
// the right between 0 and 2 s over a white canvas), and what readers we did not write say of a
// GIF: Debian's Pillow and, where installed, ImageMagick's identify.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"
#include "tests/support/ExternalTools.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace giftest {

// Moves a red square of a fifth of the canvas from the left edge (time 0) to the right edge
// (time `seconds`) on the canvas's timeline; the canvas is white.
inline std::shared_ptr<MNRectObject> animateRedSquare(const std::shared_ptr<MNDocument>& document, double side, float seconds = 2)
{
    auto canvas = document->primaryObjectsContainer();
    if (!document->undoManager())
        document->setUndoManager(platform::UndoManager::create());
    if (!canvas->timelineManager())
        canvas->setTimelineManager(MNObjectsTimelineManager::create());
    canvas->setSize(platform::Size(side, side));
    canvas->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
    auto square = std::make_shared<MNRectObject>();
    square->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    const double edge = side / 5;
    square->setMaskTransform(platform::AffineTransform(edge, 0, 0, edge, 0, side / 2 - edge / 2));
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(1, 0, 0, 1));
    square->filterCollection()->setFilters({fill});
    canvas->addObject(square);
    canvas->timelineManager()->setCurrentTime(seconds);
    square->moveByDelta(side - edge, 0);
    canvas->timelineManager()->setCurrentTime(0);
    return square;
}

inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

inline std::string shellQuoted(const std::string& text)
{
    return "'" + text + "'";
}

inline bool pillowIsInstalled()
{
    return mondrel::test::pythonModuleIsInstalled("PIL");
}

// What Pillow reads: frame count, loop count, size, every frame's duration in milliseconds and
// the x of the middle of its red pixels (-1 without any); frames named in `saveFrames` (from 1)
// are saved as PNGs beside `pngPrefix`.
struct PillowReading {
    int frames = -1;
    int loop = -1;
    int width = 0;
    int height = 0;
    std::vector<int> durations;
    std::vector<double> redCentres;
};

inline PillowReading readWithPillow(const std::string& gif, const std::vector<int>& saveFrames = {},
                                    const std::string& pngPrefix = {})
{
    const std::string script = R"(
import sys
from PIL import Image
gif = Image.open(sys.argv[1])
save = [int(n) for n in sys.argv[3].split(',') if n]
print("frames", gif.n_frames)
print("loop", gif.info.get("loop", -1))
print("size", gif.size[0], gif.size[1])
for index in range(gif.n_frames):
    gif.seek(index)
    frame = gif.convert("RGB")
    xs = [x for x in range(frame.size[0]) for y in (frame.size[1] // 2,)
          if frame.getpixel((x, y))[0] > 200 and frame.getpixel((x, y))[1] < 60]
    centre = sum(xs) / len(xs) if xs else -1
    print("frame", gif.info.get("duration", -1), centre)
    if index + 1 in save:
        frame.save("%s-frame%d.png" % (sys.argv[2], index + 1))
)";
    const std::string scriptPath = mondrel::test::scratchPath("mondrel-gif-read.py");
    std::ofstream(scriptPath) << script;
    std::string frames;
    for (int n : saveFrames)
        frames += std::to_string(n) + ",";
    std::istringstream lines(commandOutput(std::string(mondrel::test::kPython3) + " " + shellQuoted(scriptPath) + " " + shellQuoted(gif) + " " +
                                           shellQuoted(pngPrefix.empty() ? "/dev/null/x" : pngPrefix) + " " + shellQuoted(frames) + " 2>&1"));
    std::filesystem::remove(scriptPath);
    PillowReading reading;
    std::string word;
    while (lines >> word) {
        if (word == "frames")
            lines >> reading.frames;
        else if (word == "loop")
            lines >> reading.loop;
        else if (word == "size")
            lines >> reading.width >> reading.height;
        else if (word == "frame") {
            int duration = 0;
            double centre = 0;
            lines >> duration >> centre;
            reading.durations.push_back(duration);
            reading.redCentres.push_back(centre);
        }
    }
    return reading;
}

inline bool identifyIsInstalled()
{
    return mondrel::test::toolIsInstalled(mondrel::test::kIdentify);
}

// ImageMagick's "%T %s" per frame: the delay in hundredths and the frame's number.
inline std::vector<std::array<int, 2>> readWithIdentify(const std::string& gif)
{
    std::istringstream lines(commandOutput(std::string(mondrel::test::kIdentify) + " -format '%T %s\\n' " + shellQuoted(gif) + " 2>/dev/null"));
    std::vector<std::array<int, 2>> frames;
    int delay = 0;
    int scene = 0;
    while (lines >> delay >> scene)
        frames.push_back({delay, scene});
    return frames;
}

} // namespace giftest
