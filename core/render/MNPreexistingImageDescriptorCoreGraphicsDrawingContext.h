#pragma once

// A cairo-family context that draws into the bitmap of an existing image descriptor (its size
// truncated to whole pixels); the end hands back that same descriptor.

#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNDrawingContextMNImageDescriptorProvider.h"

#include <memory>

class MNPreexistingImageDescriptorCoreGraphicsDrawingContext
    : public MNBaseCoreGraphicsDrawingContext,
      public MNDrawingContextMNImageDescriptorProvider
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithContextProviderAndPreexistingImageDescriptorAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::shared_ptr<MNImageDescriptor> descriptor,
        double contentsScale);
    void beginDrawingToImageDescriptor() override;
    std::shared_ptr<MNImageDescriptor> endDrawingToImageDescriptor() override;
    void teardown() override;

    const std::shared_ptr<MNImageDescriptor>& preexistingImageDescriptor() const { return m_descriptor; }

private:
    std::shared_ptr<MNImageDescriptor> m_descriptor;
    bool m_accessing = false;
};
