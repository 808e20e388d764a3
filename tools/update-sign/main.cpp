// update-sign: makes an update package and its signed version file.
//   update-sign <content-folder> <version> <out-folder> [private-key.pem]
// writes <out-folder>/package.zip and <out-folder>/version.txt. Without a key it signs with
// the development key next to this file (accepted only by builds without a deployment key).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

#include "engine/platform/Crypto.h"
#include "engine/platform/UpdateManifest.h"
#include "engine/platform/ZipExtractor.h"

namespace fs = std::filesystem;

namespace {
int fail(const std::string& message) {
    std::fprintf(stderr, "update-sign: %s\n", message.c_str());
    return 1;
}

// Fails on a file that cannot be opened, on PEM text that does not parse and on a key whose raw
// length differs from the seed's. The length passed in tells OpenSSL how much room there is and
// comes back as the bytes written, hence the second comparison.
bool loadSeed(const std::string& pem, eng::crypto::Ed25519Key& seed) {
    FILE* f = std::fopen(pem.c_str(), "r");
    if (!f) return false;
    // With no callback given, OpenSSL asks for the passphrase of an encrypted key on the terminal.
    EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    size_t len = seed.size();
    bool ok = key && EVP_PKEY_get_raw_private_key(key, seed.data(), &len) == 1 && len == seed.size();
    EVP_PKEY_free(key);
    return ok;
}

// Files below `root` in a stable order; links are refused since the game refuses them too.
bool listFiles(const fs::path& root, std::vector<std::string>& files, std::string& why) {
    for (auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(e.path(), root).generic_string();
        // This test has to precede is_regular_file, which follows a link and would accept one that
        // points to a file. The iterator does not descend into linked folders, so such a link
        // turns up here as an entry too.
        if (e.is_symlink()) { why = "links cannot be packaged: " + rel; return false; }
        if (e.is_regular_file()) files.push_back(rel);
    }
    // Directory iteration has no defined order; sorting makes the order of the zip entries depend
    // on the names alone.
    std::sort(files.begin(), files.end());
    return !files.empty() || (why = "no files in " + root.string(), false);
}

// libzip reads the added files only in zip_close, so they must stay in place until then, and a
// file that cannot be read may show up as a close error.
bool writeZip(const fs::path& root, const std::vector<std::string>& files, const std::string& out, std::string& why) {
    int err = 0;
    zip_t* zip = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip) { why = "cannot create " + out; return false; }
    for (const std::string& rel : files) {
        zip_source_t* src = zip_source_file(zip, (root / rel).c_str(), 0, -1);
        if (!src || zip_file_add(zip, rel.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the archive only once zip_file_add succeeds, so it is freed by
            // hand here. The error text is fetched before zip_discard, which destroys the archive
            // that holds it.
            zip_source_free(src);
            why = "cannot add " + rel + ": " + zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(zip) != 0) { why = "cannot write " + out + ": " + zip_strerror(zip); zip_discard(zip); return false; }
    return true;
}

// Runs the package through the game's own unpacking rules.
bool gameAccepts(const std::string& package, std::string& why) {
    std::string tmpl = (fs::temp_directory_path() / "update-sign-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) { why = "no temporary folder"; return false; }
    bool ok = eng::unpackZip(package, tmpl, eng::UnpackLimits{}, why) == eng::UnpackResult::Ok;
    fs::remove_all(tmpl);
    return ok;
}
}  // namespace

// Version and key are checked before anything is written, and version.txt comes last, so a package
// that gameAccepts turns down gets no signed version file.
int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) return fail("usage: update-sign <content-folder> <version> <out-folder> [private-key.pem]");
    const fs::path content = argv[1], out = argv[3];
    const std::string keyPath = argc == 5 ? argv[4] : MIRABEL_DEV_UPDATE_KEY;
    auto version = eng::ContentVersion::parse(argv[2]);
    if (!version) return fail("version must be three numbers, as 1.2.3");
    eng::crypto::Ed25519Key seed{};
    if (!loadSeed(keyPath, seed)) return fail("cannot read an Ed25519 private key from " + keyPath);

    std::string why;
    std::vector<std::string> files;
    fs::create_directories(out);
    const std::string package = (out / "package.zip").string();
    if (!fs::is_directory(content) || !listFiles(content, files, why) || !writeZip(content, files, package, why))
        return fail(why);
    if (!gameAccepts(package, why)) return fail("the game would refuse this package: " + why);

    // Size and hash are taken from the finished file read back from disk, so the manifest
    // describes the very bytes that were just test-unpacked.
    std::ifstream in(package, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::UpdateManifest manifest{*version, bytes.size(), eng::crypto::sha256(bytes.data(), bytes.size())};
    auto signedText = manifest.sign(seed);
    if (!signedText) return fail("signing failed");
    std::ofstream((out / "version.txt").string(), std::ios::binary) << *signedText;
    std::printf("%s: %zu files, %zu bytes, version %s\n%s", package.c_str(), files.size(), bytes.size(),
                version->toString().c_str(), signedText->c_str());
    return 0;
}
