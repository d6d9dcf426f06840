// Feeds bytes to the keyed unarchiver, secure and not, with a model class that reads every
// kind of key and a delegate that maps retired names. Seeds: tests/fixtures/archives/seeds;
// the ordinary test suite replays them and every crash input kept in tests/fixtures/archives.
//
//   build-fuzz/fuzz/fuzz_keyed_unarchiver -max_total_time=600 corpus/ tests/fixtures/archives/seeds

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Swatch.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class RetiredNames : public platform::KeyedUnarchiverDelegate {
public:
    platform::ClassSubstitution classForUnknownClassName(platform::KeyedUnarchiver&, const std::string& name,
                                                         const std::vector<std::string>&) override
    {
        if (name == "OldSwatch")
            return platform::ClassSubstitution::with(foundationtest::Swatch::classInfo());
        if (name == "RetiredFilter")
            return platform::ClassSubstitution::nullMarker();
        return platform::ClassSubstitution::none();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace C = platform::ArchiveClass;
    static const auto delegate = std::make_shared<RetiredNames>();
    foundationtest::Swatch::classInfo();

    platform::ValueData bytes(data, data + size);
    auto secure = platform::KeyedUnarchiver::unarchivedObject(
        bytes, {"Swatch", C::Array, C::Dictionary, C::String, C::Number, C::Null, C::Data, C::Date, C::Set,
                C::GeometryValue, C::Color},
        delegate);
    if (secure)
        foundationtest::tearDownReachable(*secure);

    platform::KeyedUnarchiver open(bytes);
    open.setRequiresSecureCoding(false);
    open.setDelegate(delegate);
    foundationtest::tearDownReachable(open.decodeObject(platform::kArchiveRootKey));
    return 0;
}
