/*
 * Exercises the key-value store and the management object that builds on it. The store loads its
 * XML file when the instance is created, answers from memory and writes only on saveDataFile, so
 * the tests simulate a new program run by resetting the instance. Configuration parsing, URL
 * encoding and picture names follow, and the last test uses the store to check how launch reports
 * are queued, resent and cleared.
 */
#include <filesystem>

#include "game/kit/KitFixture.h"
#include "game/kit/ZenoBaseManagement.h"
#include "game/kit/ZenoUserDefault.h"
#include "game/kit/ZenoStrUtils.h"
#include "engine/platform/Device.h"
#include <algorithm>

namespace {
class ZenoStoreTest : public KitFixture {
protected:
    std::string storePath() { return dataPath("ZenoUserData.xml"); }
    // Drops the instance without saving. Fetch it again afterwards instead of using an older
    // pointer.
    void restart() { ZenoUserDefault::reset(); }
};

TEST_F(ZenoStoreTest, ValueEncodingsAsATable) {
    auto* s = ZenoUserDefault::getInstance();
    struct Row {
        const char* stored;  // text written by hand into the file, or null for absent
        bool asBool;
        int asInt;
        double asDouble;
    };
    // Only an absent key returns the caller's default; text that does not parse gives false or 0.
    // Booleans accept exactly "true", so "TRUE" and "1" are false. Numbers use the leading part,
    // so "42abc" is 42, and the integer form of "-7.25" drops the fraction to give -7.
    const Row rows[] = {
        {"true", true, 0, 0.0},   {"TRUE", false, 0, 0.0},   {"1", false, 1, 1.0},
        {"42abc", false, 42, 42.0}, {"-7.25", false, -7, -7.25}, {"abc", false, 0, 0.0},
        {nullptr, true, 99, 9.5},  // absent: the defaults below come back
    };
    for (const Row& row : rows) {
        // The reset comes before the file is written, because the next getInstance is what reads
        // it.
        restart();
        std::string body = row.stored ? std::string("<K>") + row.stored + "</K>" : "";
        writeAll(storePath(), "<?xml version=\"1.0\"?>\n<Root>" + body + "<Empty></Empty></Root>");
        s = ZenoUserDefault::getInstance();
        SCOPED_TRACE(row.stored ? row.stored : "(absent)");
        EXPECT_EQ(s->getBoolForKey("K", true), row.asBool);
        EXPECT_EQ(s->getIntegerForKey("K", 99), row.asInt);
        EXPECT_DOUBLE_EQ(s->getDoubleForKey("K", 9.5), row.asDouble);
        // For strings, an element that is present but empty counts as absent.
        EXPECT_EQ(s->getStringForKey("Empty", "dflt"), "dflt");
    }
}

TEST_F(ZenoStoreTest, WritesReachDiskOnlyOnSave) {
    auto* s = ZenoUserDefault::getInstance();
    s->setIntegerForKey("Count", 3);
    s->setDoubleForKey("Half", 0.5);
    s->setBoolForKey("Flag", true);
    EXPECT_EQ(s->getIntegerForKey("Count", 0), 3);
    // Nothing was saved, so the count of 3 is lost and the default comes back.
    restart();
    EXPECT_EQ(ZenoUserDefault::getInstance()->getIntegerForKey("Count", 0), 0);

    s = ZenoUserDefault::getInstance();
    s->setDoubleForKey("Half", 0.5);
    s->setBoolForKey("Flag", true);
    // A double is stored as text with six decimals, so this string equals what 0.5 produces.
    // Writing the same value again must still leave the entry in the saved file.
    s->setStringForKey("Half", "0.500000");
    s->setDoubleForKey("Half", 0.5);
    ASSERT_TRUE(s->saveDataFile());
    std::string text = readAll(storePath());
    // The store writes this short header instead of a usual XML declaration, and the read after
    // the restart shows that its own loader accepts it.
    EXPECT_EQ(text.rfind("<?1.0?>", 0), 0u);
    EXPECT_NE(text.find("<Half>0.500000</Half>"), std::string::npos);
    EXPECT_NE(text.find("<Flag>true</Flag>"), std::string::npos);
    restart();
    EXPECT_TRUE(ZenoUserDefault::getInstance()->getBoolForKey("Flag", false));
}

TEST_F(ZenoStoreTest, DamagedFileIsReplacedAndUnwritableFileKeepsMemory) {
    // Three kinds of damage: no markup, a declaration without a root element, and mismatched tags.
    // Opening the store already removes the file, before anything is saved.
    for (const char* damaged : {"not xml at all", "<?xml version=\"1.0\"?>", "<Root><a></Root>"}) {
        restart();
        writeAll(storePath(), damaged);
        auto* s = ZenoUserDefault::getInstance();
        EXPECT_FALSE(std::filesystem::exists(storePath())) << damaged;
        s->setStringForKey("A", "b");
        EXPECT_EQ(s->getStringForKey("A", ""), "b");
    }
    restart();
    std::filesystem::remove(storePath());
    std::filesystem::create_directory(storePath());  // a folder where the file should go
    auto* s = ZenoUserDefault::getInstance();
    s->setIntegerForKey("N", 5);
    // The result is not checked; what counts is that the value stays in memory and the folder is
    // left in place.
    s->saveDataFile();
    EXPECT_EQ(s->getIntegerForKey("N", 0), 5);
    EXPECT_TRUE(std::filesystem::is_directory(storePath()));
}

TEST_F(ZenoStoreTest, AppConfigLaterBlocksOverrideEarlierOnes) {
    std::filesystem::create_directories(dataPath("res/ZenoBase"));
    // The second Zeno block replaces only what it names: AppName and the PubCenter AppID keep
    // their first values, while the empty ad key does override "key". Tag names are
    // case-sensitive, so appname is not AppName, and blocks outside Zeno do not count. Entities
    // are decoded and the spaces around u2 are kept.
    writeAll(dataPath("res/ZenoBase/AppConfig.xml"),
             "<X><Zeno><AppId>one</AppId><AppName>Name</AppName><AdKey_android>key</AdKey_android>"
             "<PubCenter><AppID>p1</AppID><UnitID>u1</UnitID></PubCenter></Zeno>"
             "<Other><AppId>ignored</AppId></Other>"
             "<Zeno><AppId>two &amp; more</AppId><AdKey_android></AdKey_android><appname>no</appname>"
             "<PubCenter><UnitID> u2 </UnitID></PubCenter></Zeno></X>");
    eng::FileUtils::getInstance()->addSearchPath(dataPath("res"), true);
    auto* m = ZenoBaseManagement::getInstance();
    m->parseGameConfig();
    EXPECT_EQ(m->getAppID(), "two & more");
    EXPECT_EQ(m->getAppName(), "Name");
    EXPECT_EQ(m->getAdSettingKey(), "");
    EXPECT_EQ(m->getPubCenterAppID(), "p1");
    EXPECT_EQ(m->getPubCenterUnitID(), " u2 ");
}

TEST_F(ZenoStoreTest, UrlEncodingAndPictureNames) {
    // A space becomes a plus sign and ~._- pass unchanged. The byte 0xE4 is negative where char is
    // signed, so it must be handled as an unsigned byte to give %E4.
    EXPECT_EQ(ZenoBaseManagement::URLEncode("a b&c~._-\xE4="), "a+b%26c~._-%E4%3D");
    eng::Device::setLanguageOverride("zh");
    EXPECT_EQ(ZenoBaseManagement::getResNameML("ZenoBase/ZenoQuitTxtTitle"), "ZenoBase/ZenoQuitTxtTitle_cn.png");
    eng::Device::setLanguageOverride("en");
    EXPECT_EQ(ZenoBaseManagement::getResNameML("ZenoBase/ZenoQuitTxtTitle"), "ZenoBase/ZenoQuitTxtTitle.png");
    eng::Device::setLanguageOverride("");
}

TEST_F(ZenoStoreTest, TrackingReportsInstallThenResendsFailures) {
    auto* m = ZenoBaseManagement::getInstance();
    m->setAppID("app");
    std::string first = m->buildTrackingMessage(1000);
    // The whole record is encoded, including its = and & signs, which leaves a bare | free to
    // separate records.
    EXPECT_EQ(first, ZenoBaseManagement::URLEncode(
                         "appId=app&versionId=&deviceId=&platform=android&country=CN&action=install&timegap=0"));
    EXPECT_EQ(first.find('|'), std::string::npos);

    auto* store = ZenoUserDefault::getInstance();
    // Unsent times are kept as a string with a | before each one. At time 1000 the message has the
    // current launch first with gap 0, then 1000 - 900 = 100 and 1000 - 950 = 50.
    store->setStringForKey(ZenoBaseManagement::kTrackingTime, "|900|950");
    std::string third = m->buildTrackingMessage(1000);
    std::vector<std::string> records;
    ZenoStrUtils::split(third, records, "|");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NE(records[0].find("action%3Dlaunch%26timegap%3D0"), std::string::npos);
    EXPECT_NE(records[1].find("timegap%3D100"), std::string::npos);
    EXPECT_NE(records[2].find("timegap%3D50"), std::string::npos);

    // A failed send keeps the times for the next message: the two old ones and the current one
    // make three bars.
    m->onLogZenoTrackingEventCallback(ZenoNetwork::kTimeOut, "");
    std::string times = store->getStringForKey(ZenoBaseManagement::kTrackingTime, "");
    EXPECT_EQ(std::count(times.begin(), times.end(), '|'), 3);
    m->onLogZenoTrackingEventCallback(ZenoNetwork::kSuccess, "");
    // Unsaved changes would be lost here, so the checks below prove that the success callback
    // wrote the cleared list to disk.
    restart();
    EXPECT_EQ(ZenoUserDefault::getInstance()->getStringForKey(ZenoBaseManagement::kTrackingTime, ""), "");
    EXPECT_EQ(ZenoUserDefault::getInstance()->getStringForKey(ZenoBaseManagement::kTrackingKey, ""), "launch");
}
}  // namespace
