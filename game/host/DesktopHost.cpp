/*
 * Answers the game's host calls on the desktop and holds back links until the gate is answered.
 * install() resets the state, registers one handler per bridge method and hooks the URL gate;
 * uninstall() takes these hooks out again. Each handler first records its call, then acts through
 * HostFiles or HostOverlays, so calls() shows what the game asked for even when nothing is drawn
 * or a file cannot be written. A link waits in gateProceed_ between openGate() and answerGate().
 */
#include "game/host/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/host/HostFiles.h"
#include "game/host/HostOverlays.h"

namespace {
// Returns a reference, so a missing argument or one of another type yields a static empty string
// that outlives the call. Handlers can therefore read any index without checking the count.
const std::string& textArg(const std::vector<HostBridge::Value>& args, size_t i) {
    static const std::string kEmpty;
    if (i >= args.size()) return kEmpty;
    const std::string* text = std::get_if<std::string>(&args[i]);
    return text ? *text : kEmpty;
}

int intArg(const std::vector<HostBridge::Value>& args, size_t i) {
    if (i >= args.size()) return 0;
    const int* value = std::get_if<int>(&args[i]);
    return value ? *value : 0;
}
}  // namespace

DesktopHost& DesktopHost::getInstance() {
    static DesktopHost host;
    return host;
}

std::string DesktopHost::eventsLogPath() { return eng::FileUtils::getInstance()->getWritablePath() + "events.log"; }

std::string DesktopHost::installedAppsPath() {
    return eng::FileUtils::getInstance()->getWritablePath() + "installed-apps.txt";
}

std::string DesktopHost::picturesFolder() { return HostFiles::userPicturesDir() + "/Mirabel"; }

void DesktopHost::install(const Options& options) {
    options_ = options;
    // The handlers read options_ and the banner fields at call time, so a second install() starts
    // from a clean record and a hidden banner at position 0.
    calls_.clear();
    bannerShown_ = false;
    bannerPosition_ = 0;
    gateOpen_ = false;
    registerMethods();
    if (!options_.openLinks) {
        eng::Device::setUrlOpener([this](const std::string& page) {
            // Recorded after the "openURL" entry of the gate, so the two together show which link
            // was asked for and which page it led to. Returning true reports the page as opened.
            record("openedURL", {page});
            eng::logInfo("host: %s would open now (no browser in this run)", page.c_str());
            return true;
        });
    }
    if (AppDelegate* app = AppDelegate::getInstance())
        app->setUrlGate([this](const std::string& url, std::function<void()> proceed) { openGate(url, proceed); });
}

void DesktopHost::uninstall() {
    HostBridge::reset();
    if (!options_.openLinks) eng::Device::setUrlOpener(nullptr);
    if (AppDelegate* app = AppDelegate::getInstance()) app->setUrlGate(nullptr);
    // Drops a link still waiting for its answer; with gateOpen_ false, a late answerGate() does
    // nothing.
    gateProceed_ = nullptr;
    gateOpen_ = false;
}

void DesktopHost::record(const std::string& name, const std::vector<HostBridge::Value>& args) {
    calls_.push_back({name, args});
}

bool DesktopHost::isInterstitialShown() const { return HostOverlays::isInterstitialShown(); }

void DesktopHost::registerMethods() {
    HostBridge& bridge = HostBridge::getInstance();
    const char* cls = HostBridge::kHostClass;
    // Signatures are in JNI form: "(I)V" takes an int and returns nothing, which the handler
    // expresses as an empty Value.
    bridge.registerMethod(cls, "showAdView", "(I)V", [this](const auto& args) {
        record("showAdView", args);
        bannerShown_ = intArg(args, 0) != 0;
        // Uses the position last set, even if setAdViewPos came while the banner was hidden, so
        // the two calls work in either order.
        if (drawsAds()) HostOverlays::showBanner(bannerShown_, bannerPosition_);
        return HostBridge::Value{};
    });
    bridge.registerMethod(cls, "setAdViewPos", "(I)V", [this](const auto& args) {
        record("setAdViewPos", args);
        bannerPosition_ = intArg(args, 0);
        // A hidden banner only has its position stored; drawing here regardless would make it
        // appear unasked.
        if (drawsAds() && bannerShown_) HostOverlays::showBanner(true, bannerPosition_);
        return HostBridge::Value{};
    });
    bridge.registerMethod(cls, "showInterAdView", "()V", [this](const auto& args) {
        record("showInterAdView", args);
        if (drawsAds()) HostOverlays::showInterstitial(kInterstitialSeconds);
        else eng::logInfo("host: interstitial asked for; the desktop has no ad network (--demo-ads shows a stand-in)");
        return HostBridge::Value{};
    });
    bridge.registerMethod(cls, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;I)V", [this](const auto& args) {
        record("trackEvent", args);
        if (!HostFiles::appendEvent(eventsLogPath(), textArg(args, 0), textArg(args, 1), intArg(args, 2)))
            eng::log("host: cannot write %s", eventsLogPath().c_str());
        return HostBridge::Value{};
    });
    bridge.registerMethod(cls, "saveImageToGallery", "(Ljava/lang/String;)V", [this](const auto& args) {
        record("saveImageToGallery", args);
        if (!HostFiles::copyIntoFolder(textArg(args, 0), picturesFolder()))
            eng::log("host: cannot save %s to %s", textArg(args, 0).c_str(), picturesFolder().c_str());
        return HostBridge::Value{};
    });
    bridge.registerMethod(cls, "isInstallApp", "(Ljava/lang/String;)Z", [this](const auto& args) {
        record("isInstallApp", args);
        // The desktop has no package manager to ask, so a text file stands for the installed apps.
        // Without that file the answer is false.
        return HostBridge::Value{HostFiles::listContains(installedAppsPath(), textArg(args, 0))};
    });
}

void DesktopHost::openGate(const std::string& url, std::function<void()> proceed) {
    record("openURL", {url});
    // The gate state is set before anything is drawn, so with overlays off the gate still counts
    // as open and waits for answerGate(). A further link arriving now replaces the waiting one.
    gateOpen_ = true;
    gateUrl_ = url;
    gateProceed_ = std::move(proceed);
    if (options_.drawOverlays)
        HostOverlays::showGate(url, kGateHoldSeconds, [this](bool pass) { answerGate(pass); });
}

void DesktopHost::answerGate(bool pass) {
    // Only the first answer counts; a second one, from the overlay or a direct call, finds the
    // gate closed and cannot open the link twice.
    if (!gateOpen_) return;
    gateOpen_ = false;
    // The callback is moved out and the members cleared before it runs, because proceed() may lead
    // to another openGate(), whose new state must not be wiped here.
    std::function<void()> proceed = std::move(gateProceed_);
    gateProceed_ = nullptr;
    if (options_.drawOverlays) HostOverlays::closeGate();
    eng::logInfo("host: parental gate %s for %s", pass ? "passed" : "cancelled", gateUrl_.c_str());
    if (pass && proceed) proceed();
}
