/*
 * Keeps the list of promoted games and feeds it to the corner view and the quit dialog. The saved
 * index is loaded first so that stored games can be shown at once; the feed is then merged in, and
 * for each listed game without pictures the corner icon and the wide picture are downloaded and
 * checked in turn. A game becomes a candidate for showing when both have passed, which is also
 * when the index is saved. infos_ is the working list, indexDoc_ its XML snapshot, and current_
 * the game being downloaded. A one-second tick drives refreshes and further downloads.
 */
#include "game/kit/ZenoRecommendControl.h"

#include <cstdlib>
#include <set>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Json.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/kit/KitPictureFolder.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoCrypto.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoKitFiles.h"
#include "game/kit/ZenoQuitRecommend.h"
#include "game/kit/ZenoRecommendView.h"
#include "game/services/SingleInstance.h"

namespace {
constexpr const char* kTickKey = "ZenoRecommendControl::onSecondUpdate";
// 512 shifted left by 10 is 524288 bytes, passed to the request as the limit on the feed's body.
constexpr size_t kMaxFeedBytes = 512u << 10;


void removeCached(const std::string& name) {
    // An empty name is not a plain one either, so a game without a stored picture removes nothing.
    if (!kitfiles::isPlainFileName(name)) return;
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getCachePath() + name;
    if (files->isFileExist(path)) files->removeFile(path);
}

// Null for a missing member and for one that is not a string, so callers need a single check.
const char* stringMember(const rapidjson::Value& v, const char* name) {
    auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : nullptr;
}

std::string childText(const tinyxml2::XMLElement* e, const char* name) {
    return ZenoBaseManagement::getNodeText(e->FirstChildElement(name));
}
}  // namespace

ZenoRecommendControl* ZenoRecommendControl::getInstance() {
    return SingleInstance<ZenoRecommendControl>::get([] {
        auto* control = new ZenoRecommendControl();
        control->init();
        return control;
    });
}

void ZenoRecommendControl::reset() { SingleInstance<ZenoRecommendControl>::reset(); }

ZenoRecommendControl::ZenoRecommendControl() = default;

ZenoRecommendControl::~ZenoRecommendControl() {
    // The scheduled function captures a bare this, so it has to be unscheduled before the object
    // goes.
    if (tickScheduled_)
        if (auto* director = eng::Director::getInstance()) director->getScheduler()->unschedule(kTickKey, this);
    // The last save happens now: nothing may be left queued behind a control that is gone.
    if (indexDoc_) kitfiles::writeWhole(indexPath(), indexText());
    if (cornerView_) cornerView_->removeFromParentAndCleanup(true);
}

void ZenoRecommendControl::initRecommendInfos(const std::string& ownId) {
    ownId_ = ownId;
    // A repeated call keeps the existing view and the running tick, but reloads the list and
    // restarts the countdown.
    if (!cornerView_) cornerView_ = ZenoRecommendView::create();
    loadLocalRecomInfos();
    tellNamedPictures();
    onRefreshTriReconmend();
    requestRecomdInfo();
    interval_ = 60.0f;
    countdown_ = 0.0f;
    if (tickScheduled_) return;
    eng::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSecondUpdate(dt); }, this, 1.0f, false,
                                                          kTickKey);
    tickScheduled_ = true;
}

void ZenoRecommendControl::requestRecomdInfo() {
    if (feedInFlight_) return;
    std::string origin = KitSettings::getInstance().origin(KitSettings::Feed);
    // Without a configured feed origin no request is made and the stored games remain in use.
    if (origin.empty()) return;
    eng::RefPtr<ZenoRecommendControl> self(this);
    // The flag takes the call's own result: a request that could not be made gets no callback, so
    // it must not be marked as in flight. The callback holds a reference that keeps the control
    // alive until the answer.
    feedInFlight_ = ZenoNetwork::httpRequest(
        (origin + kFeedPath).c_str(),
        [self](int code, const char* text) { self->onZenoRecomdInfoRequestCallBack(code, text); }, 101, 20.0f,
        kMaxFeedBytes);
}

void ZenoRecommendControl::onZenoRecomdInfoRequestCallBack(int code, const char* text) {
    feedInFlight_ = false;
    if (code != ZenoNetwork::kSuccess) return;
    parseRecomdInfo(text);
}

void ZenoRecommendControl::parseRecomdInfo(const char* json) {
    if (!mergeFeed(json)) return;
    // Prunes and rebuilds the XML in memory before downloads begin. Nothing is written to disk
    // here; that happens when a game is complete or in the destructor.
    checkRecomLocalStorageFiles();
    onHandleDownloadFiles();
}

// Merges the feed's games into infos_ and returns false, with the list untouched, when the text is
// not an object holding an "apps" array. An entry without a string id is skipped; other absent
// members stay empty. An empty array still counts as success.
bool ZenoRecommendControl::mergeFeed(const char* json) {
    rapidjson::Document doc;
    if (!json || !eng::json::parse(json, doc, "cross-promotion feed")) return false;
    if (!doc.IsObject()) return false;
    if (!doc.HasMember("apps") || !doc["apps"].IsArray()) return false;
    const rapidjson::Value& list = doc["apps"];
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& app : list.GetArray()) {
            if (!app.IsObject() || !stringMember(app, "id")) continue;
            eng::RefPtr<ZenoRecommendStorageInfo> info = ZenoRecommendStorageInfo::create();
            info->id = stringMember(app, "id");
            if (const char* v = stringMember(app, "name")) info->name = v;
            if (const char* v = stringMember(app, "icon")) info->tri_img_url = v;
            if (const char* v = stringMember(app, "icon346x200")) info->rect_img_url = v;
            if (const char* v = stringMember(app, "url")) info->recom_url = v;
            addLocalRecomInfo(info);
        }
    }
    return true;
}

// Adds a new game or updates the stored one with the same id, and marks it as listed in either
// case. A change in any of the three addresses clears state, which takes the game out of the
// candidates until both pictures have been fetched again, even if just one address differs.
void ZenoRecommendControl::addLocalRecomInfo(ZenoRecommendStorageInfo* info) {
    ZenoRecommendStorageInfo* stored = getRecomInfoByID(info->id);
    if (!stored) {
        info->listed = true;
        infos_.emplace_back(info);
        return;
    }
    if (stored->recom_url != info->recom_url || stored->tri_img_url != info->tri_img_url ||
        stored->rect_img_url != info->rect_img_url) {
        stored->recom_url = info->recom_url;
        stored->tri_img_url = info->tri_img_url;
        stored->rect_img_url = info->rect_img_url;
        stored->state = false;
    }
    stored->listed = true;
}

ZenoRecommendStorageInfo* ZenoRecommendControl::getRecomInfoByID(const std::string& id) {
    for (auto& info : infos_)
        if (info->id == id) return info;
    return nullptr;
}

void ZenoRecommendControl::clearRecomInfos() {
    infos_.clear();
    // Cleared with the list, so that it cannot name a game that is no longer in it. A picture
    // check still running then finds a different current_ and drops its result.
    current_ = nullptr;
}

void ZenoRecommendControl::createDefaultRecomInfoXmlDoc() {
    indexDoc_ = std::make_unique<tinyxml2::XMLDocument>();
    // The empty ROOT element matters: checkRecomLocalStorageFiles fills the document through its
    // root and stops if there is none.
    indexDoc_->InsertEndChild(indexDoc_->NewDeclaration("1.0"));
    indexDoc_->InsertEndChild(indexDoc_->NewElement("ROOT"));
}

// Replaces the list with the saved index. A missing file gives an empty document; one that does
// not parse or has no root is deleted first and then treated the same way. The listed flag is not
// read from the index: addLocalRecomInfo sets it once the feed names the game.
void ZenoRecommendControl::loadLocalRecomInfos() {
    clearRecomInfos();
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getCachePath() + kIndexFile;
    if (!files->isFileExist(path)) {
        createDefaultRecomInfoXmlDoc();
        return;
    }
    indexDoc_ = std::make_unique<tinyxml2::XMLDocument>();
    std::string text = files->getStringFromFile(path);
    if (indexDoc_->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !indexDoc_->RootElement()) {
        eng::log("%s is damaged, starting an empty promotion list", kIndexFile);
        files->removeFile(path);
        createDefaultRecomInfoXmlDoc();
        return;
    }
    for (auto* e = indexDoc_->RootElement()->FirstChildElement("recom_info"); e; e = e->NextSiblingElement("recom_info")) {
        ZenoRecommendStorageInfo* info = ZenoRecommendStorageInfo::create();
        info->id = childText(e, "id");
        info->name = childText(e, "name");
        info->tri_img_url = childText(e, "tri_img_url");
        info->tri_img_file = childText(e, "tri_img_file");
        info->rect_img_url = childText(e, "rect_img_url");
        info->rect_img_file = childText(e, "rect_img_file");
        info->recom_url = childText(e, "recom_url");
        // Empty or non-numeric text converts to 0, so such a game counts as not downloaded.
        info->state = std::strtol(childText(e, "state").c_str(), nullptr, 10) == 1;
        // The index names files that get deleted and shown: only plain names in the cache folder.
        bool filesOk = (info->tri_img_file.empty() || kitfiles::isPlainFileName(info->tri_img_file)) &&
                       (info->rect_img_file.empty() || kitfiles::isPlainFileName(info->rect_img_file));
        // One unacceptable file name drops the whole entry, not just that picture.
        if (filesOk) infos_.emplace_back(info);
    }
}

void ZenoRecommendControl::checkRecomLocalStorageFiles() {
    // Removes games the feed has not listed, from the front, until the list fits kMaxGames. With
    // two games over the limit and three unlisted, the first two unlisted ones go and the third
    // stays. Listed games are kept even above the limit. After an erase the index stands still,
    // since the next game has moved into its place.
    for (size_t i = 0; infos_.size() > kMaxGames && i < infos_.size();) {
        if (infos_[i]->listed) {
            ++i;
            continue;
        }
        removeCached(infos_[i]->tri_img_file);
        removeCached(infos_[i]->rect_img_file);
        // Must come before the erase, while the entry can still be compared with current_.
        if (current_ == infos_[i].get()) current_ = nullptr;
        infos_.erase(infos_.begin() + static_cast<long>(i));
    }
    if (!indexDoc_) createDefaultRecomInfoXmlDoc();
    tinyxml2::XMLElement* root = indexDoc_->RootElement();
    if (!root) return;
    // The document is rebuilt whole from infos_, so a later change to a game is missing from it
    // until this method runs again.
    root->DeleteChildren();
    for (auto& info : infos_) {
        tinyxml2::XMLElement* e = indexDoc_->NewElement("recom_info");
        const std::pair<const char*, const std::string*> fields[] = {
            {"id", &info->id},           {"name", &info->name},
            {"tri_img_url", &info->tri_img_url}, {"tri_img_file", &info->tri_img_file},
            {"rect_img_url", &info->rect_img_url}, {"rect_img_file", &info->rect_img_file},
            {"recom_url", &info->recom_url}};
        for (const auto& [name, value] : fields) e->InsertNewChildElement(name)->SetText(value->c_str());
        e->InsertNewChildElement("state")->SetText(info->state ? "1" : "0");
        root->InsertEndChild(e);
    }
    tellNamedPictures();
}

// A picture left behind by a changed URL or a pruned game is deleted once nothing names it.
void ZenoRecommendControl::tellNamedPictures() const {
    std::set<std::string> named;
    // Games without a picture add nothing, and a file shared by two games appears once in the set.
    for (auto& info : infos_)
        for (const std::string* file : {&info->tri_img_file, &info->rect_img_file})
            if (!file->empty()) named.insert(*file);
    kitpictures::setNamedBy(kIndexFile, std::move(named));
}

void ZenoRecommendControl::saveLocalRecomInfos() {
    // The text is produced here, on the calling thread, so the worker receives a finished string
    // and does not touch the document.
    if (indexDoc_) kitfiles::writeWholeInBackground(indexPath(), indexText());
}

std::string ZenoRecommendControl::indexPath() const { return eng::FileUtils::getInstance()->getCachePath() + kIndexFile; }

std::string ZenoRecommendControl::indexText() const {
    if (!indexDoc_) return "";
    tinyxml2::XMLPrinter printer(nullptr, false);
    indexDoc_->Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the file: for "<ROOT/>" it
    // returns 8 and 7 characters are kept.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

std::string ZenoRecommendControl::getImageFileFormat(const std::string& url) { return ZenoCrypto::getImageFileFormat(url); }

// ---- pictures, one game at a time ---------------------------------------------------------

void ZenoRecommendControl::onHandleDownloadFiles() {
    // Picks the first listed game whose pictures are not complete. The flag covers downloads and
    // picture checks alike, so current_ does not change under a running one. After a failure state
    // is still false, and a later call starts that game again from its corner icon.
    if (downloadInFlight_) return;
    current_ = nullptr;
    for (auto& info : infos_)
        if (info->listed && !info->state) {
            current_ = info;
            break;
        }
    if (current_) startDownloadTagRecomTriIcon();
}

// Starts one download and returns whether it is under way. No usable cache name, or a null from
// the downloader, leaves downloadInFlight_ false so that a later call can try again. The corner
// argument selects the callback that continues the chain.
bool ZenoRecommendControl::startPicture(const std::string& url, bool corner) {
    std::string name = ZenoCrypto::cacheFileNameForUrl(url);
    if (name.empty()) return false;
    eng::RefPtr<ZenoRecommendControl> self(this);
    auto done = [self, corner](int code, const char* file) {
        if (corner) self->onDownloadTriIconCallback(code, file);
        else self->onDownloadRectImageCallback(code, file);
    };
    downloadInFlight_ = ZenoDownloader::downloadFile(url.c_str(), name.c_str(), done, 30.0f, KitPictureLoader::kMaxBytes) != nullptr;
    return downloadInFlight_;
}

void ZenoRecommendControl::startDownloadTagRecomTriIcon() {
    if (current_) startPicture(current_->tri_img_url, true);
}

void ZenoRecommendControl::startDownloadTagRectImage() {
    if (current_) startPicture(current_->rect_img_url, false);
}

void ZenoRecommendControl::onDownloadTriIconCallback(int code, const char* fileName) {
    downloadInFlight_ = false;
    // Any failure ends the chain here with state still false.
    if (code != ZenoNetwork::kSuccess || !current_ || !fileName) return;
    eng::RefPtr<ZenoRecommendControl> self(this);
    eng::RefPtr<ZenoRecommendStorageInfo> game(current_);
    std::string file = fileName;
    // Held through the check so that the next game waits for it. Only the check is kept: the
    // picture is decoded again when a view shows it.
    downloadInFlight_ = true;
    KitPictureLoader::getInstance().verify(file, false, [self, game, file](bool ok) {
        self->downloadInFlight_ = false;
        // The game may have been pruned or the list reloaded during the check. The captured
        // reference keeps the object valid, but its result counts only while it is still the
        // current one.
        if (!ok || self->current_ != game.get()) return;
        game->tri_img_file = file;
        // The wide picture is requested after the corner icon has passed its check, so one bad
        // icon saves the second download.
        self->startDownloadTagRectImage();
    });
}

void ZenoRecommendControl::onDownloadRectImageCallback(int code, const char* fileName) {
    downloadInFlight_ = false;
    if (code != ZenoNetwork::kSuccess || !current_ || !fileName) return;
    eng::RefPtr<ZenoRecommendControl> self(this);
    eng::RefPtr<ZenoRecommendStorageInfo> game(current_);
    std::string file = fileName;
    // Held during this check for the same reason as with the corner icon: another game must not
    // replace current_ meanwhile.
    downloadInFlight_ = true;
    KitPictureLoader::getInstance().verify(file, false, [self, game, file](bool ok) {
        self->downloadInFlight_ = false;
        if (!ok || self->current_ != game.get()) return;
        game->rect_img_file = file;
        self->onDownloadTagRecomInfoDone(game);
    });
}

void ZenoRecommendControl::onDownloadTagRecomInfoDone(ZenoRecommendStorageInfo* info) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // From here on candidates can return this game.
        info->state = true;
    }
    // The XML has to be rebuilt before saving, or the file would still hold the old state and
    // picture names. The next game is not started here; it waits for the timed refresh or the next
    // feed.
    checkRecomLocalStorageFiles();
    saveLocalRecomInfos();
    if (cornerView_ && !cornerView_->isShowingTriRecom()) onRefreshTriReconmend();
}

// ---- showing ------------------------------------------------------------------------------

void ZenoRecommendControl::onSecondUpdate(float dt) {
    // Counts ticks, not dt. With an interval of 60 the comparison is still false at 60, so the
    // refresh comes on the 61st tick and the count starts again from 0.
    countdown_ += 1.0f;
    if (countdown_ > interval_) {
        countdown_ = 0.0f;
        onRefreshTriReconmend();
        onHandleDownloadFiles();
    }
    if (cornerView_) cornerView_->onRecomLayerUpdate(dt);
}

std::vector<ZenoRecommendStorageInfo*> ZenoRecommendControl::candidates() const {
    std::vector<ZenoRecommendStorageInfo*> out;
    for (auto& info : infos_)
        if (info->state && info->id != ownId_) out.push_back(info);
    return out;
}

void ZenoRecommendControl::onRefreshTriReconmend() {
    std::vector<ZenoRecommendStorageInfo*> games = candidates();
    if (games.empty() || !cornerView_) return;
    // The remainder keeps the index in range: a draw of 7 with 3 games picks index 1. The check
    // above rules out a division by zero.
    ZenoRecommendStorageInfo* pick = games[static_cast<size_t>(lrand48()) % games.size()];
    cornerView_->refreshRecommendLayer(pick->recom_url, pick->tri_img_file);
}

void ZenoRecommendControl::showTriRecommend(eng::Node* parent, int zOrder) {
    if (!cornerView_ || !parent) return;
    // Detaching the view gives up the old parent's reference, so this one carries it over to the
    // new parent. Passing false skips the cleanup, since the view goes on being used.
    eng::RefPtr<ZenoRecommendView> keep(cornerView_);
    if (cornerView_->getParent()) cornerView_->removeFromParentAndCleanup(false);
    parent->addChild(cornerView_, zOrder);
    cornerView_->setRecommendLayerVisible(true);
}

void ZenoRecommendControl::hideTriRecommend() {
    if (cornerView_) cornerView_->setRecommendLayerVisible(false);
}

void ZenoRecommendControl::setViewScale(float scale) {
    // Stored as well as passed on, because a quit dialog created later takes its scale from here.
    viewScale_ = scale;
    if (cornerView_) cornerView_->setViewScale(scale);
}

void ZenoRecommendControl::showQuitRecommendLayer(eng::Node* parent, int zOrder, eng::EventListenerKeyboard* keyboard) {
    if (!parent) return;
    std::vector<ZenoRecommendStorageInfo*> games = candidates();
    std::string link, picture;
    // With no candidate both strings stay empty, which makes the dialog show its default logo.
    if (!games.empty()) {
        ZenoRecommendStorageInfo* pick = games[static_cast<size_t>(lrand48()) % games.size()];
        link = pick->recom_url;
        picture = pick->rect_img_file;
    }
    ZenoQuitRecommend* dialog = ZenoQuitRecommend::createQuitLayer(keyboard);
    if (!dialog) return;
    dialog->setPosition(0, 0);
    // The dialog comes back autoreleased, so the parent's reference is what keeps it alive from
    // here.
    parent->addChild(dialog, zOrder);
    dialog->showSceneLayer(picture, link, viewScale_);
}
