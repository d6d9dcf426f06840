#pragma once

// The dash pattern of a stroked outline: alternating dash and gap lengths (starting with a
// dash) and the phase at which the stroke starts into the pattern. A plain value: no undo,
// no change reports; owners copy it when they store it.
//
// Counts are bounded (kMaximumDashLengthsCount) so that neither an editor nor a document can
// make the pattern allocate without limit.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNLineDashDescriptor : public platform::Object {
public:
    // More entries than any dash editor offers; larger counts are clamped to it.
    static constexpr std::int64_t kMaximumDashLengthsCount = 1024;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // An empty descriptor: no lengths (a solid stroke), phase 0.
    static std::shared_ptr<MNLineDashDescriptor> create();
    // A pattern with the given lengths (clamped to the maximum count) and phase.
    static std::shared_ptr<MNLineDashDescriptor> create(const std::vector<double>& lengths, double phase);

    std::int64_t dashLengthsCount() const { return static_cast<std::int64_t>(m_dashLengths.size()); }
    // Same count: nothing. 0 or below: no lengths. A larger count keeps the existing entries
    // and gives every new one a random whole length from 5 to 19; a smaller one keeps the
    // first entries.
    void setDashLengthsCount(std::int64_t count);

    // The entries in place, for reading and writing; null when the count is 0.
    double* dashLengths() { return m_dashLengths.empty() ? nullptr : m_dashLengths.data(); }
    const double* dashLengths() const { return m_dashLengths.empty() ? nullptr : m_dashLengths.data(); }

    double phase() const { return m_phase; }
    void setPhase(double phase) { m_phase = phase; }

    // Every length times the factor (the phase is not scaled); empty when there are no lengths.
    std::vector<double> createDashLengthsWithScaling(double scaling) const;

    std::shared_ptr<platform::Object> copy() const override;
    bool isEqual(const platform::Object& other) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Reads phase, count and lengths; a count beyond the maximum is clamped, data shorter than
    // the count gives only the complete lengths present, and lengths that cannot dash (negative
    // or not finite) read as a solid stroke. A phase that is not finite reads as 0.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::vector<double> m_dashLengths;
    double m_phase = 0;
};
