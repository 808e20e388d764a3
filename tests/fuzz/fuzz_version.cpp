// The signed version file: only the exact text the key's owner signed is accepted.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/UpdateManifest.h"
#include "FuzzFiles.h"

namespace {
// corpus/version/signed.txt is signed with this seed (the one the update tests use).
const eng::crypto::Ed25519Key& seed() {
    static eng::crypto::Ed25519Key s = [] {
        eng::crypto::Ed25519Key k{};
        k.fill(7);
        return k;
    }();
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const eng::crypto::Ed25519Key publicKey = [] {
        eng::crypto::Ed25519Key k{};
        fuzz::check(eng::crypto::ed25519PublicKey(seed(), k));
        return k;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)eng::ContentVersion::parse(text.substr(0, 64));
    std::string why;
    auto manifest = eng::UpdateManifest::verify(text, publicKey, why);
    if (!manifest) {
        fuzz::check(!why.empty());
        return 0;
    }
    // Ed25519 signing is deterministic: an accepted file is the one signed, byte for byte in
    // what the signature covers; only the hex digits of the signature may differ in case.
    auto signedText = manifest->sign(seed());
    fuzz::check(signedText && signedText->size() == text.size());
    const std::string head = manifest->signedPart();
    fuzz::check(text.compare(0, head.size(), head) == 0);
    fuzz::check(std::equal(text.begin(), text.end(), signedText->begin(),
                           [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }));
    return 0;
}
