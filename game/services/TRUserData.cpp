/*
 * Stores the player's progress, purchases, switches and gold in UserDefault. Most methods read or
 * write a single key directly. Gold is different: after the first-run zero, setPlayerGoldValue()
 * and spendGold() both go through changePlayerGold(), which checks the change, saves it in a batch
 * and reports it to GoldLedger. initUserData() fills in the starting values once.
 */
#include "game/services/TRUserData.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/services/GoldLedger.h"

namespace {
eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

// First-run unlocks of the make-up pickers: items 1 and 2 of each, in this order.
constexpr const char* kFirstRunMakeupLocks[] = {
    "YanJingLock1", "YanJingLock2", "MeiTongLock1", "MeiTongLock2",
    "YanYingLock1", "YanYingLock2", "JiaJieMaoLock1", "JiaJieMaoLock2",
};
}  // namespace

// Index 3 gives "ColumnName_Stage3". The text is the key in the player's saved data, so changing
// it would cut off values already stored.
std::string TRUserData::stageKey(int index) { return "ColumnName_Stage" + std::to_string(index); }
std::string TRUserData::signLockKey(int index) { return "ColumnName_SignLock" + std::to_string(index); }

// Can be called at every launch, as it returns early once a gold value exists. The -1 can mean "no
// value" because changePlayerGold() refuses a balance below 0.
void TRUserData::initUserData() {
    // The gold key doubles as the "initialised" marker.
    if (store()->getIntegerForKey(kGold, -1) != -1) return;
    // One durable write for every first-run key; the marker lands with them or not at all.
    eng::UserDefault::Batch batch(store());
    store()->setIntegerForKey(kGold, 0);
    store()->setBoolForKey(kUFO, false);
    for (int k = 0; k < kStageCount; ++k) store()->setBoolForKey(stageKey(k).c_str(), false);
    // True means unlocked: the first kFreeStickers stickers start open and the rest closed.
    for (int k = 0; k < kInitialisedStickers; ++k) store()->setBoolForKey(signLockKey(k).c_str(), k < kFreeStickers);
    // Stored as the integer 1, the same form changePlayerGold() writes for an unlock key that
    // isn't Bool.
    for (const char* key : kFirstRunMakeupLocks) store()->setIntegerForKey(key, 1);
    store()->setBoolForKey(kMusic, true);
    batch.commit();
}

// The unnamed first parameter plays no part, here or in the methods below that leave it unnamed;
// the key comes from the index or a constant.
void TRUserData::setGameStageStutas(const std::string&, int index, bool treated) {
    store()->setBoolForKey(stageKey(index).c_str(), treated);
}
bool TRUserData::getGameStageStutas(const std::string&, int index, bool defaultValue) {
    return store()->getBoolForKey(stageKey(index).c_str(), defaultValue);
}
void TRUserData::setSignLockStutas(const std::string&, int index, bool unlocked) {
    store()->setBoolForKey(signLockKey(index).c_str(), unlocked);
}
bool TRUserData::getSignLockStutas(const std::string&, int index, bool defaultValue) {
    return store()->getBoolForKey(signLockKey(index).c_str(), defaultValue);
}
void TRUserData::setMusicLockStutas(const std::string&, bool on) { store()->setBoolForKey(kMusic, on); }
bool TRUserData::getMusicLockStutas(const std::string&, bool defaultValue) {
    return store()->getBoolForKey(kMusic, defaultValue);
}
// A set is a change by the difference, so it is checked and recorded like any other.
void TRUserData::setPlayerGoldValue(const std::string&, int gold) {
    if (gold < 0) {
        eng::log("gold can't be set to %d; it stays %d", gold, store()->getIntegerForKey(kGold, 0));
        return;
    }
    // With 120 stored, setting 50 passes -70. The empty unlock key skips the ownership check, and
    // setting the same amount again is still recorded, as a change of 0.
    changePlayerGold(static_cast<int>(static_cast<long long>(gold) - store()->getIntegerForKey(kGold, 0)), "",
                     UnlockKey::Bool, "set");
}
int TRUserData::getPlayerGoldValue(const std::string&, int defaultValue) {
    return store()->getIntegerForKey(kGold, defaultValue);
}
void TRUserData::setUFOLockStutas(const std::string&, bool bought) { store()->setBoolForKey(kUFO, bought); }
bool TRUserData::getUFOLockStutas(const std::string&, bool defaultValue) {
    return store()->getBoolForKey(kUFO, defaultValue);
}

// Returns false, with nothing written or recorded, when the item is already owned or the gold
// doesn't suffice. A positive delta adds gold, a negative one spends it.
bool TRUserData::changePlayerGold(int delta, const std::string& unlockKey, UnlockKey kind, const char* reason) {
    if (!unlockKey.empty()) {
        // Checked before any gold moves, so buying an owned item again costs nothing. The kind
        // must match how the key was stored, since each kind is read through its own getter.
        bool owned = kind == UnlockKey::Bool ? store()->getBoolForKey(unlockKey.c_str(), false)
                                             : store()->getIntegerForKey(unlockKey.c_str(), 0) != 0;
        if (owned) return false;
    }
    const int before = store()->getIntegerForKey(kGold, 0);
    // Added in 64 bits, because two large int values could overflow before the checks below see
    // the sum.
    long long balance = static_cast<long long>(before) + delta;
    if (balance < 0) return false;
    // The cap can make the real change smaller than delta: 2147483600 plus 100 stops at
    // 2147483647. That is why the ledger gets balance - before, here 47, and not delta.
    balance = std::min<long long>(balance, std::numeric_limits<int>::max());
    // Gold and unlock go into one batch, so a purchase can't be saved as paid but not unlocked, or
    // the reverse.
    eng::UserDefault::Batch batch(store());
    store()->setIntegerForKey(kGold, static_cast<int>(balance));
    if (!unlockKey.empty()) {
        if (kind == UnlockKey::Bool) store()->setBoolForKey(unlockKey.c_str(), true);
        else store()->setIntegerForKey(unlockKey.c_str(), 1);
    }
    batch.commit();
    // The ledger counts the change now; its line tells of it only once it is on disk.
    const std::string why = reason ? reason : unlockKey;
    GoldLedger::record(static_cast<int>(balance - before), static_cast<int>(balance), why);
    // Captures copies, not references, because the callback may run after this method has
    // returned.
    store()->whenWritten([delta = static_cast<int>(balance - before), balance = static_cast<int>(balance), why] {
        GoldLedger::logChange(delta, balance, why);
    });
    return true;
}

// A negative price would turn into a gain once negated, so it is refused first.
bool TRUserData::spendGold(int price, const std::string& unlockKey, UnlockKey kind) {
    return price >= 0 && changePlayerGold(-price, unlockKey, kind);
}

// The key is used just as the caller gives it and lives in the same store as gold and the locks,
// so it must not match one of theirs. The same holds for the setters below.
void TRUserData::setPropLockStutas(const std::string& key, bool bought) { store()->setBoolForKey(key.c_str(), bought); }
bool TRUserData::getPropLockStutas(const std::string& key, bool defaultValue) {
    return store()->getBoolForKey(key.c_str(), defaultValue);
}
void TRUserData::setRateUsStutas(const std::string& key, bool rated) { store()->setBoolForKey(key.c_str(), rated); }
bool TRUserData::getRateUsStutas(const std::string& key, bool defaultValue) {
    return store()->getBoolForKey(key.c_str(), defaultValue);
}
void TRUserData::setAppInstallStutas(const std::string& key, bool paid) { store()->setBoolForKey(key.c_str(), paid); }
bool TRUserData::getAppInstallStutas(const std::string& key, bool defaultValue) {
    return store()->getBoolForKey(key.c_str(), defaultValue);
}
void TRUserData::setPromoteVersion(const std::string& key, const std::string& value) {
    store()->setStringForKey(key.c_str(), value);
}
std::string TRUserData::getPromoteVersion(const std::string& key, const std::string& defaultValue) {
    return store()->getStringForKey(key.c_str(), defaultValue);
}
