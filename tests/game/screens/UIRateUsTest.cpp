/*
 * Checks the rate dialog by itself and as the result screen brings it up: what rating pays and
 * stores, what closing leaves alone, which pictures a language gets and how often an unrated
 * player is invited. The dialog and the result screens are added to the fixture's stage and
 * advanced with wait(), so the checks depend on the timing of the flights and of the invitation.
 */
#include "game/result/UIRateUs.h"
#include "game/result/UIResult.h"
#include "game/screens/ResultFixture.h"
#include "game/services/LocaLanguage.h"

#include <cstdlib>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {
class Rate : public ResultFixture {
protected:
    // The point is the middle of a 640 by 1136 stage. The wait lets the dialog fly in before a
    // test taps its buttons.
    UIRateUs* open() {
        auto* dialog = UIRateUs::create(nullptr);
        dialog->createInAnimate({320, 568});
        stage->addChild(dialog);
        wait(1.2f);
        return dialog;
    }
};
}  // namespace

TEST_F(Rate, RatingPaysOnceStoresTheFlagAndOpensTheStorePageBehindTheGate) {
    setGold(5);
    open();
    tap("Button_Rate");
    // The second tap comes before the dialog has flown out and must not pay again: 5 + 200 = 205,
    // not 405.
    tap("Button_Rate");
    wait(1.5f);
    EXPECT_EQ(gold(), 205);
    EXPECT_TRUE(TRUserData::getRateUsStutas(TRUserData::kRateUs, false));
    EXPECT_EQ(hostCalls("openURL"), 1);
    EXPECT_EQ(count("Rate_Notice"), 0) << "the dialog flew out";

    // A rated player is never invited again.
    for (int i = 0; i < 12; ++i) {
        auto* result = UIResult::create(nullptr);
        stage->addChild(result);
        // The wait runs past the 2 s mark at which an invitation would appear. At a chance of
        // about one half, twelve misses in a row would be a 1 in 4096 accident.
        wait(2.1f);
        result->removeFromParent();
    }
    EXPECT_EQ(count("Rate_Notice"), 0);
}

TEST_F(Rate, ClosingChangesNothingStored) {
    setGold(5);
    for (bool viaBack : {true, false}) {
        open();
        if (viaBack) pressBack();
        else tap("Button_Close");
        wait(1.5f);
        EXPECT_EQ(count("Rate_Notice"), 0) << viaBack;
    }
    EXPECT_EQ(gold(), 5);
    EXPECT_FALSE(TRUserData::getRateUsStutas(TRUserData::kRateUs, false));
}

TEST_F(Rate, PicturesFollowTheLanguage) {
    struct Case { const char* locale; const char* language; };
    for (const Case& c : {Case{"C", "English"}, Case{"zh_CN.UTF-8", "Chinese"}}) {
        const std::string language = c.language;
        // The old instance goes first, and initLanguage() runs after the variable is set, so the
        // new locale is the one read.
        LocaLanguage::reset();
        ::setenv("LANGUAGE", c.locale, 1);
        LocaLanguage::getInstance()->initLanguage();
        UIRateUs* dialog = open();
        auto* notice = static_cast<eng::Sprite*>(find("Rate_Notice"));
        auto* word = static_cast<eng::Sprite*>(find("Rate_word"));
        EXPECT_EQ(notice->getSpriteFrame()->getName(), "rate_" + language + ".png");
        EXPECT_EQ(word->getSpriteFrame()->getName(), "rate_an_" + language + ".png");
        // Removed so that the next pass finds the new dialog's pictures and not these.
        dialog->removeFromParent();
    }
    ::unsetenv("LANGUAGE");
}

TEST_F(Rate, AnUnratedPlayerIsInvitedTwoSecondsIntoAboutHalfTheResults) {
    ::srand48(7);
    int invited = 0;
    constexpr int kResults = 40;
    for (int i = 0; i < kResults; ++i) {
        auto* result = UIResult::create(nullptr);
        stage->addChild(result);
        wait(1.9f);
        EXPECT_EQ(count("Rate_Notice"), 0) << "not before 2 s";
        wait(0.2f);
        for (eng::Node* child : stage->getChildren())
            if (dynamic_cast<UIRateUs*>(child)) {
                ++invited;
                EXPECT_EQ(child->getLocalZOrder(), 11);
                child->removeFromParent();
                // Removing the child changes the list being walked, so the loop must stop here.
                break;
            }
        result->removeFromParent();
    }
    // With 40 results the count must lie from 11 to 29, a wide band around 20. The fixed seed
    // makes the draws repeatable.
    EXPECT_GT(invited, kResults / 4);
    EXPECT_LT(invited, kResults * 3 / 4);
}
