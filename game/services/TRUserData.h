#pragma once

#include <string>

// Names every persisted progress value; all values live in the engine's settings store. The
// fixed-key operations ignore their first argument (callers pass the key text by habit).
class TRUserData {
public:
    static void initUserData();

    static void setGameStageStutas(const std::string& ignored, int index, bool treated);
    static bool getGameStageStutas(const std::string& ignored, int index, bool defaultValue);
    static void setSignLockStutas(const std::string& ignored, int index, bool unlocked);
    static bool getSignLockStutas(const std::string& ignored, int index, bool defaultValue);
    static void setMusicLockStutas(const std::string& ignored, bool on);
    static bool getMusicLockStutas(const std::string& ignored, bool defaultValue);
    static void setPlayerGoldValue(const std::string& ignored, int gold);
    static int getPlayerGoldValue(const std::string& ignored, int defaultValue);
    // The one way a screen spends or earns gold: reads the balance, refuses a spend it does
    // not cover (false, nothing stored), else stores the new balance in one write.
    static bool changePlayerGold(int delta);
    static void setUFOLockStutas(const std::string& ignored, bool bought);
    static bool getUFOLockStutas(const std::string& ignored, bool defaultValue);

    static void setPropLockStutas(const std::string& key, bool bought);
    static bool getPropLockStutas(const std::string& key, bool defaultValue);
    static void setRateUsStutas(const std::string& key, bool rated);
    static bool getRateUsStutas(const std::string& key, bool defaultValue);
    static void setAppInstallStutas(const std::string& key, bool paid);
    static bool getAppInstallStutas(const std::string& key, bool defaultValue);
    static void setPromoteVersion(const std::string& key, const std::string& value);
    static std::string getPromoteVersion(const std::string& key, const std::string& defaultValue);

    static constexpr const char* kGold = "ColumnName_Gold";
    static constexpr const char* kUFO = "ColumnName_UFO";
    static constexpr const char* kMusic = "ColumnName_Music";
    static constexpr const char* kRateUs = "ColumnName_RateUs";
    static constexpr const char* kContentVersion = "current-version-codezd";
    static constexpr int kStageCount = 6;
    static constexpr int kInitialisedStickers = 35;
    static constexpr int kFreeStickers = 5;
    static std::string stageKey(int index);
    static std::string signLockKey(int index);
};
