/*
 * Creates bitmap contexts, turns them into images and tracks which one the current thread draws
 * into. The begin overloads fill in defaults and lead to one function that makes the bitmap and
 * may push it on the thread's stack; releasing unhooks it, settles who frees the pixels and hands
 * over the image. The stack owns nothing, so a context released here is first removed or blanked.
 * Caller-supplied bytes also get an entry in a mutex-guarded table, which carries the release
 * choice to a callback installed at creation.
 */
#include "core/helpers/HVContextHelper.h"

#include "core/helpers/HelperLog.h"
#include "platform/foundation/ThreadKept.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct CurrentEntry {
    // Not owned; set to null when the context is released without being popped.
    platform::GraphicsContext* context;
    bool flipped;
};

std::vector<CurrentEntry>& currentStack()
{
    struct StackKept;
    auto& stack = platform::ThreadKept<std::vector<CurrentEntry>, StackKept>::mine();
    return stack;
}

// Whether caller-supplied bytes go with the image is only known when the context is released,
// so the release callback asks a flag that the release call sets.
struct CallerBytes {
    // Starts false, so bytes stay with the caller unless a release call says otherwise. Atomic
    // because the callback reads it without the table's mutex.
    std::atomic<bool> releaseWithContext{false};
};

std::mutex& callerBytesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by address, which a later context may reuse, so an entry has to leave before its context
// is destroyed.
std::map<const platform::GraphicsContext*, std::shared_ptr<CallerBytes>>& callerBytesTable()
{
    static std::map<const platform::GraphicsContext*, std::shared_ptr<CallerBytes>> table;
    return table;
}

// Finds and removes the entry under one lock; null means the context was not made over
// caller-supplied bytes.
std::shared_ptr<CallerBytes> takeCallerBytes(const platform::GraphicsContext* context)
{
    std::lock_guard lock(callerBytesMutex());
    auto& table = callerBytesTable();
    auto it = table.find(context);
    if (it == table.end())
        return nullptr;
    auto entry = std::move(it->second);
    table.erase(it);
    return entry;
}

std::string formatSize(platform::Size size)
{
    char text[96];
    std::snprintf(text, sizeof text, "{%g, %g}", size.width, size.height);
    return text;
}

void logContextFailure(platform::Size size)
{
    std::string message = "CONTEXT FAILED " + formatSize(size);
    void* frames[32];
    const int count = backtrace(frames, 32);
    // The strings share one malloc block with the array, so a single free is enough. On null the
    // message is logged without the stack.
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            message += std::string("\n") + symbols[i];
        std::free(symbols);
    }
    HelperLog::systemLog(message);
}

} // namespace

HVContextHelper::Context HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
    platform::Size size, void* bytes, std::optional<platform::ColorSpace> colorSpace, bool flipped,
    bool setPlatformContext, bool withAlpha)
{
    // NaN fails both comparisons, so it is refused here too.
    if (!(size.width >= 1) || !(size.height >= 1)) {
        logContextFailure(size);
        return nullptr;
    }
    const platform::ColorSpace space = colorSpace.value_or(platform::ColorSpace::GenericRGB);
    Context context;
    if (bytes) {
        auto callerBytes = std::make_shared<CallerBytes>();
        // The callback holds its own reference to the flag, which therefore outlives both the
        // table entry and the context while an image still uses the memory.
        context = platform::GraphicsContext::createBitmapWithBytes(
            bytes, size, flipped, space, withAlpha, [callerBytes](void* memory) {
                if (callerBytes->releaseWithContext.load())
                    std::free(memory);
            });
        if (context) {
            std::lock_guard lock(callerBytesMutex());
            callerBytesTable()[context.get()] = std::move(callerBytes);
        }
    } else {
        context = platform::GraphicsContext::createBitmap(size, flipped, space, withAlpha);
    }
    if (!context)
        return nullptr;
    if (setPlatformContext)
        beginPlattformContextWithCGContext(context.get());
    return context;
}

// Makes the new context current on this thread, so it needs a matching release or end on the same
// thread.
HVContextHelper::Context HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(
    platform::Size size, void* bytes, std::optional<platform::ColorSpace> colorSpace, bool flipped)
{
    return beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(size, bytes, colorSpace,
                                                                                                flipped, true, true);
}

HVContextHelper::Context HVContextHelper::beginCGContextWithSizeWithColorSpaceAndFlipped(
    platform::Size size, std::optional<platform::ColorSpace> colorSpace, bool flipped)
{
    return beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(size, nullptr, colorSpace, flipped);
}

HVContextHelper::Context HVContextHelper::beginCGContextWithSizeAndFlipped(platform::Size size, bool flipped)
{
    return beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(size, nullptr, std::nullopt, flipped);
}

HVContextHelper::Context HVContextHelper::beginCGContextWithSize(platform::Size size)
{
    return beginCGContextWithSizeAndFlipped(size, false);
}

// The order matters: leave the stack, set the release flag, take the image, then destroy the
// context.
platform::Image HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
    Context context, bool createImage, bool resetPlatformContext, bool releaseContextBytes)
{
    if (!context)
        return {};
    if (resetPlatformContext)
        endPlattformContextWithCGContext(context.get());
    else {
        // A context that dies must not stay current on this thread.
        auto& stack = currentStack();
        // Blanked rather than erased, so if this entry is on top the current context reads as null
        // instead of falling back to an earlier one.
        for (auto& entry : stack)
            if (entry.context == context.get())
                entry.context = nullptr;
    }
    // Must come before the reset below: with no image made, the bytes go away there, and a flag
    // still false would leave them unfreed.
    if (auto callerBytes = takeCallerBytes(context.get()))
        callerBytes->releaseWithContext.store(releaseContextBytes);
    platform::Image image;
    if (createImage)
        image = context->takeImage();
    context.reset();
    return image;
}

platform::Image HVContextHelper::releaseCGContextAndCreateImage(Context context)
{
    return releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(std::move(context), true, true,
                                                                                       true);
}

PlatformImage HVContextHelper::releaseContextAndCreatePlattformImage(Context context)
{
    return PlatformImage::withImage(releaseCGContextAndCreateImage(std::move(context)));
}

platform::Image HVContextHelper::createCGImageRefFromContext(platform::GraphicsContext* context)
{
    return context ? context->makeImageCopy() : platform::Image();
}

void HVContextHelper::beginPlattformContextWithCGContextFlipped(platform::GraphicsContext* context, bool flipped)
{
    if (!context)
        return;
    currentStack().push_back({context, flipped});
}

// Searches from the top and removes only the nearest match, so a context begun twice needs two
// ends. A context that is not on the stack changes nothing.
void HVContextHelper::endPlattformContextWithCGContext(platform::GraphicsContext* context)
{
    auto& stack = currentStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->context == context) {
            // A reverse iterator's base lies one element further on: for a match at index 1,
            // it.base() is index 2 and next(it).base() is index 1, the one to erase.
            stack.erase(std::next(it).base());
            return;
        }
    }
}

// Also null when the top entry's context was released without being popped.
platform::GraphicsContext* HVContextHelper::currentPlatformContext()
{
    const auto& stack = currentStack();
    return stack.empty() ? nullptr : stack.back().context;
}

bool HVContextHelper::currentPlatformContextIsFlipped()
{
    const auto& stack = currentStack();
    return !stack.empty() && stack.back().flipped;
}
