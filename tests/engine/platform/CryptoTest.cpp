/*
 * Checks hashing, hex parsing and Ed25519 against published vectors. Signing is tested from the
 * seed up: the key is derived, the signature made and compared, and then one input at a time is
 * altered to see verification fail.
 */
#include <gtest/gtest.h>

#include "engine/platform/Crypto.h"

namespace crypto = eng::crypto;

namespace {
template <size_t N>
std::array<uint8_t, N> hexArray(const std::string& hex) {
    std::vector<uint8_t> v;
    // A failed parse is reported but does not stop the test. The copy below takes at most N bytes,
    // and missing ones stay zero.
    EXPECT_TRUE(crypto::fromHex(hex, v));
    std::array<uint8_t, N> out{};
    std::copy_n(v.begin(), std::min(N, v.size()), out.begin());
    return out;
}
}  // namespace

TEST(Crypto, DigestsMatchPublishedVectors) {
    struct Case { std::string input, md5, sha256; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crypto::toHex(crypto::md5(c.input.data(), c.input.size())), c.md5);
        EXPECT_EQ(crypto::toHex(crypto::sha256(c.input.data(), c.input.size())), c.sha256);
    }
    std::string big(100000, 'q');
    crypto::Sha256 pieces;
    // Pieces of 777 bytes never line up with SHA-256's 64-byte blocks for long, as 777 = 12 * 64 +
    // 9, so partial blocks must be carried over. The last piece has 544 bytes.
    for (size_t i = 0; i < big.size(); i += 777) pieces.update(big.data() + i, std::min<size_t>(777, big.size() - i));
    EXPECT_EQ(pieces.finish(), crypto::sha256(big.data(), big.size()));

    std::vector<uint8_t> out;
    // An odd number of digits is refused, as is a character outside the hex range. Upper and lower
    // case may be mixed.
    EXPECT_FALSE(crypto::fromHex("abc", out));
    EXPECT_FALSE(crypto::fromHex("zz", out));
    EXPECT_TRUE(crypto::fromHex("00FFa0", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 255, 160}));
}

// RFC 8032, test 2 (one-byte message).
TEST(Crypto, Ed25519AcceptsOnlyTheExactSignedBytes) {
    auto seed = hexArray<32>("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
    auto pub = hexArray<32>("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    auto sig = hexArray<64>("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                            "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    const uint8_t msg[] = {0x72};

    crypto::Ed25519Key derived{};
    ASSERT_TRUE(crypto::ed25519PublicKey(seed, derived));
    EXPECT_EQ(derived, pub);
    crypto::Ed25519Signature made{};
    ASSERT_TRUE(crypto::signEd25519(seed, msg, 1, made));
    // Ed25519 signatures are deterministic, so the result can be compared byte for byte.
    EXPECT_EQ(made, sig);
    EXPECT_TRUE(crypto::verifyEd25519(pub, msg, 1, sig));

    const uint8_t other[] = {0x73};
    EXPECT_FALSE(crypto::verifyEd25519(pub, other, 1, sig));
    // The signature and key are right, but the length leaves out the signed byte.
    EXPECT_FALSE(crypto::verifyEd25519(pub, msg, 0, sig));
    auto badSig = sig;
    // Flipping a single bit is enough to make the signature invalid.
    badSig[10] ^= 1;
    EXPECT_FALSE(crypto::verifyEd25519(pub, msg, 1, badSig));
    auto badKey = pub;
    badKey[0] ^= 1;
    EXPECT_FALSE(crypto::verifyEd25519(badKey, msg, 1, sig));
}
