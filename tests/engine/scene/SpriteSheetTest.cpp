/*
 * Follows sprite frames, textures and animations from loading through sharing to release, using
 * the fixture's small sheet. Caches and users both hold references, so some tests empty the
 * autorelease pool before checking what is still alive. Bad input is checked twice over: by what
 * the call returns, and by the single log line that names the culprit.
 */
#include "SheetFixture.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

TEST_F(SheetTest, SheetLoadsFramesOnceWithTheirGeometry) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    EXPECT_EQ(logsMentioning("broken.png"), 1u) << "the unreadable entry is named and skipped";
    EXPECT_EQ(frames->findSpriteFrame("broken.png"), nullptr);

    SpriteFrame* full = frames->getSpriteFrameByName("full.png");
    SpriteFrame* trim = frames->getSpriteFrameByName("trim.png");
    ASSERT_TRUE(full && trim);
    // Both frames cut their rect out of one shared texture.
    EXPECT_EQ(full->getTexture(), trim->getTexture());
    EXPECT_EQ(full->getTexture()->getPixelsWide(), 16);
    EXPECT_EQ(trim->getRect(), Rect(8, 1, 4, 6));
    EXPECT_EQ(trim->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trim->getOriginalSize(), Size(8, 8));
    EXPECT_EQ(trim->getName(), "trim.png");
    EXPECT_EQ(full->getTexture(), TextureCache::getInstance()->getTextureForKey("ImgRes/Sheet.png"))
        << "the picture is found next to the index";

    // Reading the index again would report "broken.png" a second time, so an empty log shows that
    // the repeated call stopped early.
    logLines.clear();
    frames->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("trim.png"), trim) << "adding a loaded sheet again changes nothing";
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SheetTest, RemovingSheetsFramesAndTextures) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    frames->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    // Holds the sprite through the pool clearing below; nothing else owns it, as it is never added
    // to a scene.
    RefPtr<Sprite> user = Sprite::createWithSpriteFrameName("full.png");
    // Watches the texture without keeping it alive.
    WeakPtr<Texture2D> texture(user->getTexture());
    // References waiting in the pool would make every frame look used, so they are dropped before
    // the unused ones are removed.
    AutoreleasePool::getInstance().clear();

    frames->removeUnusedSpriteFrames();
    EXPECT_NE(frames->findSpriteFrame("full.png"), nullptr) << "a sprite still shows it";
    EXPECT_EQ(frames->findSpriteFrame("trim.png"), nullptr);
    // Losing one frame is enough for the sheet to count as not loaded. Otherwise the next call
    // would return early and "trim.png" would stay missing.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("ImgRes/Sheet.plist"));
    frames->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    EXPECT_NE(frames->findSpriteFrame("trim.png"), nullptr) << "an incomplete sheet loads again";

    // Unlike the call for unused frames, this also drops frames still in use from the cache; the
    // sprite keeps what it shows.
    frames->removeSpriteFramesFromFile("ImgRes/Sheet.plist");
    EXPECT_EQ(frames->findSpriteFrame("full.png"), nullptr);
    textures->removeTextureForKey("ImgRes/Sheet.png");
    EXPECT_EQ(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr);
    AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(texture) << "the sprite keeps its texture alive";
    // The sprite was the last holder, so the texture goes at once, without another clearing of the
    // pool.
    user = nullptr;
    EXPECT_FALSE(texture);

    frames->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    // The textures are removed while the cached frames still refer to them, so the cache must end
    // up empty in this order too.
    textures->removeAllTextures();
    frames->removeSpriteFrames();
    EXPECT_EQ(frames->findSpriteFrame("full.png"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

TEST_F(SheetTest, MissingFilesAndFramesLogOneLineAndDegradeGently) {
    Sprite* empty = Sprite::create("ImgRes/nothing.png");
    ASSERT_NE(empty, nullptr) << "an empty sprite keeps the screen working";
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(logsMentioning("ImgRes/nothing.png"), 1u);

    // A missing frame name yields null, while a missing picture file above yields an empty sprite,
    // so callers of this one must check the result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ghost.png"), nullptr);
    EXPECT_EQ(logsMentioning("ghost.png"), 1u);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/Missing.plist");
    EXPECT_EQ(logsMentioning("ImgRes/Missing.plist"), 1u);

    // The index itself is valid but names a picture that does not exist.
    writeFile("ImgRes/NoPicture.plist", plistText("Absent.png"));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/NoPicture.plist");
    EXPECT_EQ(logsMentioning("Absent.png"), 1u);
    // No frames are registered without their picture. This check relies on the good sheet not
    // having been loaded yet in this test.
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("full.png"), nullptr);

    writeFile("ImgRes/Junk.png", "not a picture");
    EXPECT_EQ(TextureCache::getInstance()->addImage("ImgRes/Junk.png"), nullptr);
    EXPECT_EQ(logsMentioning("ImgRes/Junk.png"), 1u);
    const uint8_t junk[] = {1, 2, 3};
    // Bytes have no file name, so the log line names the key instead.
    EXPECT_EQ(TextureCache::getInstance()->addImage(junk, sizeof junk, "bytes"), nullptr);
    EXPECT_EQ(logsMentioning("bytes"), 1u);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("full.png");
    sprite->setSpriteFrame("ghost2.png");
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "full.png") << "a missing frame leaves the sprite as it was";
    // "ghost2.png" does not contain "ghost.png", so the two counts cannot mix.
    EXPECT_EQ(logsMentioning("ghost2.png"), 1u);
}

TEST_F(SheetTest, TexturesFromBytesAreKeptUnderTheirKey) {
    std::vector<uint8_t> png = FileUtils::getInstance()->getDataFromFile("ImgRes/Sheet.png");
    // The key is only a label and need not be a path.
    Texture2D* texture = TextureCache::getInstance()->addImage(png.data(), png.size(), "download:42");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("download:42"), texture);
    // A key already in the cache returns its texture instead of making a second one.
    EXPECT_EQ(TextureCache::getInstance()->addImage(png.data(), png.size(), "download:42"), texture);
    EXPECT_FALSE(texture->isOpaque()) << "the right half is see-through";
    TextureCache::getInstance()->removeTexture(texture);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("download:42"), nullptr);
}

TEST_F(SheetTest, SpritesTakeTheUntrimmedSizeAndPlaceTheTrimmedRect) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    // The size is that of the picture before trimming, not the 4 x 6 rect, so trimming does not
    // shift layout or anchor.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // (8 - 4) / 2 + 1 across, (8 - 6) / 2 - 1 up.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 0));
    sprite->setFlippedX(true);
    // Mirrored, the offset is what was free on the right: 8 - 3 - 4 = 1.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1, 0)) << "flipping mirrors the trim offset";

    sprite->setSpriteFrame("full.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setTextureRect({0, 0, 2, 3});
    // An explicit rect has no trimming, so the content size becomes the rect's own size.
    EXPECT_EQ(sprite->getContentSize(), Size(2, 3));
    sprite->setTexture("ImgRes/Sheet.png");
    // Setting a texture by file drops the 2 x 3 rect and shows the whole picture.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "ImgRes/Sheet.png") << "dumps show the file";
}

TEST_F(SheetTest, AnimationsHoldFramesAndCacheByName) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    Animation* anim = Animation::createWithSpriteFrames(
        {frames->getSpriteFrameByName("full.png"), nullptr, frames->getSpriteFrameByName("trim.png")}, 0.25f, 3);
    anim->addSpriteFrameWithFile("ImgRes/Sheet.png");
    anim->addSpriteFrameWithFile("ImgRes/absent.png");
    EXPECT_EQ(anim->getFrames().size(), 3u) << "null and missing frames are skipped";
    // One pass lasts 3 frames * 0.25 s = 0.75 s; the three loops are not counted in.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.75f);
    EXPECT_EQ(anim->getLoops(), 3u);

    AnimationCache::getInstance()->addAnimation(anim, "blink");
    // Empties the frame cache and then the pool, so that only the cached animation still holds its
    // frames.
    frames->removeSpriteFrames();
    AutoreleasePool::getInstance().clear();
    Animation* cached = AnimationCache::getInstance()->getAnimation("blink");
    ASSERT_EQ(cached, anim);
    // The null entry left no gap, so "trim.png" is at index 1.
    EXPECT_EQ(cached->getFrames()[1].spriteFrame->getName(), "trim.png") << "frames outlive the frame cache";
    AnimationCache::getInstance()->removeAnimation("blink");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("blink"), nullptr);
}
