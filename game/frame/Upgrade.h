#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/AssetUpdateManager.h"

// The content hot update: configures the engine's update manager, starts it once per
// launch and reacts to its outcome. Whatever the outcome, the download folder goes in front
// of the search path. Content that has never reached the title screen is on trial: when a
// launch that used it dies before the title, the next launch sets it aside.
class Upgrade : public eng::Ref, public eng::AssetUpdateDelegate {
public:
    static Upgrade* getInstance();
    // Drops the singleton and the update manager (tests, teardown); named apart from the
    // reset() below, which makes the download folder again.
    static void destroyInstance();

    // updateOrigin: the update server's origin, empty when none is configured or the run is
    // offline (then nothing is asked, as if the network were down).
    virtual bool init(const std::string& updateOrigin);
    void onError(eng::AssetUpdateError code) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    void initDownloadDir();
    void reset() { initDownloadDir(); }
    eng::AssetUpdateManager* getAssetManager();
    // The update manager if one was made, without making one.
    static eng::AssetUpdateManager* currentAssetManager();
    void upgrade();
    const std::string& getDownloadDir() const { return downloadDir_; }

    // The title screen calls this once its layout has loaded: what is in front is good.
    static void onTitleReached();

    static constexpr const char* kPackagePath = "/update/Tanager/plume2dx-update-temp-package.zip";
    static constexpr const char* kVersionPath = "/update/Tanager/version.php";
    static constexpr const char* kPackagedVersion = "1.1.1";

    Upgrade() = default;
    ~Upgrade() override;

private:
    void useDownloadFolder();
    void finish();
    // At launch: content whose last trial did not reach the title is moved aside.
    static void setAsideUntriedContent();

    std::string downloadDir_;
    std::string origin_;
};
