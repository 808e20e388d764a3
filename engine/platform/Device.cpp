/*
 * Picks the game's language from an override or the environment, turns requested URLs into pages
 * that may be opened, and passes a request to end on to an installed handler. openURL leaves the
 * decision about what is acceptable to resolveURL, then starts xdg-open as a child process unless
 * a replacement opener is set. The override, the opener and the handler are globals behind one
 * mutex, and both callbacks are copied out so that they run without it.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/Log.h"

extern char** environ;

namespace eng {
namespace {
std::mutex gMutex;
std::string gLanguageOverride;
std::function<void()> gEndHandler;
Device::UrlOpener gOpener;

const char kDefaultStorePage[] = "https://store.example.com/apps/details?id=";
const char kMarketPrefix[] = "market://details?id=";

bool startsWithZh(const std::string& s) { return s.size() >= 2 && (s[0] == 'z' || s[0] == 'Z') && (s[1] == 'h' || s[1] == 'H'); }

bool lowerPrefix(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Only characters a URL may contain (RFC 3986), so nothing that only means something to a
// shell or a terminal (spaces, quotes, backticks, control bytes) reaches the browser.
bool urlCharacters(const std::string& s) {
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (unsigned char c : s) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // A find over the view, not strchr: strchr also finds the terminator, letting NUL in.
        if (!alnum && allowed.find(static_cast<char>(c)) == std::string_view::npos) return false;
    }
    return !s.empty() && s.size() <= 2048;
}

// An id cannot bring further query parameters along: "a.b&x=1" is refused at the '&'.
bool storeId(const std::string& id) {
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_') return false;
    return !id.empty() && id.size() <= 255;
}

// True means that the process was started, not that a page appeared. Without the waitpid the
// finished child would stay a zombie.
bool openWithXdg(const std::string& url) {
    pid_t pid = Device::spawnProcess({"xdg-open", url});
    if (pid < 0) return false;
    // The browser outlives us or not; nobody waits for it but this reaper.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
}  // namespace

LanguageType Device::getCurrentLanguage() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!gLanguageOverride.empty()) return startsWithZh(gLanguageOverride) ? LanguageType::CHINESE : LanguageType::ENGLISH;
    }
    // The first non-empty variable decides alone: LANGUAGE=en with LANG=zh_CN gives English.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return startsWithZh(v) ? LanguageType::CHINESE : LanguageType::ENGLISH;
    }
    return LanguageType::ENGLISH;
}

void Device::setLanguageOverride(const std::string& code) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLanguageOverride = code;
}

std::string Device::languageFromArgs(int argc, const char* const* argv) {
    const std::string flag = "--lang";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A final "--lang" with no value after it fails both tests, so the result is empty. The
        // first match wins.
        if (a == flag && i + 1 < argc) return argv[i + 1];
        if (a.rfind(flag + "=", 0) == 0) return a.substr(flag.size() + 1);
    }
    return {};
}

std::string Device::resolveURL(const std::string& url) {
    if (!urlCharacters(url)) return {};
    if (lowerPrefix(url, kMarketPrefix)) {
        // sizeof counts the terminator, so 21 - 1 = 20 characters are cut off; this works only
        // while the prefix is an array, not a pointer. The id is appended directly, so a base from
        // the environment must end where the id belongs.
        std::string id = url.substr(sizeof(kMarketPrefix) - 1);
        const char* base = std::getenv("MIRABEL_STORE_PAGE_URL");
        return storeId(id) ? std::string(base && *base ? base : kDefaultStorePage) + id : std::string();
    }
    for (const char* scheme : {"http://", "https://"}) {
        size_t n = std::strlen(scheme);
        if (lowerPrefix(url, scheme) && url.size() > n && url[n] != '/') return url;
    }
    return {};
}

bool Device::openURL(const std::string& url) {
    std::string page = resolveURL(url);
    if (page.empty()) {
        log("Device: refused to open URL \"%s\"", url.substr(0, 200).c_str());
        return false;
    }
    UrlOpener opener;
    {
        // An opener that calls setUrlOpener would deadlock if it ran under this lock.
        std::lock_guard<std::mutex> lock(gMutex);
        opener = gOpener;
    }
    bool ok = opener ? opener(page) : openWithXdg(page);
    if (!ok) log("Device: could not open %s", page.c_str());
    return ok;
}

void Device::setUrlOpener(UrlOpener opener) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOpener = std::move(opener);
}

pid_t Device::spawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error instead of setting errno. The pointers in `args` lead into
    // the strings of `argv`, which outlive the call. The caller has to wait for the returned
    // child.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

void Device::end() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        handler = gEndHandler;
    }
    if (handler) handler();
    else log("Device::end: nothing to end (no director yet)");
}

void Device::setEndHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(gMutex);
    gEndHandler = std::move(handler);
}

}  // namespace eng
