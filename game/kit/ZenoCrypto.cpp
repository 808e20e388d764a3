/*
 * Turns a picture URL into a cache file name, with the extension found in the URL's text and the
 * MD5 of the whole URL as the stem, so equal URLs map to the same file.
 */
#include "game/kit/ZenoCrypto.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/Crypto.h"

void ZenoCrypto::MD5(const void* data, int length, unsigned char* digest) {
    // A zero or negative length hashes as empty input. The caller's buffer must hold 16 bytes.
    eng::crypto::Md5Digest d = eng::crypto::md5(data, length > 0 ? static_cast<size_t>(length) : 0);
    std::memcpy(digest, d.data(), d.size());
}

std::string ZenoCrypto::getImageFileFormat(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    static constexpr std::pair<const char*, const char*> kTypes[] = {
        {".png", ".png"}, {".jpg", ".jpg"}, {".jpeg", ".jpg"}, {".tif", ".tif"}, {".tiff", ".tif"}, {".webp", ".webp"}};
    // The first match anywhere in the URL wins, so "a.PNG?x=1" gives ".png".
    for (const auto& [needle, type] : kTypes)
        if (lower.find(needle) != std::string::npos) return type;
    return "";
}

std::string ZenoCrypto::cacheFileNameForUrl(const std::string& url) {
    std::string type = getImageFileFormat(url);
    if (type.empty()) return "";
    unsigned char digest[16];
    // The hash takes the URL in its original case, unlike the type search.
    MD5(url.data(), static_cast<int>(url.size()), digest);
    return eng::crypto::toHex(digest, sizeof digest) + type;
}
