#pragma once

// Memory a thread keeps from call to call (scratch buffers, lookup tables), one per thread, on the
// heap and listed in a process-wide list while its thread lives: the leak checker, which cannot
// read thread-local storage in every process, still finds it held, and a thread that ends frees
// its own. Use as `T& mine = platform::ThreadKept<T>::mine();`; each T is made by its default
// constructor on the thread's first call. Two places that keep the same type each give a tag of
// their own (any type, a local `struct Tag;` will do), or they would share one.

#include <mutex>
#include <vector>

namespace platform {

template <typename T, typename Tag = T>
class ThreadKept {
public:
    static T& mine()
    {
        thread_local Holder holder;
        return *holder.value;
    }

private:
    struct List {
        std::mutex mutex;
        std::vector<T*> values;
    };
    static List& list()
    {
        // Never destroyed: a worker may end after the statics have gone.
        static List* kept = new List;
        return *kept;
    }
    struct Holder {
        T* value = new T();
        Holder()
        {
            const std::lock_guard lock(list().mutex);
            list().values.push_back(value);
        }
        ~Holder()
        {
            {
                const std::lock_guard lock(list().mutex);
                std::erase(list().values, value);
            }
            delete value;
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
    };
};

} // namespace platform
