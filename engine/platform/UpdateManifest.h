#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Crypto.h"

namespace eng {

// Content version: three dot-separated decimal numbers (major, minor, patch).
struct ContentVersion {
    uint32_t major = 0, minor = 0, patch = 0;
    static std::optional<ContentVersion> parse(const std::string& text);
    std::string toString() const;
    auto operator<=>(const ContentVersion&) const = default;
};

// The signed version file that announces an update package (format in docs/update-package.md):
//   mirabel-update 1
//   version 1.2.0
//   size 12345
//   sha256 <64 hex digits>
//   signature <128 hex digits>
// The Ed25519 signature covers every byte before the "signature" line.
struct UpdateManifest {
    ContentVersion version;
    uint64_t size = 0;
    crypto::Sha256Digest sha256{};

    // The text without the signature line: exactly what is signed.
    std::string signedPart() const;
    // The whole version file, signed with the given private key.
    std::optional<std::string> sign(const crypto::Ed25519Key& privateSeed) const;
    // Checks the layout and the signature; empty optional with `why` set when anything is off.
    static std::optional<UpdateManifest> verify(const std::string& text, const crypto::Ed25519Key& publicKey,
                                                std::string& why);
};

}  // namespace eng
