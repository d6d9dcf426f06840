#include "platform/foundation/Object.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ObservationInfo.h"
#include "platform/foundation/RuntimeDiagnostics.h"

#include <atomic>

namespace platform {

namespace {

// Each thread takes its numbers from a block of its own: render workers make small objects by
// the million, and one counter shared by all of them kept its cache line moving between cores
// on every construction. Numbers stay unique and increase on each thread.
constexpr std::int64_t kSerialNumbersPerBlock = 4096;

std::int64_t nextSerialNumber()
{
    static std::atomic<std::int64_t> blocks{0};
    thread_local std::int64_t next = 0;
    thread_local std::int64_t end = 0;
    if (next == end) {
        next = blocks.fetch_add(1, std::memory_order_relaxed) * kSerialNumbersPerBlock + 1;
        end = next + kSerialNumbersPerBlock;
    }
    return next++;
}

} // namespace

Object::Object() : m_serialNumber(nextSerialNumber()) {}

Object::Object(const Object&) : std::enable_shared_from_this<Object>(), m_serialNumber(nextSerialNumber()) {}

Object::~Object()
{
    if (!m_observation)
        return;
    s_objectsWithObservationState.fetch_sub(1, std::memory_order_relaxed);
    // Registrations on this object end with it; unlink them from the objects further along
    // their paths so that nothing there points back here.
    for (auto& observation : m_observation->owned)
        observation->deactivate();
}

const ClassInfo& Object::classInfo()
{
    static const ClassInfo& info = ClassBuilder<Object>("Object", nullptr).registerClass();
    return info;
}

std::shared_ptr<Object> Object::copy() const
{
    reportRuntimeProblem("class " + className() + " does not implement copy()");
    return nullptr;
}

std::string Object::description() const { return "<" + className() + " #" + std::to_string(m_serialNumber) + ">"; }

ObservationInfo& Object::observationInfo()
{
    if (!m_observation) {
        m_observation = std::make_unique<ObservationInfo>();
        s_objectsWithObservationState.fetch_add(1, std::memory_order_relaxed);
    }
    return *m_observation;
}

} // namespace platform
