#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace eng {

enum class LanguageType { ENGLISH, CHINESE };

// What the game asks of the device: its language, opening a web page, ending the app.
class Device {
public:
    // The --lang override if set, else Chinese when the first of LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG that is set starts with "zh", else English.
    static LanguageType getCurrentLanguage();
    // "" clears the override; any code starting with "zh" means Chinese.
    static void setLanguageOverride(const std::string& code);
    // Value of "--lang X" or "--lang=X", empty when absent.
    static std::string languageFromArgs(int argc, const char* const* argv);

    // Opens http and https pages in the desktop's browser (xdg-open, started without a
    // shell, the URL as its one argument). "market://details?id=X" opens the store page of
    // X (base URL: MIRABEL_STORE_PAGE_URL). Anything else, or a URL with characters no URL
    // has, is refused with a log line and false.
    static bool openURL(const std::string& url);
    // The page openURL would open, or empty when it would refuse.
    static std::string resolveURL(const std::string& url);
    // Tests replace the browser launch; an empty opener restores xdg-open.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void setUrlOpener(UrlOpener opener);
    // Starts argv[0] (searched in PATH) with exactly these arguments; -1 on failure.
    static pid_t spawnProcess(const std::vector<std::string>& argv);

    // Asks the director to stop the main loop after this frame (through the handler the
    // director installs when it is made).
    static void end();
    static void setEndHandler(std::function<void()> handler);
};

}  // namespace eng
