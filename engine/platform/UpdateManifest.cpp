/*
 * Writes and checks the signed text that describes an update. Signing builds the body with
 * signedPart() and appends a signature line; verification walks the same fields in the same order,
 * checks the signature over the received bytes, and only then interprets the values. Field names,
 * their order and the line ends are therefore part of what is signed, and both directions must
 * change together.
 */
#include "engine/platform/UpdateManifest.h"

#include <charconv>
#include <vector>

namespace eng {
namespace {
const char kMagic[] = "mirabel-update 1\n";

// Accepts one spelling per number: "0" and "10" pass, "010" and "+10" do not. Nineteen digits
// always fit in 64 bits, so longer text is refused before conversion.
bool parseUint(std::string_view s, uint64_t max, uint64_t& out) {
    if (s.empty() || s.size() > 19 || s[0] == '+' || (s.size() > 1 && s[0] == '0')) return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && out <= max;
}

// Takes "<key> <value>\n" at `pos`; the value must be non-empty.
bool field(const std::string& text, size_t& pos, const std::string& key, std::string& value) {
    // On failure pos stays where it was. It never passes the end of the text, which compare()
    // would answer with an exception.
    if (text.compare(pos, key.size() + 1, key + " ") != 0) return false;
    size_t start = pos + key.size() + 1;
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos || nl == start) return false;
    value = text.substr(start, nl - start);
    pos = nl + 1;
    return true;
}

template <size_t N>
bool hexField(const std::string& hex, std::array<uint8_t, N>& out) {
    std::vector<uint8_t> bytes;
    // The length test ties the text to the array: a 32-byte digest takes exactly 64 digits.
    if (hex.size() != 2 * N || !crypto::fromHex(hex, bytes)) return false;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return true;
}
}  // namespace

std::optional<ContentVersion> ContentVersion::parse(const std::string& text) {
    ContentVersion v;
    uint32_t* parts[] = {&v.major, &v.minor, &v.patch};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? text.find('.', pos) : text.size();
        if (end == std::string::npos) return std::nullopt;
        uint64_t n = 0;
        // The limit of nine digits keeps the value within 32 bits for the cast below.
        if (!parseUint(std::string_view(text).substr(pos, end - pos), 999999999, n)) return std::nullopt;
        *parts[i] = static_cast<uint32_t>(n);
        pos = end + 1;
    }
    return v;
}

std::string ContentVersion::toString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string UpdateManifest::signedPart() const {
    // Appended piece by piece: GCC 12 sees a false out-of-bounds copy in the chained operator+.
    std::string out = kMagic;
    // The pieces must give the very layout that verify() reads.
    for (const std::string& piece : {std::string("version "), version.toString(), std::string("\nsize "),
                                     std::to_string(size), std::string("\nsha256 "), crypto::toHex(sha256)})
        out += piece;
    return out += '\n';
}

std::optional<std::string> UpdateManifest::sign(const crypto::Ed25519Key& privateSeed) const {
    std::string body = signedPart();
    crypto::Ed25519Signature sig{};
    if (!crypto::signEd25519(privateSeed, body.data(), body.size(), sig)) return std::nullopt;
    return body + "signature " + crypto::toHex(sig) + "\n";
}

std::optional<UpdateManifest> UpdateManifest::verify(const std::string& text, const crypto::Ed25519Key& publicKey,
                                                     std::string& why) {
    UpdateManifest m;
    std::string version, size, sha, sig;
    size_t pos = sizeof(kMagic) - 1;
    if (text.compare(0, pos, kMagic) != 0) { why = "not a version file"; return std::nullopt; }
    if (!field(text, pos, "version", version) || !field(text, pos, "size", size) || !field(text, pos, "sha256", sha)) {
        why = "missing or misplaced field";
        return std::nullopt;
    }
    // The signature covers the bytes up to here, its own line excluded.
    const size_t signedEnd = pos;
    crypto::Ed25519Signature signature{};
    // The signature line must end the text; anything after it is refused.
    if (!field(text, pos, "signature", sig) || pos != text.size() || !hexField(sig, signature)) {
        why = "bad signature line";
        return std::nullopt;
    }
    if (!crypto::verifyEd25519(publicKey, text.data(), signedEnd, signature)) { why = "signature does not verify"; return std::nullopt; }
    auto v = ContentVersion::parse(version);
    // Parsed only after the signature has been verified.
    if (!v || !parseUint(size, UINT64_MAX, m.size) || !hexField(sha, m.sha256)) { why = "bad field value"; return std::nullopt; }
    m.version = *v;
    return m;
}

}  // namespace eng
