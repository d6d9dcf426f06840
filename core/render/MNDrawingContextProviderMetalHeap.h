#pragma once

// A named budget of the device from which temporary textures come (see
// MNDrawingContextProvider::createHeapForIdentifierWithSize).

#include <memory>
#include <string>

namespace platform::gpu {
class Heap;
}

class MNDrawingContextProviderMetalHeap
{
public:
    MNDrawingContextProviderMetalHeap(std::shared_ptr<platform::gpu::Heap> heap, std::string identifier)
        : m_metalHeap(std::move(heap)), m_identifier(std::move(identifier))
    {
    }

    const std::shared_ptr<platform::gpu::Heap>& metalHeap() const { return m_metalHeap; }
    const std::string& identifier() const { return m_identifier; }

private:
    std::shared_ptr<platform::gpu::Heap> m_metalHeap;
    std::string m_identifier;
};
