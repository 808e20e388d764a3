/*
 * Tests the Base64 and zlib helpers with round trips and with malformed input. Both write to a
 * caller's vector, and the tests check that a refused input leaves no old or partial bytes there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Base64.h"
#include "engine/platform/Inflate.h"

namespace {
std::string text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(Base64, DecodesAndRefuses) {
    struct Row { const char* in; bool ok; const char* out; };
    // Padding may be left out and a line break is skipped, but a single character is refused
    // because its 6 bits don't fill a byte.
    const Row rows[] = {
        {"", true, ""},           {"TWFu", true, "Man"},   {"TWE=", true, "Ma"},   {"TQ==", true, "M"},
        {"TWE", true, "Ma"},      {"TQ", true, "M"},       {"TW\nFu", true, "Man"}, {"T", false, ""},
        {"TWFu=", false, ""},     {"TQ=x", false, ""},     {"T$Fu", false, ""},    {"=QQQ", false, ""},
        {"TQ===", false, ""},
    };
    for (const Row& r : rows) {
        // The two starting bytes show that decode() replaces the contents, even when it refuses.
        std::vector<uint8_t> out{1, 2};
        EXPECT_EQ(eng::base64::decode(r.in, out), r.ok) << r.in;
        EXPECT_EQ(text(out), r.out) << r.in;
    }
    std::string all;
    // 256 is 85 groups of three plus one, so every byte value and a padded ending are covered.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::vector<uint8_t> back;
    ASSERT_TRUE(eng::base64::decode(eng::base64::encode(reinterpret_cast<const uint8_t*>(all.data()), all.size()), back));
    EXPECT_EQ(text(back), all);
}

TEST(Inflate, RoundTripAndHostileStreams) {
    std::string body(5000, 'a');
    body += "the end";
    auto packed = eng::zlib::deflate(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    std::vector<uint8_t> out;
    ASSERT_TRUE(eng::zlib::inflate(packed.data(), packed.size(), out));
    EXPECT_EQ(text(out), body);

    EXPECT_FALSE(eng::zlib::inflate(packed.data(), packed.size() / 2, out));  // cut short
    EXPECT_TRUE(out.empty());
    // The body is 5007 bytes long, well over the cap of 100.
    EXPECT_FALSE(eng::zlib::inflate(packed.data(), packed.size(), out, 100));  // inflates past the cap
    std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_FALSE(eng::zlib::inflate(junk.data(), junk.size(), out));
    EXPECT_FALSE(eng::zlib::inflate(nullptr, 0, out));
}
}  // namespace
