/*
 * Wraps OpenSSL's EVP interface for hashing and Ed25519 signatures, and converts bytes to and from
 * hex. OpenSSL objects are held in unique_ptr types with their own deleters, so early returns free
 * them. The signature functions build a key object from raw bytes, set up a context with it and
 * make one call over the whole message.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>

namespace eng::crypto {
namespace {
// N must equal the output length of md, because EVP_Digest writes that many bytes into the array:
// 16 for MD5, 32 for SHA-256.
template <size_t N>
std::array<uint8_t, N> digest(const EVP_MD* md, const void* data, size_t size) {
    std::array<uint8_t, N> out{};
    unsigned len = 0;
    EVP_Digest(data, size, out.data(), &len, md, nullptr);
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct PkeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct MdCtxFree { void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); } };
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
}  // namespace

Md5Digest md5(const void* data, size_t size) { return digest<16>(EVP_md5(), data, size); }
Sha256Digest sha256(const void* data, size_t size) { return digest<32>(EVP_sha256(), data, size); }

std::string toHex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// On a bad digit, out keeps the bytes converted before it ("0aZZ" leaves 0x0a), so callers must go
// by the result and not by the content of out.
bool fromHex(std::string_view hex, std::vector<uint8_t>& out) {
    out.clear();
    if (hex.size() % 2) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Keeps the OpenSSL context type out of the header; the constructor and destructor are defined
// below, where Ctx is complete.
struct Sha256::Ctx {
    MdCtx md{EVP_MD_CTX_new()};
};

Sha256::Sha256() : ctx_(std::make_unique<Ctx>()) { EVP_DigestInit_ex(ctx_->md.get(), EVP_sha256(), nullptr); }
Sha256::~Sha256() = default;

void Sha256::update(const void* data, size_t size) { EVP_DigestUpdate(ctx_->md.get(), data, size); }

// Ends the calculation: the context is not set up again, so further data needs a new Sha256
// object.
Sha256Digest Sha256::finish() {
    Sha256Digest out{};
    unsigned len = 0;
    EVP_DigestFinal_ex(ctx_->md.get(), out.data(), &len);
    return out;
}

bool verifyEd25519(const Ed25519Key& publicKey, const void* data, size_t size, const Ed25519Signature& signature) {
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    MdCtx ctx(EVP_MD_CTX_new());
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL rejects a digest
    // named here.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Compared with 1 because the call can also return a negative number for an error, which would
    // count as true in a plain test.
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), static_cast<const unsigned char*>(data),
                            size) == 1;
}

bool signEd25519(const Ed25519Key& privateSeed, const void* data, size_t size, Ed25519Signature& signature) {
    Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateSeed.data(), privateSeed.size()));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Goes in as the room in the buffer and comes back as the bytes written, which must fill the
    // 64-byte signature.
    size_t len = signature.size();
    return EVP_DigestSign(ctx.get(), signature.data(), &len, static_cast<const unsigned char*>(data), size) == 1 &&
           len == signature.size();
}

bool ed25519PublicKey(const Ed25519Key& privateSeed, Ed25519Key& publicKey) {
    Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateSeed.data(), privateSeed.size()));
    size_t len = publicKey.size();
    return key && EVP_PKEY_get_raw_public_key(key.get(), publicKey.data(), &len) == 1 && len == publicKey.size();
}

}  // namespace eng::crypto
