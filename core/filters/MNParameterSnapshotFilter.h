#pragma once

// What filters whose parameters are plain numbers share: the numbers live in one immutable
// snapshot (`Values`, a plain struct) that a render takes once at its start; the undoable
// setters, the archive of the numbers and the copy run over member pointers of it. `Filter` is
// the concrete filter class (the undo target); `Base` the filter class it extends (MNBaseFilter
// or a base of a filter family); `notANumber` says whether a setter stores a value that is not a
// number (the render then reads what the filter names for it) or ignores it.
//
// A setter: `void setSize(float v) { setParameter("size", &Values::size, v); }`.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/MNFilterParameterSupport.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

enum class MNNotANumberSetting { stored, ignored };

template <class Filter, class Values, class Base = MNBaseFilter,
          MNNotANumberSetting notANumber = MNNotANumberSetting::stored>
class MNParameterSnapshotFilter : public Base {
public:
    // A number archived as a 32-bit float under `key`, whatever its type in the values.
    template <class T>
    struct StoredNumber {
        const char* key; // property, archive and change-report key
        T Values::*field;
    };
    // Whether a change is also told to the change manager (which makes keyframes of it).
    enum class Report { changeManager, undoOnly };

protected:
    // The values a render reads, taken once.
    std::shared_ptr<const Values> parameters() const { return m_parameters.current(); }
    template <class T>
    T parameterValue(T Values::*field) const { return m_parameters.current().get()->*field; }
    // Heard after every change of the numbers (a setter, an undo, decoding, a copy), before the
    // users of the style are marked dirty: state derived from the numbers is renewed here.
    virtual void parametersDidChange() {}
    // Stores without undo or report (new, copied and decoded filters).
    template <class Edit>
    void storeParameters(Edit&& edit)
    {
        m_parameters.edit(std::forward<Edit>(edit));
        parametersDidChange();
    }

    // Undoable as one step; users of the style are marked dirty; an equal value does nothing.
    // Reported under `key` unless `report` says otherwise; doubles are reported as 32-bit
    // floats, as they are archived.
    template <class T>
    void setParameter(const char* key, T Values::*field, std::type_identity_t<T> value, Report report = Report::changeManager)
    {
        const T old = parameterValue(field);
        if (isNoChange(double(old), double(value)))
            return;
        auto undo = [key, field, old, report](Filter& f) {
            static_cast<MNParameterSnapshotFilter&>(f).setParameter(key, field, old, report);
        };
        const auto store = [&] { storeParameters([&](Values& p) { p.*field = value; }); };
        if (report == Report::changeManager) {
            this->template changeParameter<Filter>(key, reported(old), reported(value), std::move(undo), store);
            return;
        }
        if (auto manager = this->undoManager())
            manager->registerUndo(static_cast<Filter&>(*this), std::move(undo));
        {
            // Editors showing the value follow it, also on undo.
            platform::ChangeAnnouncement announce(this, key);
            store();
        }
        if (auto collection = this->filterCollection())
            collection->filterWantsObjectsMarkedAsDirty();
    }

    // `numbers`: any range of StoredNumber (a constexpr array of the filter).
    template <class Numbers>
    void encodeNumbers(platform::KeyedArchiver& coder, const Numbers& numbers) const
    {
        const auto p = parameters();
        for (const auto& n : numbers)
            coder.encodeFloat(float((*p).*(n.field)), n.key);
    }
    // A missing key, or one that is not a number, reads `missing(key)` (0 unless given).
    template <class Numbers, class Missing>
    static void decodeNumbers(platform::KeyedUnarchiver& coder, Values& read, const Numbers& numbers, Missing&& missing)
    {
        for (const auto& n : numbers) {
            using T = std::remove_reference_t<decltype(read.*(n.field))>;
            const float value = coder.containsValueForKey(n.key) ? coder.decodeFloat(n.key) : NAN;
            read.*(n.field) = T(value == value ? value : missing(std::string_view(n.key)));
        }
    }
    template <class Numbers>
    static void decodeNumbers(platform::KeyedUnarchiver& coder, Values& read, const Numbers& numbers)
    {
        decodeNumbers(coder, read, numbers, [](std::string_view) { return 0.f; });
    }
    // The copy starts with all of this filter's numbers (it has no undo or users yet).
    void copyParametersTo(Filter& made) const
    {
        const auto p = parameters();
        static_cast<MNParameterSnapshotFilter&>(made).storeParameters([&](Values& q) { q = *p; });
    }

private:
    static bool isNoChange(double old, double value)
    {
        if constexpr (notANumber == MNNotANumberSetting::ignored)
            return !(value < old) && !(value > old);
        else
            return old == value || (old != old && value != value);
    }
    static platform::Value reported(float value) { return platform::Value(value); }
    static platform::Value reported(double value) { return platform::Value(float(value)); }
    static platform::Value reported(std::int32_t value) { return platform::Value(value); }

    MNFilterParameterSnapshot<Values> m_parameters;
};
