#pragma once

#include <string>

// Hashes of the kit.
class ZenoCrypto {
public:
    // The 16-byte MD5 digest of `length` bytes.
    static void MD5(const void* data, int length, unsigned char* digest);
    // The cache file name of a picture URL: 32 lower-case hex digits of the URL's MD5 and
    // the image type of the URL; empty when the URL has no known image type.
    static std::string cacheFileNameForUrl(const std::string& url);
    // ".png", ".jpg", ".tif", ".webp" by what the URL contains (case-insensitive), else "".
    static std::string getImageFileFormat(const std::string& url);
};
