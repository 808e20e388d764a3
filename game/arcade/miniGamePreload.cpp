#include "game/arcade/miniGamePreload.h"

#include <cstdio>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelector.h"

namespace {
std::string numbered(const char* pattern, int n, const char* suffix) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, n);
    return text + std::string(suffix);
}

// The sheet's picture beside its index, as the sheets are built (docs/sprite-sheets.md).
std::string sheetPicture(const miniGameEntry& row) {
    std::string file = row.sheet;
    return file.substr(0, file.rfind('.')) + ".png";
}

// A game's sheet, its sky and still scenery, and its own picture.
void preloadRow(const miniGameEntry& row) {
    auto* textures = eng::TextureCache::getInstance();
    eng::SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(row.sheet);
    textures->preloadImage(row.sky);
    for (const miniSceneryPiece& piece : row.pieces)
        if (piece.file) textures->preloadImage(piece.file);
    if (row.picture) textures->preloadImage(row.picture);
}
}  // namespace

void miniGamePreload::chooser(bool chinese) {
    auto* textures = eng::TextureCache::getInstance();
    for (const char* file : {miniGameSelector::kPanel, "MiniGames/mini_btn_close.png", "MiniGames/mini_btn_close_on.png"})
        textures->preloadImage(file);
    // Picture names count from 1 while game indexes count from 0, so n = 1 is the button of game
    // 0.
    for (int n = 1; n <= miniGameRegistry::kGameCount; ++n) {
        textures->preloadImage(numbered("MiniGames/mini_ss_btn_%d", n, ".png"));
        textures->preloadImage(numbered("MiniGames/mini_ss_btn_%d_title", n, chinese ? "_cn.png" : ".png"));
    }
}

void miniGamePreload::game(int index) {
    miniBaseGame::preloadHud();
    preloadRow(miniGameRegistry::entry(index));
}

void miniGamePreload::releaseGames() {
    auto* textures = eng::TextureCache::getInstance();
    // A decode still under way cannot be called off and would land after this: a chooser
    // closed that quickly waits for it here (its close frame is the one that pays).
    if (textures->getPendingPreloadCount() > 0) textures->waitForPreloads(eng::Director::getInstance()->getRenderDevice());
    for (int index = 0; index < miniGameRegistry::kGameCount; ++index) {
        const miniGameEntry& row = miniGameRegistry::entry(index);
        textures->removeTextureForKey(sheetPicture(row));
        textures->removeTextureForKey(row.sky);
        for (const miniSceneryPiece& piece : row.pieces)
            if (piece.file) textures->removeTextureForKey(piece.file);
        if (row.picture) textures->removeTextureForKey(row.picture);
    }
}

bool miniGamePreload::picturesReady() { return eng::TextureCache::getInstance()->getPendingPreloadCount() == 0; }
