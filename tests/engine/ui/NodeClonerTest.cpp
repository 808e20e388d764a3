/*
 * Clones one node of each listed kind and checks that the copy has the same class, the same common
 * properties and the same state of its own. A table supplies a function that builds the model and
 * one that compares it with the copy, and a single loop runs the shared steps for every row.
 * Copies must be deep for nodes, including stencils and wrapped sprites, but they share textures.
 * A second test covers a class that the cloner does not know.
 */
#include <functional>
#include <typeinfo>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/NodeCloner.h"
#include "UiFixture.h"

using namespace eng;

namespace {
using NodeClonerTest = UiTest;

// Makes a filled triangle with a border 2 wide. It serves both as a model of its own and as the
// stencil of the clipping node.
DrawNode* triangle(const Color4B& fill) {
    DrawNode* d = DrawNode::create();
    const Vec2 points[] = {{0, 0}, {30, 0}, {0, 20}};
    d->drawPolygon(points, 3, fill, 2, Color4B(0, 0, 0, 255));
    return d;
}

// Compares the polygons pairwise, including the stored triangles, so a copy must carry the
// triangulation and not only the outline. The counts are checked first because the loop indexes
// both lists.
void expectSamePolygons(const DrawNode& a, const DrawNode& b) {
    ASSERT_EQ(a.getPolygons().size(), b.getPolygons().size());
    for (size_t i = 0; i < a.getPolygons().size(); ++i) {
        const auto &p = a.getPolygons()[i], &q = b.getPolygons()[i];
        EXPECT_EQ(p.points, q.points);
        EXPECT_EQ(p.fill, q.fill);
        EXPECT_EQ(p.borderWidth, q.borderWidth);
        EXPECT_EQ(p.border, q.border);
        EXPECT_EQ(p.triangles, q.triangles);
    }
}

// Each kind a tree under a layout may hold: how to make one, and what its copy must keep
// beyond the common node properties.
struct Kind {
    // Appears in the failure trace and in the name given to the model.
    const char* name;
    std::function<Node*()> make;
    // Null for a kind without state of its own, so the loop tests it before calling.
    std::function<void(const Node& model, const Node& copy)> same;
};

// The cast is unchecked, so T has to be the class that the row's make function builds.
template <class T>
const T& as(const Node& n) {
    return static_cast<const T&>(n);
}
}  // namespace

TEST_F(NodeClonerTest, EveryNodeKindIsCopiedWithItsOwnState) {
    // Values are picked to stand out, such as a quarter for the alpha threshold, so that a
    // property the copy forgot does not match by chance. A new kind needs only another row.
    const Kind kinds[] = {
        {"node", [] { return Node::create(); }, nullptr},
        {"layer colour", [] { return LayerColor::create(Color4B(10, 20, 30, 200), 40, 50); },
         [](const Node& m, const Node& c) {
             EXPECT_EQ(c.getColor(), m.getColor());
             // The fourth component of the creation colour is kept as the node's opacity, separate
             // from the colour compared above.
             EXPECT_EQ(c.getOpacity(), 200);
         }},
        {"sprite",
         [] {
             Sprite* s = Sprite::create("wide.png");
             s->setFlippedX(true);
             return s;
         },
         [](const Node& m, const Node& c) {
             EXPECT_EQ(as<Sprite>(c).getTexture(), as<Sprite>(m).getTexture());
             EXPECT_TRUE(as<Sprite>(c).isFlippedX());
         }},
        {"char-map label",
         [] {
             Label* l = Label::createWithCharMap("wide.png", 4, 8, '0');
             l->setString("213");
             return l;
         },
         [](const Node& m, const Node& c) {
             const Label& l = as<Label>(c);
             EXPECT_EQ(l.getLabelType(), Label::Type::CHARMAP);
             EXPECT_TRUE(l.hasFont());
             EXPECT_EQ(l.getString(), "213");
             EXPECT_EQ(l.getCharMapCells().startChar, '0');
             EXPECT_EQ(l.getContentSize(), as<Label>(m).getContentSize());
             // Three characters in cells 4 wide and 8 high give 12 by 8. The fixed size also
             // catches a model and a copy that are wrong in the same way.
             EXPECT_EQ(l.getContentSize(), Size(12, 8));
         }},
        {"particle system",
         [] {
             ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(30);
             p->setEmissionRate(12);
             p->setGravity({0, -50});
             p->setLife(2.5f);
             p->setTexture("red.png");
             p->setPositionType(ParticlePositionType::GROUPED);
             p->setAutoRemoveOnFinish(true);
             return p;
         },
         [](const Node& m, const Node& c) {
             const auto &pm = as<ParticleSystem>(m), &pc = as<ParticleSystem>(c);
             EXPECT_EQ(pc.getTotalParticles(), 30);
             EXPECT_EQ(pc.getEmissionRate(), 12);
             EXPECT_EQ(pc.getGravity(), Vec2(0, -50));
             EXPECT_EQ(pc.getLife(), 2.5f);
             EXPECT_EQ(pc.getTexture(), pm.getTexture());
             // Equal textures alone would also pass if both systems had fallen back to the default
             // one.
             EXPECT_NE(pc.getTexture(), ParticleSystem::defaultTexture());
             EXPECT_EQ(pc.getPositionType(), ParticlePositionType::GROUPED);
             EXPECT_TRUE(pc.isAutoRemoveOnFinish());
         }},
        {"clipping node",
         [] {
             ClippingNode* c = ClippingNode::create(triangle(Color4B(255, 255, 255, 255)));
             c->setInverted(true);
             c->setAlphaThreshold(0.25f);
             return c;
         },
         [](const Node& m, const Node& c) {
             const auto &cm = as<ClippingNode>(m), &cc = as<ClippingNode>(c);
             EXPECT_TRUE(cc.isInverted());
             EXPECT_EQ(cc.getAlphaThreshold(), 0.25f);
             // The stencil is not among the node's children, so the cloner has to copy it
             // separately. The check is fatal because the pointer is dereferenced below.
             ASSERT_NE(cc.getStencil(), nullptr);
             EXPECT_NE(cc.getStencil(), cm.getStencil()) << "the stencil is copied, not shared";
             // The class is confirmed before the unchecked cast to DrawNode in the next line.
             ASSERT_EQ(typeid(*cc.getStencil()), typeid(DrawNode));
             expectSamePolygons(as<DrawNode>(*cm.getStencil()), as<DrawNode>(*cc.getStencil()));
         }},
        {"draw node", [] { return triangle(Color4B(200, 100, 50, 255)); },
         [](const Node& m, const Node& c) { expectSamePolygons(as<DrawNode>(m), as<DrawNode>(c)); }},
        {"progress timer",
         [] {
             ProgressTimer* t = ProgressTimer::create(Sprite::create("red.png"));
             t->setType(ProgressTimer::Type::BAR);
             t->setMidpoint({0, 0.5f});
             t->setBarChangeRate({1, 0});
             t->setReverseDirection(true);
             t->setPercentage(40);
             return t;
         },
         [](const Node& m, const Node& c) {
             const auto &tm = as<ProgressTimer>(m), &tc = as<ProgressTimer>(c);
             EXPECT_EQ(tc.getType(), ProgressTimer::Type::BAR);
             EXPECT_EQ(tc.getPercentage(), 40);
             EXPECT_EQ(tc.getMidpoint(), Vec2(0, 0.5f));
             EXPECT_EQ(tc.getBarChangeRate(), Vec2(1, 0));
             EXPECT_TRUE(tc.isReverseDirection());
             ASSERT_NE(tc.getSprite(), nullptr);
             // The timer's sprite must be a new node, while the texture under it stays shared.
             EXPECT_NE(tc.getSprite(), tm.getSprite());
             EXPECT_EQ(tc.getSprite()->getTexture(), tm.getSprite()->getTexture());
         }},
    };
    for (const Kind& k : kinds) {
        // Adds the kind to every failure reported in this pass, since all rows run through the
        // same lines.
        SCOPED_TRACE(k.name);
        Node* model = k.make();
        ASSERT_NE(model, nullptr);
        model->setName(std::string("Model_") + k.name);
        model->setPosition(33, 44);
        model->setRotation(15);
        Node* child = Node::create();
        child->setName("Child");
        model->addChild(child, 3);
        scene->addChild(model);
        // Building the model may log as well. Clearing here means that the check for an empty log
        // further down sees only what the cloning wrote.
        logs.clear();

        Node* copy = ui::cloneNode(model);
        ASSERT_NE(copy, nullptr) << (logs.empty() ? "" : logs[0]);
        EXPECT_EQ(typeid(*copy), typeid(*model));
        EXPECT_EQ(copy->getName(), model->getName());
        EXPECT_EQ(copy->getPosition(), Vec2(33, 44));
        EXPECT_EQ(copy->getRotation(), 15);
        EXPECT_EQ(copy->getContentSize(), model->getContentSize());
        // Exactly one child is allowed, so a stencil or timer sprite must not turn up as an
        // additional child of the copy.
        ASSERT_EQ(copy->getChildren().size(), 1u);
        EXPECT_EQ(copy->getChildren()[0]->getName(), "Child");
        // The child has to be a new node too, because a node has one parent and the original stays
        // under the model.
        EXPECT_NE(copy->getChildren()[0], child);
        if (k.same) k.same(*model, *copy);
        EXPECT_TRUE(logs.empty()) << logs[0];
        // The copy lives on its own in the scene.
        scene->addChild(copy);
        // A few frames are run with model and copy both in the scene, to show that the copy can be
        // updated next to its model.
        step(3);
    }
}

namespace {
// Adds nothing to Node, so only its class sets it apart. The cloner must notice that and not
// quietly produce a plain Node.
class OwnNode : public Node {};
}  // namespace

TEST_F(NodeClonerTest, UnknownSubclassIsLeftOutWithALine) {
    Node* parent = Node::create();
    parent->addChild(createRef<OwnNode>());
    Node* kept = Node::create();
    kept->setName("Kept");
    parent->addChild(kept);
    Node* copy = ui::cloneNode(parent);
    ASSERT_NE(copy, nullptr);
    // One of the two children remains: the unknown one is dropped with a log line, while its
    // parent and its sibling are still copied.
    ASSERT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ(copy->getChildren()[0]->getName(), "Kept");
    EXPECT_TRUE(logged("cannot be copied"));
}
