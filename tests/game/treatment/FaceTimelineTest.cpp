// The patients' emotions move the face picture only by whole translation: a rotated or scaled
// face picture would leave the software renderer's blit for its much slower triangle path.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutLoader.h"
#include "game/GameFixture.h"
#include "game/frame/BaseNode.h"
#include "game/treatment/EyesData.h"

namespace {
// Returns the first match, or null if there is none, so callers have to check.
eng::Node* findNamed(eng::Node* in, const char* name) {
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, in, name);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

TEST_F(GameFixture, EmotionsNeverRotateOrScaleTheFacePictureButStillMoveIt) {
    constexpr int kPatients = 6;
    for (int patient = 0; patient < kPatients; ++patient) {
        EyesData::getInstance()->setRoleResPath(patient);
        const std::string file = "UIFile/UI" + EyesData::getInstance()->getRoleResPath() + ".csb";
        SCOPED_TRACE(file);
        // Nothing here gives the tree a parent, so this reference keeps it alive while the frames
        // are stepped through.
        eng::RefPtr<eng::Node> root(eng::ui::LayoutLoader::createNode(file));
        ASSERT_NE(root.get(), nullptr);
        eng::ui::ActionTimeline* timeline = eng::ui::LayoutLoader::createTimeline(file);
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
        eng::Node* face = findNamed(root.get(), "role_face");
        ASSERT_NE(face, nullptr);
        // Seek first, then measure: home has to be the pose of frame 0, not whatever the layout
        // holds before the timeline is applied.
        timeline->gotoFrameAndPause(0);
        const eng::Vec2 home = face->getWorldPosition();
        bool moved = false;
        // Visits every whole frame, the last included, because values between two keys are
        // interpolated and a turn could show there alone.
        for (int frame = 0; frame <= timeline->getDuration(); ++frame) {
            timeline->gotoFrameAndPause(frame);
            // A turned or scaled parent would transform the picture too, so the check climbs from
            // the face to just below the root.
            for (eng::Node* n = face; n && n != root.get(); n = n->getParent()) {
                ASSERT_EQ(n->getRotation(), 0.0f) << n->getName() << " at frame " << frame;
                ASSERT_EQ(n->getScaleX(), 1.0f) << n->getName() << " at frame " << frame;
                ASSERT_EQ(n->getScaleY(), 1.0f) << n->getName() << " at frame " << frame;
            }
            // Stays true once set; one frame more than 2 units from home is enough.
            moved = moved || face->getWorldPosition().distance(home) > 2.0f;
        }
        EXPECT_TRUE(moved) << "the face never moves";
    }
    // The chosen patient lives in the shared instance, and the plain GameFixture used here is not
    // seen to clear it, so the test does.
    EyesData::reset();
}
