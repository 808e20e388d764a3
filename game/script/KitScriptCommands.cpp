/*
 * Lets a script drive the ads, promotions and downloads directly, with no touches on screen.
 * registerKitScriptCommands ties four command names to the handlers above it. A handler that can't
 * do its work puts a message in error and returns false. The settle handler is the one that runs
 * frames itself; the others make their calls and return at once.
 */
#include "game/script/KitScriptCommands.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/app/ScriptRunner.h"
#include "engine/platform/HttpClient.h"
#include "game/app/AppDelegate.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/GameManager.h"
#include "game/frame/Upgrade.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoNetwork.h"
#include "game/kit/ZenoRecommendControl.h"

namespace {
using Line = eng::ScriptRunner::Line;

// One busy source out of the four is enough. A null update manager counts as idle.
bool kitBusy() {
    eng::AssetUpdateManager* update = Upgrade::currentAssetManager();
    return ZenoNetwork::pendingCount() > 0 || ZenoDownloader::pendingCount() > 0 ||
           !KitPictureLoader::getInstance().isIdle() || (update && update->isUpdating());
}

// Steps frames while the kit waits on the network or a picture, at most `seconds` of real
// time: the only command whose length depends on the machine rather than the game clock.
bool settle(eng::ScriptRunner& runner, const Line& line, std::string& error) {
    // args[0] is the command's own name, so the limit is args[1]. Without it the limit is 10
    // seconds; text that is not a number reads as 0.
    double seconds = line.args.size() > 1 ? std::strtod(line.args[1].c_str(), nullptr) : 10.0;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (kitBusy()) {
        if (std::chrono::steady_clock::now() > end) {
            error = "the kit was still busy after " + line.args.back() + " s";
            return false;
        }
        // The short waits keep the loop from spinning while nothing has arrived. The update
        // manager is fetched again each round, so no pointer is kept across a stepped frame.
        eng::HttpClient::getInstance()->waitForResults(0.01);
        KitPictureLoader::getInstance().waitIdle(0.005);
        if (auto* update = Upgrade::currentAssetManager()) update->waitForOutcome(0.005);
        runner.stepFrame();
    }
    // One more frame runs after the last work ends, so the command advances the game by at least
    // one frame even when nothing was pending.
    runner.stepFrame();
    return true;
}

bool banner(eng::ScriptRunner&, const Line& line, std::string& error) {
    AppDelegate* app = AppDelegate::getInstance();
    if (!app || line.args.size() != 2 || (line.args[1] != "on" && line.args[1] != "off")) {
        error = "usage: kit-banner on|off";
        return false;
    }
    app->setAdPos(0);
    app->setAdView(line.args[1] == "on", GameManager::getInstance()->getCurrentScreen());
    return true;
}

bool fullScreen(eng::ScriptRunner&, const Line&, std::string& error) {
    // A script that asks too early fails here instead of passing with nothing shown.
    if (!ZenoAdsControl::getInstance()->getIsFullScreenAdReady()) {
        error = "no full-screen ad is ready";
        return false;
    }
    ZenoAdsControl::getInstance()->showFullScreenAd(nullptr);
    return true;
}

bool refresh(eng::ScriptRunner&, const Line&, std::string&) {
    ZenoAdsControl::getInstance()->refreshAd();
    ZenoRecommendControl::getInstance()->onRefreshTriReconmend();
    ZenoRecommendControl::getInstance()->onHandleDownloadFiles();
    return true;
}
}  // namespace

void registerKitScriptCommands(eng::ScriptRunner& runner) {
    runner.registerCommand("kit-settle", settle);
    runner.registerCommand("kit-banner", banner);
    runner.registerCommand("kit-fullscreen", fullScreen);
    runner.registerCommand("kit-refresh", refresh);
}
