#pragma once

// What the image browser benchmarks share: a browser at scale 2 in a frameless scroll area of
// its own shown offscreen, waiting for its batches, and the check that both ways of filling
// the cells gave the same pixels.

#include "bench/support/QtBenchApplication.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace benchsupport {

// A browser at scale 2 whatever the offscreen screen says.
class ScaleTwoImageBrowser : public ImageBrowserView
{
protected:
    double backingScaleFactor() const override { return 2; }
};

struct ImageBrowserBenchWindow {
    std::unique_ptr<QScrollArea> area;
    ScaleTwoImageBrowser* browser = nullptr;

    // The caller sets the browser's spacing and items, then shows the area. Made before the
    // benchmark's own set-up runs, so it makes the application first.
    ImageBrowserBenchWindow(int width, int height, platform::Size cellSize)
    {
        qtApplication();
        area = std::make_unique<QScrollArea>();
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->resize(width, height);
        browser = new ScaleTwoImageBrowser();
        browser->setCellSize(cellSize);
        area->setWidget(browser);
    }

    void waitUntilIdle() const
    {
        while (browser->isCurrentlyCheckingForMissingImages())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

inline bool allHaveImages(const std::vector<std::shared_ptr<ImageBrowserItem>>& items)
{
    return std::none_of(items.begin(), items.end(), [](const auto& item) { return item->imageRef().isNull(); });
}

// Throws `failure` unless every item holds exactly the pixels of its reference.
inline void requireSamePixels(const std::vector<std::shared_ptr<ImageBrowserItem>>& items,
                              const std::vector<platform::Image>& reference, const char* failure)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const platform::Image& got = items[i]->imageRef();
        const platform::Image& want = reference.at(i);
        if (got.isNull() || got.dataSize() != want.dataSize() || std::memcmp(got.data(), want.data(), got.dataSize()) != 0)
            throw std::runtime_error(failure);
    }
}

// The thread count of a benchmark argument: 0 means every hardware thread.
inline int threadsFor(const benchmark::State& state)
{
    const int asked = int(state.range(0));
    return asked > 0 ? asked : int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace benchsupport
