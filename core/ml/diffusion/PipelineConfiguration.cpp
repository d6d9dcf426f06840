/*
 * Folds the fields of a configuration into one number, in a fixed order, so that it can serve as a
 * key in hashed containers.
 */
#include "core/ml/diffusion/PipelineConfiguration.h"

namespace {

class Hasher {
public:
    // The shifts of the running seed make the result depend on order, so swapping prompt and
    // negativePrompt normally gives another hash.
    void add(std::size_t value) { m_seed ^= value + 0x9e3779b97f4a7c15ULL + (m_seed << 6) + (m_seed >> 2); }
    void add(const std::string& text) { add(std::hash<std::string>()(text)); }
    // Floats equal under == hash alike: -0 counts as +0.
    void add(float value) { add(std::hash<float>()(value == 0.0f ? 0.0f : value)); }
    void add(const SharedImage& image) { add(std::hash<const platform::Image*>()(image.get())); }
    template <class Enumeration>
    void addCase(Enumeration value)
    {
        add(static_cast<std::size_t>(value));
    }
    std::size_t value() const { return m_seed; }

private:
    std::size_t m_seed = 0;
};

} // namespace

// The defaulted operator== takes in a new field by itself, but this list does not; a field left
// out here costs only extra collisions.
std::size_t PipelineConfiguration::hashValue() const
{
    Hasher hasher;
    hasher.add(prompt);
    hasher.add(negativePrompt);
    hasher.add(std::size_t(startingImage ? 1 : 0));
    if (startingImage)
        hasher.add(startingImage);
    hasher.add(strength);
    hasher.add(refinerStart);
    // The casts choose the size_t overload: a signed count or a bool converts equally well to
    // float, and the call would be ambiguous.
    hasher.add(static_cast<std::size_t>(imageCount));
    hasher.add(static_cast<std::size_t>(stepCount));
    hasher.add(static_cast<std::size_t>(seed));
    hasher.add(guidanceScale);
    hasher.add(controlNetInputs.size());
    for (const SharedImage& image : controlNetInputs)
        hasher.add(image);
    hasher.add(std::size_t(disableSafety));
    hasher.add(std::size_t(useDenoisedIntermediates));
    hasher.addCase(schedulerType);
    hasher.addCase(schedulerTimestepSpacing);
    hasher.addCase(rngType);
    for (float value : {encoderScaleFactor, decoderScaleFactor, originalSize, cropsCoordsTopLeft, targetSize,
             aestheticScore, negativeAestheticScore})
        hasher.add(value);
    return hasher.value();
}
