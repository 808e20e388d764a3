/*
 * Checks how Device picks a language, which URLs it agrees to open and how it starts the browser.
 * The first two tests stay in-process: environment variables go through EnvGuard, and an injected
 * opener records URLs instead of launching anything. The last test goes through the real launch,
 * with its own xdg-open placed first in PATH. The language override and the URL opener are static
 * state in Device, so a test that sets one also clears it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/TempDir.h"

using eng::Device;
using eng::LanguageType;

namespace {
// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        // The old value is taken the first time a name is set, so later calls cannot replace it
        // with a test value; nullopt records that the variable did not exist.
        if (!saved_.count(name)) saved_[name] = std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [k, v] : saved_) v ? setenv(k.c_str(), v->c_str(), 1) : unsetenv(k.c_str());
    }
private:
    std::map<std::string, std::optional<std::string>> saved_;
};
}  // namespace

TEST(Device, LanguageComesFromTheOverrideThenTheEnvironment) {
    EnvGuard env;
    struct Case { const char *language, *lcAll, *lang; LanguageType expected; };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", LanguageType::CHINESE},
        {nullptr, nullptr, "en_US.UTF-8", LanguageType::ENGLISH},
        {nullptr, "zh_TW", "en_US.UTF-8", LanguageType::CHINESE},
        {"zh:en", nullptr, "en_US", LanguageType::CHINESE},
        {"en:zh", "zh_CN", nullptr, LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, LanguageType::ENGLISH},
    };
    // Cleared because a value from the host could otherwise decide the language; env puts it back.
    env.set("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LANG", c.lang);
        EXPECT_EQ(Device::getCurrentLanguage(), c.expected) << (c.lang ? c.lang : "-");
    }
    env.set("LANG", "en_US");
    Device::setLanguageOverride("zh");
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
    // An empty override hands the choice back to LANG, still en_US, and keeps "zh" from leaking
    // into later tests.
    Device::setLanguageOverride("");
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::ENGLISH);

    const char* args[] = {"game", "--lang", "zh"};
    const char* joined[] = {"game", "--headless", "--lang=en"};
    EXPECT_EQ(Device::languageFromArgs(3, args), "zh");
    EXPECT_EQ(Device::languageFromArgs(3, joined), "en");
}

TEST(Device, OnlyWebPagesAndStoreLinksAreOpened) {
    EnvGuard env;
    env.set("MIRABEL_STORE_PAGE_URL", "https://store.test/details?id=");
    // An empty opened field means the URL must be refused. The NUL case passes its length, 32 (21
    // bytes, the NUL, then 10), because a plain literal would end at the NUL and lose the part
    // under test.
    struct Case { std::string url, opened; };
    const Case cases[] = {
        {"https://example.org/a?b=1&c=%20", "https://example.org/a?b=1&c=%20"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"market://details?id=com.zeno.games.other", "https://store.test/details?id=com.zeno.games.other"},
        {"market://details?id=x;reboot", ""},
        {"market://details?id=", ""},
        {"file:///etc/passwd", ""},
        {"FILE:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-help", ""},
        {"$(touch /tmp/pwned)", ""},
        {"https://example.org/`reboot`", ""},
        {"https://example.org/a b", ""},
        {"https://example.org/\"quoted\"", ""},
        {"https://example.org/\nline", ""},
        {std::string("https://example.org/a\0.evil.test", 32), ""},
        {"https://example.org/\x01\x7f", ""},
        {"https://example.org/tab\there", ""},
        {"https://example.org/\xc3\xa9", ""},
        {"https:///no-host", ""},
        {"", ""},
    };
    std::vector<std::string> opened;
    Device::setUrlOpener([&](const std::string& u) { opened.push_back(u); return true; });
    eng::setLogQuiet(true);
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Device::openURL(c.url), !c.opened.empty()) << c.url;
        EXPECT_EQ(opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened}) << c.url;
    }
    eng::setLogQuiet(false);
    // The opener captures the local vector by reference, so it must go before the vector does.
    Device::setUrlOpener(nullptr);
}

// The real launch: a stand-in xdg-open reports its arguments through a FIFO.
TEST(Device, BrowserIsStartedWithoutAShellAndTheUrlAsOneArgument) {
    TempDir dir;
    std::string fifo = dir / "args";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // printf repeats its format for each argument, so one argument u is reported as 1|u| and a URL
    // split in two would start with 2|.
    std::string script = dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$ARGS_FIFO\"\n");
    chmod(script.c_str(), 0755);
    EnvGuard env;
    env.set("PATH", (dir.path() + "/bin:" + std::getenv("PATH")).c_str());
    env.set("ARGS_FIFO", fifo.c_str());

    const std::string url = "https://example.org/p?q=$(id)&r=1;touch%20x";
    // A blocking open would wait for a writer, and the writer is started only afterwards by
    // openURL.
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Device::openURL(url));
    std::string got;
    char buf[512];
    // Ends when the stand-in has written and closed the FIFO; a hang is left to ctest's time-out.
    for (pollfd p{fd, POLLIN, 0};; p.revents = 0) {
        if (poll(&p, 1, 1000) <= 0) continue;
        ssize_t n = read(fd, buf, sizeof buf);
        // Before the script opens the FIFO a read returns 0 with nothing collected, so end of file
        // counts only once data has arrived.
        if (n > 0) got.append(buf, static_cast<size_t>(n));
        else if (n == 0 && !got.empty()) break;
    }
    close(fd);
    EXPECT_EQ(got, "1|" + url + "|");
    EXPECT_EQ(Device::spawnProcess({"mirabel-no-such-program"}), -1);
}
