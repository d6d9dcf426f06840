#include "core/helpers/MNGPUDeviceSource.h"

#include <atomic>

namespace {

std::atomic<MNGPUDeviceSource::Source>& installedSource()
{
    static std::atomic<MNGPUDeviceSource::Source> source{nullptr};
    return source;
}

} // namespace

void MNGPUDeviceSource::setSource(Source source)
{
    installedSource().store(source);
}

std::shared_ptr<platform::gpu::Device> MNGPUDeviceSource::device()
{
    const Source source = installedSource().load();
    return source ? source() : nullptr;
}
