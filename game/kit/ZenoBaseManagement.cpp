/*
 * Holds the app's identity, drives the kit's time-outs and reports installs and launches.
 * initialize reads the XML config into the properties through two tables of setters, then starts a
 * one-second tick that goes to ZenoNetwork and ZenoDownloader. A tracking report is built from the
 * identity and from state in ZenoUserDefault: the action last reported and the times of reports
 * that failed. Failed reports add their time to that store, the next message carries them again,
 * and a success empties it.
 */
#include "game/kit/ZenoBaseManagement.h"

#include <ctime>
#include <map>

#include <tinyxml2.h>

#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/frame/HostCalls.h"
#include "game/kit/KitSettings.h"
#include "game/kit/ZenoDownloader.h"
#include "game/kit/ZenoNetwork.h"
#include "game/kit/ZenoStrUtils.h"
#include "game/kit/ZenoUserDefault.h"
#include "game/services/SingleInstance.h"

namespace {
ENG_ASSET_FILES(kKitBaseFiles, ZenoBaseManagement::kConfigFile);


using Setter = void (ZenoBaseManagement::*)(std::string);
// Elements of a "Zeno" block and the property each one sets.
const std::map<std::string, Setter>& levelThree() {
    // Keys are compared with case, so "AppId" here and "AppID" inside "PubCenter" are different
    // settings. An element name in neither table is skipped without notice; a new setting needs a
    // row here or in levelFour.
    static const std::map<std::string, Setter> table = {
        {"AppId", &ZenoBaseManagement::setAppID},
        {"AppName", &ZenoBaseManagement::setAppName},
        {"VersionId", &ZenoBaseManagement::setVersionID},
        {"AdKey_android", &ZenoBaseManagement::setAdSettingKey},
    };
    return table;
}
const std::map<std::string, std::map<std::string, Setter>>& levelFour() {
    static const std::map<std::string, std::map<std::string, Setter>> table = {
        {"PubCenter", {{"AppID", &ZenoBaseManagement::setPubCenterAppID}, {"UnitID", &ZenoBaseManagement::setPubCenterUnitID}}},
        {"AdMob", {{"BannerID", &ZenoBaseManagement::setAdMobBannerID}, {"InterID", &ZenoBaseManagement::setAdMobInterID}}},
    };
    return table;
}

constexpr const char* kTickKey = "ZenoBaseManagement::onSecondEvent";
}  // namespace

// A friend of the class, which gives it access to the protected constructor.
ZenoBaseManagement* createInstance() {
    auto* m = new ZenoBaseManagement();
    m->init();
    return m;
}

ZenoBaseManagement* ZenoBaseManagement::getInstance() {
    return SingleInstance<ZenoBaseManagement>::get([] { return createInstance(); });
}

void ZenoBaseManagement::reset() { SingleInstance<ZenoBaseManagement>::reset(); }

ZenoBaseManagement::~ZenoBaseManagement() {
    // The scheduled function captures this object, so the tick must be gone before the memory is.
    // The director itself may already be missing at shutdown.
    if (tickScheduled_)
        if (auto* director = eng::Director::getInstance()) director->getScheduler()->unschedule(kTickKey, this);
}

void ZenoBaseManagement::initialize() {
    parseGameConfig();
    // A repeated call reads the config again but must not add a second tick, which would make the
    // time-outs run at double speed.
    if (tickScheduled_) return;
    eng::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSecondEvent(dt); }, this, 1.0f, false,
                                                          kTickKey);
    tickScheduled_ = true;
}

void ZenoBaseManagement::onSecondEvent(float dt) {
    ZenoNetwork::checkTimeOutList(dt);
    ZenoDownloader::checkTimeOutList(dt);
}

// Only the first child node counts. A null element or one without children, such as <AppId/>,
// gives an empty string.
std::string ZenoBaseManagement::getNodeText(const tinyxml2::XMLElement* element) {
    const tinyxml2::XMLNode* first = element ? element->FirstChild() : nullptr;
    return first && first->Value() ? first->Value() : "";
}

void ZenoBaseManagement::parseGameConfig() {
    std::string text = eng::FileUtils::getInstance()->getStringFromFile(kConfigFile);
    // Entities are decoded, and white space is preserved, so spaces or line breaks around a value
    // in the file become part of the property.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // A missing, empty or malformed file ends here with the same log line, and the properties keep
    // the values they had.
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        eng::log("can't find file(%s)", kConfigFile);
        return;
    }
    // Several "Zeno" blocks are read in file order, so for a setting given twice the later block's
    // setter call comes last.
    for (auto* zeno = doc.RootElement()->FirstChildElement("Zeno"); zeno; zeno = zeno->NextSiblingElement("Zeno"))
        for (auto* e = zeno->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (auto it = levelThree().find(e->Name()); it != levelThree().end()) (this->*it->second)(getNodeText(e));
            auto group = levelFour().find(e->Name());
            if (group == levelFour().end()) continue;
            for (auto* inner = e->FirstChildElement(); inner; inner = inner->NextSiblingElement())
                if (auto it = group->second.find(inner->Name()); it != group->second.end())
                    (this->*it->second)(getNodeText(inner));
        }
}

int ZenoBaseManagement::getCurLanguage() { return eng::Device::getCurrentLanguage() == eng::LanguageType::CHINESE ? 1 : 0; }

// "title" becomes "title_cn.png" on a Chinese device and "title.png" on others. A null name counts
// as empty.
std::string ZenoBaseManagement::getResNameML(const char* name) {
    return std::string(name ? name : "") + (getCurLanguage() == 1 ? "_cn.png" : ".png");
}

// Expects 0 to 15: 9 gives '9' and 11 gives 'B'.
char ZenoBaseManagement::toHex(unsigned char n) { return static_cast<char>(n < 10 ? '0' + n : 'A' + (n - 10)); }

// Form-style encoding, where a space becomes '+': "a=1 b" gives "a%3D1+b". It works byte by byte,
// so a UTF-8 letter of two bytes yields two escapes.
std::string ZenoBaseManagement::URLEncode(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative, and the shift in toHex(c >> 4)
        // would give a wrong digit without this conversion.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else {
            out += '%';
            out += toHex(c >> 4);
            out += toHex(c & 15);
        }
    }
    return out;
}

// Builds one entry for the current report and one for each stored failure, joined by a bare '|'
// that separates the encoded entries. With failures "100|160" and now = 200, the time gaps are 0,
// 100 and 40 seconds.
std::string ZenoBaseManagement::buildTrackingMessage(long now) {
    ZenoUserDefault* store = ZenoUserDefault::getInstance();
    std::string prefix = "appId=" + AppID_ + "&versionId=" + VersionID_ + "&deviceId=" + getDeviceID() +
                         "&platform=" + getPlatformCode() + "&country=" + getCurrentNation();
    // Building the message has a side effect: the first call finds nothing stored, says "install"
    // and records it, so later calls say "launch". The resent entries share the prefix and so
    // carry the current action, too.
    std::string action = store->getStringForKey(kTrackingKey, "").empty() ? "install" : "launch";
    store->setStringForKey(kTrackingKey, action);
    prefix += "&action=" + action + "&timegap=";
    std::vector<std::string> failures;
    ZenoStrUtils::split(store->getStringForKey(kTrackingTime, ""), failures, "|");
    std::string message = URLEncode(prefix + "0");
    for (const std::string& piece : failures)
        if (!piece.empty()) message += "|" + URLEncode(prefix + std::to_string(now - std::strtol(piece.c_str(), nullptr, 10)));
    return message;
}

void ZenoBaseManagement::logZenoTrackingEvent() {
    std::string message = buildTrackingMessage(static_cast<long>(std::time(nullptr)));
    std::string origin = KitSettings::getInstance().origin(KitSettings::Tracking);
    // Without a tracking server the report goes to the host's local event log only.
    if (origin.empty()) {
        if (HostCalls* app = HostCalls::getInstance()) app->trackEventWithParams("zeno_tracking", 0, message);
        onLogZenoTrackingEventCallback(ZenoNetwork::kSuccess, "");
        return;
    }
    std::string url = origin + "/Tracking/userTracking?message=" + message;
    // The reference held by the callback keeps the object alive until the answer arrives, even if
    // reset() is called meanwhile.
    eng::RefPtr<ZenoBaseManagement> self(this);
    if (!ZenoNetwork::httpRequest(url.c_str(), [self](int code, const char* text) {
            self->onLogZenoTrackingEventCallback(code, text);
        }, 101, 20.0f))
        onLogZenoTrackingEventFailed();
}

void ZenoBaseManagement::onLogZenoTrackingEventCallback(int code, const char*) {
    if (code != ZenoNetwork::kSuccess) {
        onLogZenoTrackingEventFailed();
        return;
    }
    // The message carried the earlier failures as well, so one success settles the whole list.
    ZenoUserDefault::getInstance()->setStringForKey(kTrackingTime, "");
    ZenoUserDefault::getInstance()->saveDataFile();
}

void ZenoBaseManagement::onLogZenoTrackingEventFailed() {
    ZenoUserDefault* store = ZenoUserDefault::getInstance();
    std::vector<std::string> pieces;
    ZenoStrUtils::split(store->getStringForKey(kTrackingTime, ""), pieces, "|");
    // Adds the time of this failure, so "100|160" at 220 becomes "100|160|220". The list grows
    // until a report succeeds, and it is saved at once to survive a restart.
    pieces.push_back(std::to_string(static_cast<long>(std::time(nullptr))));
    store->setStringForKey(kTrackingTime, ZenoStrUtils::join("|", pieces));
    store->saveDataFile();
}
