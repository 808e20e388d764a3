#pragma once

#include "engine/scene/Director.h"
#include "game/GameFixture.h"
#include "game/arcade/miniGameShared.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

// GameFixture with the player's data read, the catalogue read afresh and the game's scene
// running, as at launch; what a test left of the arcade or a forced variant goes after it.
class GameSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TRUserData::initUserData();
        EyesData::reset();
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }
    void TearDown() override {
        miniGameShared::reset();
        UIEyes::setNextVariant(-1);
        EyesData::reset();
        GameFixture::TearDown();
    }
};
