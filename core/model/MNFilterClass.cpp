#include "core/model/MNFilterClass.h"

#include "core/model/MNBaseFilter.h"
#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/ClassRegistry.h"

#include <cassert>
#include <mutex>
#include <unordered_map>

struct MNFilterClass::Record {
    const platform::ClassInfo* info = nullptr;
    std::shared_ptr<const MNBaseFilter> answers;
};

namespace {

struct Records {
    std::mutex mutex;
    // Null for a class that is not a concrete filter: it never becomes one, so the answer stays.
    std::unordered_map<const platform::ClassInfo*, std::unique_ptr<MNFilterClass::Record>> byClass;
};

Records& records()
{
    // Never freed: handles live in static tables and menus that may outlast any exit order.
    static auto* shared = new Records;
    return *shared;
}

} // namespace

MNFilterClass MNFilterClass::withClassInfo(const platform::ClassInfo& info)
{
    auto& shared = records();
    std::lock_guard lock(shared.mutex);
    auto [found, inserted] = shared.byClass.try_emplace(&info);
    if (inserted && info.isSubclassOf(MNBaseFilter::classInfo()) && !info.isAbstract()) {
        // Checked, not cast: a class of another kind registered under a filter's name is no filter.
        if (auto filter = std::dynamic_pointer_cast<MNBaseFilter>(info.create())) {
            auto record = std::make_unique<Record>();
            record->info = &info;
            record->answers = std::move(filter);
            found->second = std::move(record);
        }
    }
    return MNFilterClass(found->second.get());
}

MNFilterClass MNFilterClass::named(std::string_view name)
{
    const platform::ClassInfo* info = platform::ClassRegistry::shared().classNamed(name);
    return info ? withClassInfo(*info) : MNFilterClass();
}

MNFilterClass MNFilterClass::ofFilter(const MNBaseFilter& filter)
{
    return withClassInfo(filter.objectClass());
}

const platform::ClassInfo& MNFilterClass::classInfo() const
{
    assert(m_record);
    return *m_record->info;
}

const std::string& MNFilterClass::name() const
{
    return classInfo().name();
}

const MNBaseFilter& MNFilterClass::answers() const
{
    assert(m_record);
    return *m_record->answers;
}

std::shared_ptr<MNBaseFilter> MNFilterClass::newFilter() const
{
    if (!m_record)
        return nullptr;
    auto filter = std::dynamic_pointer_cast<MNBaseFilter>(m_record->info->create());
    if (filter)
        filter->initForCopyOrDecoder(false);
    return filter;
}
