#include "game/frame/Upgrade.h"

#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/services/SingleInstance.h"
#include "game/services/TRUserData.h"

namespace {
namespace fs = std::filesystem;

std::unique_ptr<eng::AssetUpdateManager>& manager() {
    static std::unique_ptr<eng::AssetUpdateManager> instance;
    return instance;
}
bool& titleReachedThisRun() {
    static bool reached = false;
    return reached;
}

std::string writable() { return eng::FileUtils::getInstance()->getWritablePath(); }
std::string downloadPath() { return writable() + "download"; }
// The version on trial (written when unproven content goes in front before the title).
std::string trialFile() { return writable() + "download.trial"; }
// The last version that reached the title screen.
std::string goodFile() { return writable() + "download.good"; }
// A version that was set aside; it is not used again even when downloaded again.
std::string brokenFile() { return writable() + "download.broken"; }
std::string asideFolder() { return writable() + "download.setaside"; }
// The content the last update replaced (kept by the update manager), to go back to.
std::string previousFolder() { return downloadPath() + ".previous"; }

std::string readLine(const std::string& path) {
    std::string text = eng::FileUtils::getInstance()->getStringFromFile(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // writeLine adds a newline; stripping it here lets stored versions compare equal.
    return text;
}
void writeLine(const std::string& path, const std::string& text) { eng::FileUtils::getInstance()->writeStringToFile(text + "\n", path); }

// The version of the downloaded content, empty when nothing was downloaded.
std::string downloadedVersion() { return readLine(downloadPath() + "/" + eng::AssetUpdateManager::kVersionRecord); }

// Moves the download folder aside and goes back to the last download that reached the title
// when it is whole (its version record, written after every file, names that version), else
// to the packaged content. The stored version follows the content in use.
void moveAside() {
    std::error_code ec;
    fs::remove_all(asideFolder(), ec);
    fs::rename(downloadPath(), asideFolder(), ec);
    if (ec) fs::remove_all(downloadPath(), ec);
    std::string good = readLine(goodFile());
    std::string previous = readLine(previousFolder() + "/" + eng::AssetUpdateManager::kVersionRecord);
    auto* store = eng::UserDefault::getInstance();
    if (!good.empty() && previous == good && (fs::rename(previousFolder(), downloadPath(), ec), !ec)) {
        eng::log("back to downloaded content %s, the last one that reached the title screen", good.c_str());
        store->setStringForKey(TRUserData::kContentVersion, good);
        return;
    }
    fs::remove_all(previousFolder(), ec);
    eng::FileUtils::getInstance()->createDirectory(downloadPath());
    store->deleteValueForKey(TRUserData::kContentVersion);
}
}  // namespace

Upgrade* Upgrade::getInstance() {
    return SingleInstance<Upgrade>::get([] { return new Upgrade(); });
}

void Upgrade::destroyInstance() {
    manager().reset();
    SingleInstance<Upgrade>::reset();
    titleReachedThisRun() = false;
}

Upgrade::~Upgrade() {
    // The asset manager can outlive this object and must not keep a pointer to it.
    if (manager()) manager()->setDelegate(nullptr);
}

bool Upgrade::init(const std::string& updateOrigin) {
    origin_ = updateOrigin;
    eng::logInfo("Upgrade: checking the content");
    // A crash inside the folder switch is undone before anything reads or creates download/.
    eng::durable::recoverFolder(downloadPath());
    setAsideUntriedContent();
    initDownloadDir();
    upgrade();
    return true;
}

void Upgrade::initDownloadDir() {
    eng::logInfo("initDownloadDir");
    downloadDir_ = downloadPath();
    eng::logInfo("Path: %s", downloadDir_.c_str());
    auto* files = eng::FileUtils::getInstance();
    if (!files->isDirectoryExist(downloadDir_)) files->createDirectory(downloadDir_);
    eng::logInfo("initDownloadDir end");
}

eng::AssetUpdateManager* Upgrade::getAssetManager() {
    if (!manager()) {
        manager() = std::make_unique<eng::AssetUpdateManager>(origin_ + kPackagePath, origin_ + kVersionPath, downloadPath());
        manager()->setConnectionTimeout(30);
        manager()->setPackagedVersion(kPackagedVersion);
        manager()->setPublicKey(eng::AssetUpdateManager::defaultPublicKey());
        manager()->setKeepPrevious(true);
    }
    // A version set aside is not fetched again until the server offers another.
    manager()->setRefusedVersion(readLine(brokenFile()));
    manager()->setDelegate(this);
    return manager().get();
}

eng::AssetUpdateManager* Upgrade::currentAssetManager() { return manager().get(); }

void Upgrade::upgrade() {
    // No update server configured (or offline): nothing is asked, as if the network were down.
    if (origin_.empty()) {
        onError(eng::AssetUpdateError::Network);
        return;
    }
    if (!getAssetManager()->update()) eng::logInfo("content update already running");
}

void Upgrade::onError(eng::AssetUpdateError code) {
    static constexpr const char* kLines[] = {"create file error", "network error", "no new version"};
    auto index = static_cast<size_t>(code);
    // The enum value is the index, so the lines must keep the enum's order; a value past the end
    // logs nothing.
    if (index < std::size(kLines)) eng::logInfo("%s", kLines[index]);
    // A failed or unneeded update still brings content from an earlier download into use.
    useDownloadFolder();
    finish();
}

void Upgrade::onProgress(int) {}

void Upgrade::onSuccess() {
    eng::logInfo("download success");
    useDownloadFolder();
    std::string version = manager() ? manager()->getVersion() : downloadedVersion();
    eng::UserDefault::getInstance()->setStringForKey(TRUserData::kContentVersion, version);
    finish();
}

void Upgrade::finish() {
    if (manager()) manager()->setDelegate(nullptr);
    if (SingleInstance<Upgrade>::peek() == this) SingleInstance<Upgrade>::reset();
}

// Example: version 7 is downloaded and not yet good, so it is recorded as on trial. If the title
// appears, 7 becomes good and later launches skip the trial; if not, the next launch marks 7
// broken and moves it away.
void Upgrade::useDownloadFolder() {
    std::string version = downloadedVersion();
    if (!version.empty() && version == readLine(brokenFile())) {
        eng::log("downloaded content %s was set aside before and is not used", version.c_str());
        moveAside();
        // An empty version keeps the rejected content from being put on trial below.
        version.clear();
    }
    eng::FileUtils::getInstance()->addSearchPath(downloadPath(), true);
    // Unproven content used before the title is on trial until the title is reached.
    if (!version.empty() && !titleReachedThisRun() && version != readLine(goodFile())) writeLine(trialFile(), version);
}

void Upgrade::setAsideUntriedContent() {
    std::string trial = readLine(trialFile());
    if (trial.empty()) return;
    // Removed before the comparison, so one failed launch is judged only once.
    eng::FileUtils::getInstance()->removeFile(trialFile());
    // The folder now holds another version than the one that failed, so it keeps its chance.
    if (downloadedVersion() != trial) return;
    eng::log("downloaded content %s set aside: the last launch with it did not reach the title screen", trial.c_str());
    writeLine(brokenFile(), trial);
    moveAside();
}

void Upgrade::onTitleReached() {
    // Set even without a trial: content that arrives later in this run did not take part in
    // reaching the title and is tried on a later launch.
    titleReachedThisRun() = true;
    std::string trial = readLine(trialFile());
    if (trial.empty()) return;
    writeLine(goodFile(), trial);
    eng::FileUtils::getInstance()->removeFile(trialFile());
}
