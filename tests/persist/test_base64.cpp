// Base64: the RFC 4648 vectors both ways, every byte value, and texts that are not Base64.
#include <gtest/gtest.h>

#include <numeric>

#include "persist/base64.hpp"

namespace vornisk {
namespace {

// Copies the characters as raw bytes; a view made from a C string ends before its zero byte.
std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(Base64, StandardVectorsEncodeAndDecode)
{
    // The lengths run through each remainder of a division by three: "f" leaves one byte and gets
    // "==", "fo" leaves two and gets "=", "foo" leaves none and gets no padding.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(base64_encode(bytes_of(plain)), encoded);
        EXPECT_EQ(base64_decode(encoded), bytes_of(plain));
    }
}

TEST(Base64, EveryByteValueAndTheHighBitAlphabetSurviveARoundTrip)
{
    std::vector<std::uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    // These lengths leave 1, 0 and 2 bytes over after division by three, so the high byte values
    // meet each kind of padding too.
    for (std::size_t length : {256u, 255u, 254u}) {
        const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes) << length;
    }
    // "+" and "/" are the last two letters of the standard alphabet.
    EXPECT_EQ(base64_encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, TextsThatAreNotPaddedBase64AreRefused)
{
    // "Zm-_" uses the URL-safe letters, "=Zg=" and "iI=A" have padding before a letter, and
    // "Zg==Zg==" goes on after its padding.
    for (const char* text : {"Zg=", "Zg", "Z", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm 9v", "Zm9v\n", "Zm-_", "Zm9\xC3",
                             "iI=A"}) {
        EXPECT_FALSE(base64_decode(text).has_value()) << text;
    }
}

} // namespace
} // namespace vornisk
