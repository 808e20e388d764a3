#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/kit/ZenoProperty.h"

namespace tinyxml2 {
class XMLElement;
}

// The bottom of the kit: the app's identity from "ZenoBase/AppConfig.xml", identity
// helpers, the 1 s tick that drives request and download time-outs, and the install/launch
// report with its re-sends.
class ZenoBaseManagement : public eng::Ref {
public:
    static ZenoBaseManagement* getInstance();
    // Drops the instance and its tick (tests).
    static void reset();

    ~ZenoBaseManagement() override;
    virtual bool init() { return true; }

    ZENO_PROPERTY(std::string, AppID)
    ZENO_PROPERTY(std::string, AppName)
    ZENO_PROPERTY(std::string, VersionID)
    ZENO_PROPERTY(std::string, AdSettingKey)
    ZENO_PROPERTY(std::string, PubCenterAppID)
    ZENO_PROPERTY(std::string, PubCenterUnitID)
    ZENO_PROPERTY(std::string, AdMobBannerID)
    ZENO_PROPERTY(std::string, AdMobInterID)

    void initialize();
    void onSecondEvent(float dt);
    void parseGameConfig();
    static std::string getNodeText(const tinyxml2::XMLElement* element);

    static int getCurLanguage();
    static std::string getResNameML(const char* name);
    static std::string getDeviceID() { return ""; }
    static std::string getCurrentNation() { return "CN"; }
    static std::string getPlatformCode() { return "android"; }
    static char toHex(unsigned char n);
    static std::string URLEncode(const std::string& text);

    // The install/launch report (this game does not send it at start-up).
    void logZenoTrackingEvent();
    void onLogZenoTrackingEventCallback(int code, const char* text);
    void onLogZenoTrackingEventFailed();
    // The message the next report would send, for `now` in seconds since 1970.
    std::string buildTrackingMessage(long now);

    static constexpr const char* kConfigFile = "ZenoBase/AppConfig.xml";
    static constexpr const char* kTrackingKey = "USER_TRACKING_KEY";
    static constexpr const char* kTrackingTime = "USER_TRACKING_TIME";

protected:
    ZenoBaseManagement() = default;
    friend ZenoBaseManagement* createInstance();

private:
    bool tickScheduled_ = false;
};
