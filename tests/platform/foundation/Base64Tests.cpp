/*
 * Checks Base64 encoding against known texts, then decoding against both the encoder and a table
 * of malformed texts. The encoder is tested with fixed answers first, because the round trips
 * would not notice an error that both directions share. Decoding is strict: it either gives back
 * the exact bytes or yields a result that tests false.
 */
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
    // 256 bytes make 85 full groups of three and one byte over, so 86 groups of four characters:
    // 344.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(0, 8), "AAECAwQF");
    EXPECT_EQ(text.substr(text.size() - 8), "/P3+/w==");
    // A null pointer gives empty text even when the length claims five bytes.
    EXPECT_EQ(platform::base64EncodedString(nullptr, 5), "");
}

TEST(Base64, DecodingReversesTheEncoderAndRefusesAnythingNotStrictlyBase64)
{
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = std::uint8_t(i);
    // The lengths leave remainders of 0, 1 and 2 after division by three, so each form of padding
    // is decoded. Length 0 must succeed with no bytes, not count as refused.
    for (std::size_t length : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
        const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + length);
        EXPECT_EQ(platform::base64DecodedBytes(platform::base64EncodedString(bytes)), bytes) << length;
    }
    EXPECT_EQ(platform::base64DecodedBytes("Zm9vYg=="), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b'}));
    const std::vector<std::pair<const char*, const char*>> refused = {
        {"a line break", "Zm9v\nYmFy"},
        {"a space", "Zm9v YmFy"},
        {"a length not a multiple of four", "Zm9vY"},
        {"a character outside the alphabet", "Zm9*"},
        {"padding inside the text", "Zg==Zm9v"},
        {"a character after the padding", "Zm=v"},
        {"three padding characters", "Z==="},
        {"unused bits set", "Zh=="},
        {"the URL-safe alphabet", "-_-_"},
    };
    for (const auto& [why, text] : refused)
        EXPECT_FALSE(platform::base64DecodedBytes(text)) << why;
}
