#include "core/helpers/MNLineDashDescriptor.h"

#include "core/helpers/ProcessRandom.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kPhaseKey = "phase";
constexpr const char* kCountKey = "dashLengthsCount";
constexpr const char* kDataKey = "dashLengthsData";

// The lengths travel as little-endian IEEE doubles whatever the host's byte order.
std::uint64_t toLittleEndian(std::uint64_t bits)
{
    if constexpr (std::endian::native == std::endian::big)
        return __builtin_bswap64(bits);
    return bits;
}

} // namespace

const platform::ClassInfo& MNLineDashDescriptor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNLineDashDescriptor>("MNLineDashDescriptor", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("dashLengthsCount", &MNLineDashDescriptor::dashLengthsCount,
                      &MNLineDashDescriptor::setDashLengthsCount)
            .property("phase", &MNLineDashDescriptor::phase, &MNLineDashDescriptor::setPhase)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLineDashDescriptor)

std::shared_ptr<MNLineDashDescriptor> MNLineDashDescriptor::create()
{
    return std::make_shared<MNLineDashDescriptor>();
}

std::shared_ptr<MNLineDashDescriptor> MNLineDashDescriptor::create(const std::vector<double>& lengths, double phase)
{
    auto descriptor = create();
    const std::size_t count = std::min<std::size_t>(lengths.size(), kMaximumDashLengthsCount);
    descriptor->m_dashLengths.assign(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(count));
    descriptor->m_phase = phase;
    return descriptor;
}

void MNLineDashDescriptor::setDashLengthsCount(std::int64_t count)
{
    count = std::clamp<std::int64_t>(count, 0, kMaximumDashLengthsCount);
    const auto current = static_cast<std::int64_t>(m_dashLengths.size());
    if (count == current)
        return;
    if (count == 0) {
        m_dashLengths = {};
        return;
    }
    if (count < current) {
        m_dashLengths.resize(static_cast<std::size_t>(count));
        return;
    }
    m_dashLengths.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = current; i < count; ++i)
        m_dashLengths.push_back(static_cast<double>(ProcessRandom::next() % 15 + 5));
}

std::vector<double> MNLineDashDescriptor::createDashLengthsWithScaling(double scaling) const
{
    std::vector<double> scaled(m_dashLengths);
    for (double& length : scaled)
        length *= scaling;
    return scaled;
}

std::shared_ptr<platform::Object> MNLineDashDescriptor::copy() const
{
    auto copy = create();
    copy->m_dashLengths = m_dashLengths;
    copy->m_phase = m_phase;
    return copy;
}

bool MNLineDashDescriptor::isEqual(const platform::Object& other) const
{
    const auto* dash = dynamic_cast<const MNLineDashDescriptor*>(&other);
    return dash && dash->m_phase == m_phase && dash->m_dashLengths == m_dashLengths;
}

void MNLineDashDescriptor::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeDouble(m_phase, kPhaseKey);
    coder.encodeInt64(dashLengthsCount(), kCountKey);
    if (m_dashLengths.empty())
        return;
    platform::ValueData bytes(m_dashLengths.size() * sizeof(double));
    for (std::size_t i = 0; i < m_dashLengths.size(); ++i) {
        const std::uint64_t bits = toLittleEndian(std::bit_cast<std::uint64_t>(m_dashLengths[i]));
        std::memcpy(bytes.data() + i * sizeof(double), &bits, sizeof(bits));
    }
    coder.encodeBytes(bytes, kDataKey);
}

void MNLineDashDescriptor::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    const double phase = coder.decodeDouble(kPhaseKey);
    m_phase = std::isfinite(phase) ? phase : 0.0;
    m_dashLengths = {};

    const std::int64_t count = std::clamp<std::int64_t>(coder.decodeInt64(kCountKey), 0, kMaximumDashLengthsCount);
    if (count == 0)
        return;
    const platform::ValueData data = coder.decodeBytes(kDataKey);
    const platform::ValueData* bytes = &data;
    // Only the complete doubles present are read, never more than the count.
    const auto available = static_cast<std::int64_t>(bytes->size() / sizeof(double));
    const std::int64_t readable = std::min(count, available);
    std::vector<double> lengths(static_cast<std::size_t>(readable));
    for (std::int64_t i = 0; i < readable; ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, bytes->data() + i * static_cast<std::int64_t>(sizeof(double)), sizeof(bits));
        const double length = std::bit_cast<double>(toLittleEndian(bits));
        if (!std::isfinite(length) || length < 0)
            return; // a pattern that cannot dash: a solid stroke
        lengths[static_cast<std::size_t>(i)] = length;
    }
    m_dashLengths = std::move(lengths);
}
