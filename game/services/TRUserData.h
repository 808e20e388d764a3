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
    static void setUFOLockStutas(const std::string& ignored, bool bought);
    static bool getUFOLockStutas(const std::string& ignored, bool defaultValue);

    // The one way gold moves. Reads the balance; refuses (false, nothing stored) a change it
    // does not cover, or a purchase whose unlock key is already set; else stores the new
    // balance, and the unlock key when one is named, in one durable write. Gold never goes
    // below 0. Each accepted change goes to the GoldLedger with its reason (default: the
    // unlock key).
    enum class UnlockKey { Bool, Integer };
    static bool changePlayerGold(int delta, const std::string& unlockKey = "", UnlockKey kind = UnlockKey::Bool,
                                 const char* reason = nullptr);
    // A purchase: changePlayerGold(-price) together with its unlock key.
    static bool spendGold(int price, const std::string& unlockKey, UnlockKey kind);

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
