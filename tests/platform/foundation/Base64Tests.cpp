#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

#include <string>

TEST(Base64, EncodesTheStandardVectorsWithPaddingAndNoLineBreaks)
{
    // The test vectors every Base64 encoder answers the same way.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(platform::base64EncodedString(bytes), encoded) << plain;
    }
    // Every byte value, and a length well past the 76 characters where some encoders break lines.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = std::uint8_t(i);
    const std::string text = platform::base64EncodedString(all);
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(0, 8), "AAECAwQF");
    EXPECT_EQ(text.substr(text.size() - 8), "/P3+/w==");
    EXPECT_EQ(platform::base64EncodedString(nullptr, 5), "");
}
