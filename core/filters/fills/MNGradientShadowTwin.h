#pragma once

// What the gradient shadow and the gradient glow share above their numbers: the gradient with
// its two relative points (and the direction from them), the paint a render reads, the
// defaults a new filter takes, and reading older documents that stored a direction instead of
// points. `Filter` is the concrete filter (the undo target).

#include "core/filters/fills/MNBaseGradientShadowFilter.h"
#include "core/filters/fills/MNBaseLinearGradientFilter.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/paint/MNGradient.h"

#include "platform/foundation/KeyedUnarchiver.h"

#include <array>
#include <cstdint>

template <class Filter>
class MNGradientShadowTwin : public MNBaseLinearGradientFilter<Filter, MNBaseGradientShadowFilter> {
    using Linear = MNBaseLinearGradientFilter<Filter, MNBaseGradientShadowFilter>;

public:
    MNGradientShadowTwin() : m_serialNumber(MNFilterPaintSupport::newSerialNumber()) {}

    std::uint64_t gradientAdaptorIdentityNumber() const override { return m_serialNumber; }

    void postProcessAfterLoadingFromFile() override
    {
        Linear::postProcessAfterLoadingFromFile();
        this->refreshSnapshot();
        platform::Point start;
        platform::Point end;
        if (MNGradientEffectSupport::pointsFromOlderDirection(*this, this, start, end)) {
            this->setGradientRelativeStartPoint(start);
            this->setGradientRelativeEndPoint(end);
        }
    }

    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Linear::initWithCoder(coder);
        MNGradientEffectSupport::decodeRelativePointsOrOlderDirection(coder, this, this->m_gradientRelativeStartPoint,
                                                                      this->m_gradientRelativeEndPoint);
        // The archive holds the gradient's palette already; the style may still be being read.
        this->attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
        this->markSnapshotStale();
    }

protected:
    using Colors = std::array<float, 4>;

    MNBaseGradientShadowFilter::GradientPaint gradientPaintForRender() const override
    {
        const auto values = this->snapshot();
        return {values->gradient, values->start, values->end};
    }
    // A new filter's gradient, top to bottom; no undo, no reports.
    void installGradient(const Colors& start, const Colors& end)
    {
        this->attachGradient(MNGradient::createWithStartAndEnd(start[0], start[1], start[2], start[3], end[0], end[1],
                                                               end[2], end[3]));
        this->m_gradientRelativeStartPoint = platform::Point(0.5, 1.0);
        this->m_gradientRelativeEndPoint = platform::Point(0.5, 0.0);
        this->refreshSnapshot();
    }
    // The defaults for the object through the setters: the gradient only when there is none,
    // then the two points.
    void assignDefaultGradientAndPoints(const Colors& start, const Colors& end)
    {
        if (!this->gradient())
            this->setGradient(MNGradient::createWithStartAndEnd(start[0], start[1], start[2], start[3], end[0], end[1],
                                                                end[2], end[3]));
        this->setGradientRelativeStartPoint(platform::Point(0.5, 1.0));
        this->setGradientRelativeEndPoint(platform::Point(0.5, 0.0));
    }

private:
    std::uint64_t m_serialNumber;
};
