#pragma once

// What the shadow and glow filters share about their numbers: the parameters live in one
// immutable snapshot (`Parameters`, a plain struct) that a render takes once at its start; the
// undoable setters, the archive of the numbers and the copy run over member pointers of it.
// `Filter` is the class that owns the parameters (the undo target).
//
// A setter: `void setRadius(float v) { setParameter("radius", &Parameters::radius, v); }`.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <type_traits>
#include <memory>
#include <utility>

template <class Filter, class Parameters>
class MNBaseShadowFilter : public MNBaseFilter {
public:
    std::int32_t filterType() const override { return 0; }

protected:
    // A number stored as a 32-bit float under `key`, whatever its type in the parameters.
    template <class T>
    struct StoredNumber {
        const char* key;
        T Parameters::*field;
    };
    // Whether a change is also told to the change manager (which makes keyframes of it).
    enum class Report { changeManager, undoOnly };

    // The values a render reads, taken once.
    std::shared_ptr<const Parameters> parameters() const { return m_parameters.current(); }
    // Stores without undo or report (new, copied and decoded filters).
    template <class Edit> void editParameters(Edit&& edit) { m_parameters.edit(std::forward<Edit>(edit)); }

    // Undoable as one step; users of the style are marked dirty. An equal value (and a value that
    // is not a number) does nothing. Reported under `key` unless `report` says otherwise; doubles
    // are reported as 32-bit floats, as they are stored.
    template <class T>
    void setParameter(const char* key, T Parameters::*field, T value, Report report = Report::changeManager)
    {
        const T old = m_parameters.current().get()->*field;
        if (MNShadowFilterSupport::unchanged(double(old), double(value)))
            return;
        auto undo = [key, field, old, report](Filter& f) {
            static_cast<MNBaseShadowFilter&>(f).setParameter(key, field, old, report);
        };
        const auto store = [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); };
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
    // A missing key, or one that is not a number, reads 0.
    template <class Numbers>
    static void decodeNumbers(platform::KeyedUnarchiver& coder, Parameters& read, const Numbers& numbers)
    {
        for (const auto& n : numbers) {
            using T = std::remove_reference_t<decltype(read.*(n.field))>;
            read.*(n.field) = T(MNShadowFilterSupport::decodedFloat(coder, n.key));
        }
    }
    // The copy starts with all of this filter's numbers (it has no undo or users yet).
    void copyParametersTo(Filter& made) const
    {
        const auto p = parameters();
        static_cast<MNBaseShadowFilter&>(made).editParameters([&](Parameters& q) { q = *p; });
    }

private:
    static platform::Value reported(float value) { return platform::Value(value); }
    static platform::Value reported(double value) { return platform::Value(float(value)); }
    static platform::Value reported(std::int32_t value) { return platform::Value(value); }

    MNFilterParameterSnapshot<Parameters> m_parameters;
};
