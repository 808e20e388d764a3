/*
 * Steps particle emitters by fixed frames and checks how many particles live, where they are drawn
 * and what is read from particle files. Tests of behaviour start from an emitter whose particles
 * neither move nor change, then alter only the settings they care about. Counts come from the
 * emitter itself, while positions come from recorded quads. Emission, ageing and movement happen
 * only when the director is stepped, so a test can change a setting between two frames and see
 * which particles it reaches.
 */
#include "NodesTestSupport.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemQuad.h"

using namespace eng;
using nodes_test::NodesTest;
using nodes_test::record;

namespace {

// Emission at 8 a second stepped by 1/16 s keeps every sum exact in binary.
constexpr float kDt = 1.0f / 16;

// Wraps key and value pairs in the outer dictionary, so that a test lists only the keys it is
// about.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}

// The number is written with six decimals, so 50 becomes "50.000000" and whole-number settings
// must be read from a real too.
std::string real(const std::string& key, double v) {
    return "<key>" + key + "</key><real>" + std::to_string(v) + "</real>\n";
}

// An emitter of still, unchanging particles: easy to count and to locate.
ParticleSystem* stillEmitter(int total, float rate, float life) {
    // Equal start and end values keep size and colour constant over a particle's life, and the
    // fixed seed makes each run repeat the same random draws.
    ParticleSystem* ps = ParticleSystem::createWithTotalParticles(total);
    ps->setEmissionRate(rate);
    ps->setLife(life);
    ps->setStartSize(4);
    ps->setEndSize(4);
    ps->setStartColor({1, 1, 1, 1});
    ps->setEndColor({1, 1, 1, 1});
    ps->setRandomSeed(7);
    return ps;
}

// Vertices 0 and 3 of a quad are opposite corners, so their average is its centre. Only the first
// draw call is looked at, and at() throws if nothing was drawn.
Vec2 centreOfQuad(const nodes_test::RecordingDevice& d, size_t quad) {
    const auto& v = d.calls.at(0).vertices;
    return {(v[quad * 4].x + v[quad * 4 + 3].x) / 2, (v[quad * 4].y + v[quad * 4 + 3].y) / 2};
}

}  // namespace

class ParticleSystemTest : public NodesTest {};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToTotalThenDurationEndsAndItRemovesItself) {
    // A rate of 8 a second gives half a particle per frame of 1/16 s, so four frames make two. The
    // limit of 6 is reached at 0.75 s, before the duration of one second is over.
    ParticleSystem* ps = stillEmitter(6, 8, 1.0f);
    ps->setDuration(1.0f);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);

    step(kDt, 4);  // 0.25 s
    EXPECT_EQ(ps->getParticleCount(), 2u);
    step(kDt, 4);  // 0.5 s: 4 emitted
    EXPECT_EQ(ps->getParticleCount(), 4u);
    step(kDt, 8);  // 1.0 s: capped at 6; the first particles reach their end of life
    EXPECT_LE(ps->getParticleCount(), 6u);
    EXPECT_FALSE(ps->isActive()) << "duration over";
    // Auto-removal has to wait for the last particle, not just for the end of emission.
    EXPECT_EQ(ps->getParent(), scene) << "still has particles";
    // 17 frames are 1.0625 s, one frame more than the life of the youngest particle could need.
    step(kDt, 17);  // every particle has lived its second
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "removed itself when the last particle died";
}

TEST_F(ParticleSystemTest, FullEmitterDoesNotBurstWhenParticlesDie) {
    ParticleSystem* ps = stillEmitter(2, 8, 0.5f);
    scene->addChild(ps);
    // Two particles at 8 a second take 0.25 s, which is these four frames.
    step(kDt, 4);  // 2 emitted, full
    step(kDt, 20);
    EXPECT_LE(ps->getParticleCount(), 2u);
    // A full emitter saved no time: after the oldest dies the next one comes one interval later.
    for (int i = 0; i < 16; ++i) {
        // Checking after each frame for a full second, twice a particle's life, takes in both
        // deaths and their replacements.
        step(kDt);
        EXPECT_LE(ps->getParticleCount(), 2u);
    }
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, LifeVarianceKeepsEveryLifeInItsRange) {
    // 256 a second gives 16 particles in one frame. The duration is that same single frame, so
    // from then on the count can only fall.
    ParticleSystem* ps = stillEmitter(200, 256, 1.0f);
    // A life of 1 with a variance of 0.5 puts each particle between 0.5 and 1.5 s.
    ps->setLifeVar(0.5f);
    ps->setDuration(kDt);
    scene->addChild(ps);
    step(kDt);
    size_t emitted = ps->getParticleCount();
    EXPECT_EQ(emitted, 16u);
    step(kDt, 6);  // 0.4375 s: nobody lives less than 0.5 s
    EXPECT_EQ(ps->getParticleCount(), emitted);
    step(kDt, 10);  // 1.0625 s: some have died, not all
    EXPECT_LT(ps->getParticleCount(), emitted);
    EXPECT_GT(ps->getParticleCount(), 0u);
    // 25 frames in all make 1.5625 s, past the longest possible life.
    step(kDt, 8);  // past 1.5 s
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, RunTimeOverridesShapeNewParticles) {
    // 16 a second is one particle per frame, and a life of 5 s means none dies during the test, so
    // quads can be matched to frames.
    ParticleSystem* ps = stillEmitter(10, 16, 5);
    ps->setPositionType(ParticlePositionType::GROUPED);
    ps->setPosition(100, 200);
    ps->setAngle(90);
    ps->setSpeed(32);
    ps->setGravity(Vec2(0, 0));
    ps->setPosVar(Vec2(0, 0));
    ps->setStartSize(10);
    ps->setEndSize(10);
    scene->addChild(ps);
    step(kDt);  // one particle, already moved one step straight up
    auto drawn = record(ps);
    ASSERT_EQ(drawn.quadCount(), 1u);
    EXPECT_NEAR(centreOfQuad(drawn, 0).x, 100, 1e-3);
    // 32 units a second for 1/16 s is 2 units, so the centre is at y 202. The particle moves in
    // the same frame that emits it.
    EXPECT_NEAR(centreOfQuad(drawn, 0).y, 200 + 32 * kDt, 1e-3);
    const auto& v = drawn.calls[0].vertices;
    EXPECT_NEAR(v[3].x - v[0].x, 10, 1e-3) << "start size is the quad's side";

    // The new speed applies to particles emitted from now on, and the one already flying keeps its
    // own quad at index 0.
    ps->setGravity(Vec2(0, -64));
    ps->setSpeed(0);
    step(kDt);
    drawn = record(ps);
    ASSERT_EQ(drawn.quadCount(), 2u);
    // Gravity changes the speed before the speed moves the particle: -64 / 16 = -4 units a second,
    // then -4 / 16 = -0.25, which gives y 199.75.
    EXPECT_NEAR(centreOfQuad(drawn, 1).y, 200 - 64 * kDt * kDt, 1e-3) << "new particle: no speed, gravity pulls";
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereEmittedGroupedOnesFollow) {
    struct Case {
        ParticlePositionType type;
        float expectedX;
    } cases[] = {{ParticlePositionType::FREE, 100}, {ParticlePositionType::GROUPED, 300},
                 {ParticlePositionType::RELATIVE, 100}};
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene->addChild(holder);
        ParticleSystem* ps = stillEmitter(10, 16, 5);
        ps->setPositionType(c.type);
        ps->setPosition(100, 100);
        holder->addChild(ps);
        step(kDt);
        // The emitter moves after its particle was born and no frame is stepped in between, so the
        // drawn x shows which origin the particle is tied to.
        ps->setPosition(300, 100);
        auto drawn = record(holder);
        ASSERT_EQ(drawn.quadCount(), 1u);
        EXPECT_NEAR(centreOfQuad(drawn, 0).x, c.expectedX, 1e-3) << int(c.type);
        holder->removeFromParent();
    }
    // A relative particle follows its emitter's parent.
    Node* holder = Node::create();
    scene->addChild(holder);
    ParticleSystem* ps = stillEmitter(10, 16, 5);
    ps->setPositionType(ParticlePositionType::RELATIVE);
    ps->setPosition(100, 100);
    holder->addChild(ps);
    step(kDt);
    // Free and relative particles look alike until the parent moves. Here the parent's shift of 50
    // is added to the particle's 100.
    holder->setPosition(50, 0);
    auto drawn = record(holder);
    EXPECT_NEAR(centreOfQuad(drawn, 0).x, 150, 1e-3);
}

TEST_F(ParticleSystemTest, ReadsParticleFileKeys) {
    writePng("fx/star.png", 8, 8);
    // The texture is named without its folder, so it can only be found by looking next to the
    // particle file.
    write("fx/Sparks.plist", plist(real("maxParticles", 50) + real("particleLifespan", 2) + real("duration", -1) +
                                   real("angle", 90) + real("gravityy", -10) + real("sourcePositionVariancex", 7) +
                                   real("blendFuncSource", 770) + real("blendFuncDestination", 1) +
                                   "<key>textureFileName</key><string>star.png</string>\n"));
    ParticleSystem* ps = ParticleSystemQuad::create("fx/Sparks.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), 50);
    // The file gives no emission rate, so it is worked out as 50 / 2 = 25, which keeps the emitter
    // just full.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 25) << "max particles / lifespan";
    EXPECT_FLOAT_EQ(ps->getAngle(), 90);
    EXPECT_EQ(ps->getGravity(), Vec2(0, -10));
    EXPECT_EQ(ps->getPosVar(), Vec2(7, 0));
    EXPECT_EQ(ps->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(ps->getDuration(), -1);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 8) << "texture found beside the file";

    write("fx/Rate.plist", plist(real("maxParticles", 50) + real("particleLifespan", 2) + real("emissionRate", 3)));
    ParticleSystem* rated = ParticleSystem::create("fx/Rate.plist");
    ASSERT_NE(rated, nullptr);
    // A rate given in the file wins over the 25 that the same limit and lifespan would give.
    EXPECT_FLOAT_EQ(rated->getEmissionRate(), 3);
    EXPECT_EQ(rated->getBlendMode(), BlendMode::Alpha);
    EXPECT_EQ(rated->getTexture(), ParticleSystem::defaultTexture()) << "no texture key: the built-in dot";
}

TEST_F(ParticleSystemTest, MissingFilesGiveOneLogLineAndAFallback) {
    EXPECT_EQ(ParticleSystem::create("Particle/Nowhere.plist"), nullptr);
    EXPECT_TRUE(logged("Particle/Nowhere.plist"));

    // The file breaks off inside the dictionary. Creation has to fail as a whole rather than
    // return a half-filled emitter.
    write("Bad.plist", "<plist><dict><key>maxParticles</key>");
    EXPECT_EQ(ParticleSystem::create("Bad.plist"), nullptr);
    EXPECT_TRUE(logged("Bad.plist"));

    write("NoTexture.plist", plist(real("maxParticles", 5) + "<key>textureFileName</key><string>gone.png</string>"));
    // Drops the lines logged by the two failures above, so the count below belongs to the missing
    // texture alone.
    logLines.clear();
    ParticleSystem* ps = ParticleSystem::create("NoTexture.plist");
    // Unlike a missing particle file, a missing texture is not fatal: the emitter is still made
    // and takes the built-in picture.
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logged("gone.png"));
}
