// The arcade opened over a screen while that screen still has a press in flight: Play held on
// the title as the arcade button's squash opens the chooser, released (Play acts 0.6 s later),
// and a game started meanwhile. Play used to swap the title for the patients' screen under the
// game, and that screen change released the game's sprite sheet: Jewels showed an empty board,
// Krakout invisible bricks.
#include <string>
#include <vector>

#include "MonkeyFixture.h"
#include "SceneQueries.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniGameShared.h"
#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"

namespace {

// Sprites of the game that show no picture: what a released sheet leaves behind.
int blankSprites(const eng::Node* node) {
    int n = 0;
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (sprite && sprite->isVisible() && !sprite->getTexture()) ++n;
    for (const eng::Node* child : node->getChildren()) n += blankSprites(child);
    return n;
}

class ArcadeRaces : public MonkeyFixture {
protected:
    int missingFrameLines() const {
        int n = 0;
        for (const std::string& line : logLines) n += line.find("can't find sprite frame") != std::string::npos;
        return n;
    }
    // The game past its count-down, with the pieces it makes as it starts.
    void expectTheGameWhole(int game) {
        settle(3.0f);
        miniBaseGame* layer = inArcade<miniBaseGame>();
        ASSERT_NE(layer, nullptr) << describe();
        EXPECT_EQ(layer->getGameIndex(), game);
        EXPECT_EQ(missingFrameLines(), 0) << describe();
        EXPECT_EQ(blankSprites(layer), 0) << describe();
    }
    void closeArcade() {
        miniGameShared::getInstance()->closeMiniGames();
        settle(1.0f);
    }
};

TEST_F(ArcadeRaces, PlayReleasedUnderTheArcadeIsDropped) {
    for (int game = 0; game < miniGameRegistry::kGameCount; ++game) {
        SCOPED_TRACE(miniGameRegistry::entry(game).caption);
        logLines.clear();
        ASSERT_TRUE(tapNode("Button_Mini"));
        settle(0.2f);
        ASSERT_TRUE(play("press Button_Play"));
        settle(0.6f);
        ASSERT_NE(inArcade<miniGameSelector>(), nullptr) << describe();
        ASSERT_TRUE(play("release Button_Play"));
        ASSERT_TRUE(tapNode("mini_game_btn_" + std::to_string(game)));
        expectTheGameWhole(game);
        EXPECT_NE(dynamic_cast<UIHead*>(screen()), nullptr) << "Play acted under the arcade: " << describe();
        closeArcade();
        if (HasFailure()) return;
        // The dropped press left Play usable.
        ASSERT_TRUE(tapNode("Button_Play"));
        settle(1.0f);
        ASSERT_NE(dynamic_cast<UISelRole*>(screen()), nullptr) << describe();
        play("back");
        ASSERT_EQ(backToTitle(3), 0) << describe();
    }
}

// Whatever changes the screen under the arcade, the game keeps its pictures.
TEST_F(ArcadeRaces, AScreenChangeUnderTheArcadeLeavesTheGameItsSheet) {
    for (int game = 0; game < miniGameRegistry::kGameCount; ++game) {
        SCOPED_TRACE(miniGameRegistry::entry(game).caption);
        logLines.clear();
        ASSERT_TRUE(tapNode("Button_Mini"));
        settle(1.0f);
        ASSERT_TRUE(tapNode("mini_game_btn_" + std::to_string(game)));
        settle(0.5f);
        ASSERT_NE(inArcade<miniBaseGame>(), nullptr) << describe();
        GameManager::getInstance()->execute(EXECUTE_SELROLE);
        expectTheGameWhole(game);
        closeArcade();
        GameManager::getInstance()->execute(EXECUTE_HEAD);
        ASSERT_EQ(backToTitle(3), 0) << describe();
        if (HasFailure()) return;
    }
}
}  // namespace
