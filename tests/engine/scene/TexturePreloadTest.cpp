#include "SheetFixture.h"
#include "engine/app/HeadlessContext.h"
#include "engine/media/DevicePixels.h"
#include "engine/media/ImageDecoder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {
// The sheet's left half, as 0xRRGGBBAA: opaque red.
constexpr uint32_t kRed = 0xff0000ffu;

uint32_t centrePixel(HeadlessContext& ctx) {
    const Image picture = ctx.draw();
    return picture.pixelAt(picture.width() / 2, picture.height() / 2);
}
}  // namespace

// Decoding straight to the device's words and back gives the file's own RGBA, transparency included.
TEST_F(SheetTest, DevicePixelsDecodeToTheFilesColours) {
    DevicePixels pixels;
    ASSERT_TRUE(pixels.decodeFile(path("ImgRes/Sheet.png")));
    Image direct;
    ASSERT_TRUE(direct.initWithFile(path("ImgRes/Sheet.png")));
    EXPECT_EQ(pixels.toImage().pixels(), direct.pixels());
    EXPECT_EQ(pixels.words[0], 0xffff0000u) << "0xAARRGGBB";
    EXPECT_EQ(pixels.words[15], 0x8000ff00u);
    EXPECT_FALSE(pixels.opaque());
    EXPECT_EQ(DevicePixels::fromImage(direct).words, pixels.words);

    writeFile("ImgRes/junk.png", "not a picture");
    DevicePixels junk;
    EXPECT_FALSE(junk.decodeFile(path("ImgRes/junk.png")));
    EXPECT_FALSE(junk.decodeFile(path("ImgRes/missing.png")));
    EXPECT_TRUE(junk.empty());
}

// A file's texture frees its CPU copy once uploaded, reads the file again for a later device and
// for getImage(); a picture made in memory keeps its copy.
TEST_F(SheetTest, FileTextureDropsItsCopyAfterUploadAndReadsTheFileOnDemand) {
    RefPtr<Texture2D> texture;
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE(device);
        HeadlessContext ctx({16, 8}, {16, 8}, ResolutionPolicy::SHOW_ALL);
        if (!texture) texture = TextureCache::getInstance()->addImage("ImgRes/Sheet.png");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->hasCpuCopy(), device == 0) << "the second device reads the file again";
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Sprite* sprite = Sprite::createWithTexture(texture.get(), Rect(0, 0, 8, 8));
        sprite->setPosition(8, 4);
        scene->addChild(sprite);
        EXPECT_EQ(centrePixel(ctx), kRed);
        EXPECT_FALSE(texture->hasCpuCopy());
        EXPECT_EQ(texture->getImage().pixelAt(15, 0), 0x00ff0080u);
        EXPECT_FALSE(texture->hasCpuCopy()) << "a read on demand keeps nothing";
    }

    HeadlessContext ctx({16, 8}, {16, 8}, ResolutionPolicy::SHOW_ALL);
    RefPtr<Texture2D> inMemory = Texture2D::createWithImage(texture->getImage());
    ctx.device()->prepareTexture(inMemory.get());
    EXPECT_TRUE(inMemory->hasCpuCopy());
}

TEST_F(SheetTest, PreloadedSheetIsReadyWhenTheScreenAsksAndOutlivesOnePurge) {
    HeadlessContext ctx({16, 8}, {16, 8}, ResolutionPolicy::SHOW_ALL);
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile("ImgRes/Sheet.plist");
    SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile("ImgRes/Sheet.plist");
    EXPECT_EQ(textures->getPendingPreloadCount(), 1u) << "one decode however often it is asked for";
    textures->waitForPreloads(ctx.device());
    Texture2D* preloaded = textures->getTextureForKey("ImgRes/Sheet.png");
    ASSERT_TRUE(preloaded);
    EXPECT_FALSE(preloaded->hasCpuCopy()) << "uploaded on adoption";

    // The screen switch it was loaded for empties the caches; the preload stays and is used.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    textures->removeAllTextures();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ImgRes/Sheet.plist");
    SpriteFrame* full = SpriteFrameCache::getInstance()->getSpriteFrameByName("full.png");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->getTexture(), preloaded);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* sprite = Sprite::createWithSpriteFrame(full);
    sprite->setPosition(8, 4);
    scene->addChild(sprite);
    EXPECT_EQ(centrePixel(ctx), kRed);

    // Used, it is an ordinary texture: the next purge drops it.
    textures->removeAllTextures();
    EXPECT_EQ(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr);
}

TEST_F(SheetTest, UnusedPreloadIsDroppedAtTheSecondPurge) {
    TextureCache* textures = TextureCache::getInstance();
    textures->preloadImage("ImgRes/Sheet.png");
    textures->waitForPreloads(nullptr);
    textures->removeAllTextures();
    EXPECT_NE(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr);
    textures->removeUnusedTextures();
    EXPECT_NE(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr) << "still waiting for its screen";
    textures->removeAllTextures();
    EXPECT_EQ(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr);
}

// Asking for a picture that is still decoding waits for that decode; bad files log their name.
TEST_F(SheetTest, AddingAPictureStillDecodingWaitsAndBadFilesAreNamed) {
    TextureCache* textures = TextureCache::getInstance();
    textures->preloadImage("ImgRes/Sheet.png");
    Texture2D* texture = textures->addImage("ImgRes/Sheet.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(textures->getPendingPreloadCount(), 0u);
    EXPECT_EQ(texture->getImage().pixelAt(0, 0), kRed);

    writeFile("ImgRes/junk.png", "not a picture");
    textures->preloadImage("ImgRes/junk.png");
    textures->preloadImage("ImgRes/missing.png");
    EXPECT_EQ(logsMentioning("can't find file(ImgRes/missing.png)"), 1u);
    EXPECT_EQ(textures->addImage("ImgRes/junk.png"), nullptr);
    EXPECT_EQ(logsMentioning("can't decode image(ImgRes/junk.png)"), 1u);

    // A cache destroyed with decodes queued or under way just drops them.
    textures->preloadImage("ImgRes/Sheet.png");
    writeSheet("ImgRes/Other", "Other.png");
    textures->preloadImage("ImgRes/Other.png");
    TextureCache::destroyInstance();
}

// No worker outlives its decoder: one left running would read its file while the process
// exits (a crash seen only on a loaded machine, where the decode outlasts the test).
TEST_F(SheetTest, DestroyedDecoderLeavesNoWorkerRunning) {
    ASSERT_EQ(ImageDecoder::runningWorkers(), 0);
    for (int queued = 0; queued < 3; ++queued) {
        SCOPED_TRACE(queued);
        auto decoder = std::make_unique<ImageDecoder>();
        std::shared_ptr<ImageDecoder::Job> first = decoder->submit(path("ImgRes/Sheet.png"));
        decoder->wait(*first);  // the worker is up and idle
        EXPECT_TRUE(first->ok);
        for (int i = 0; i < queued; ++i) decoder->submit(path("ImgRes/Sheet.png"));
        decoder.reset();
        EXPECT_EQ(ImageDecoder::runningWorkers(), 0);
    }
}

// With settle frames the frame count decides when a preload joins the cache, however fast
// or slow the decoder is: never before its frame, always at it.
TEST_F(SheetTest, SettledPreloadJoinsTheCacheAtItsFrameWhateverTheDecoder) {
    HeadlessContext ctx({16, 8}, {16, 8}, ResolutionPolicy::SHOW_ALL);
    struct Settle {
        Settle() { TextureCache::setPreloadSettleFrames(3); }
        ~Settle() { TextureCache::setPreloadSettleFrames(0); }
    } settle;
    TextureCache* textures = TextureCache::getInstance();
    textures->preloadImage("ImgRes/Sheet.png");
    for (int frame = 1; frame < 3; ++frame) {
        // Decoded or not, it is not adopted early.
        textures->waitForDecodes();
        ctx.step();
        EXPECT_EQ(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr) << "frame " << frame;
    }
    ctx.step();
    EXPECT_NE(textures->getTextureForKey("ImgRes/Sheet.png"), nullptr);
    EXPECT_EQ(textures->getPendingPreloadCount(), 0u);
}

// A mark releases only what came after it; a texture released while on show is taken back,
// the same object, by the next addImage(), and is decoded afresh once its holder let go.
TEST_F(SheetTest, MarksReleaseWhatCameAfterAndATextureOnShowIsTakenBackNotDecodedAgain) {
    writeSheet("ImgRes/Other", "Other.png");
    writeSheet("ImgRes/Third", "Third.png");
    TextureCache* textures = TextureCache::getInstance();
    Texture2D* before = textures->addImage("ImgRes/Sheet.png");
    const TextureCache::Mark mark = textures->mark();
    RefPtr<Texture2D> shown = textures->addImage("ImgRes/Other.png");
    ASSERT_TRUE(before && shown);
    textures->addImage("ImgRes/Third.png");
    EXPECT_EQ(textures->getTextureBytes(), 3u * 16 * 8 * 4);

    textures->removeTexturesAddedSince(mark);
    EXPECT_EQ(textures->getTextureForKey("ImgRes/Sheet.png"), before) << "there before the mark";
    EXPECT_EQ(textures->getTextureForKey("ImgRes/Third.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("ImgRes/Other.png"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), 1u);
    EXPECT_EQ(textures->addImage("ImgRes/Other.png"), shown.get()) << "on show: taken back";

    textures->removeAllTextures();
    EXPECT_EQ(textures->getTextureCount(), 0u);
    textures->preloadImage("ImgRes/Other.png");
    EXPECT_EQ(textures->getPendingPreloadCount(), 0u) << "nothing to decode for a texture on show";
    EXPECT_EQ(textures->addImage("ImgRes/Other.png"), shown.get());

    textures->removeAllTextures();
    WeakPtr<Texture2D> watch(shown.get());
    shown.reset();
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(watch) << "the cache kept nothing of it";
    Texture2D* fresh = textures->addImage("ImgRes/Other.png");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getImage().pixelAt(0, 0), kRed);
}
