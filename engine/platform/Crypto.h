#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng::crypto {

using Md5Digest = std::array<uint8_t, 16>;
using Sha256Digest = std::array<uint8_t, 32>;
using Ed25519Key = std::array<uint8_t, 32>;
using Ed25519Signature = std::array<uint8_t, 64>;

Md5Digest md5(const void* data, size_t size);
Sha256Digest sha256(const void* data, size_t size);

// Lower-case hex, two digits a byte.
std::string toHex(const uint8_t* data, size_t size);
template <size_t N>
std::string toHex(const std::array<uint8_t, N>& bytes) { return toHex(bytes.data(), N); }
// False on odd length or a non-hex digit.
bool fromHex(std::string_view hex, std::vector<uint8_t>& out);

// SHA-256 over data given in pieces (a file read in blocks).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    void update(const void* data, size_t size);
    Sha256Digest finish();

private:
    struct Ctx;
    std::unique_ptr<Ctx> ctx_;
};

// True only for a valid signature of exactly `data` by the holder of `publicKey`.
bool verifyEd25519(const Ed25519Key& publicKey, const void* data, size_t size, const Ed25519Signature& signature);
// Signing is for tools and tests that make update packages; the game never signs.
bool signEd25519(const Ed25519Key& privateSeed, const void* data, size_t size, Ed25519Signature& signature);
bool ed25519PublicKey(const Ed25519Key& privateSeed, Ed25519Key& publicKey);

}  // namespace eng::crypto
