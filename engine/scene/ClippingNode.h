#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace eng {

// Shows its children only where its stencil node is drawn (or only where it is not, when
// inverted). The stencil is drawn in the clipping node's space but never shown. With an
// alpha threshold below 1 only stencil pixels more opaque than the threshold count; at 1
// every drawn stencil pixel counts.
//
// An upright rectangle stencil (a filled rectangle, or a sprite at threshold 1) clips with
// the renderer's clip rectangle at no cost. Other shapes draw the children and the stencil
// offscreen and mask on the CPU, one picture of the overlapping area a frame.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override { return init(nullptr); }
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // True when the last visit took the clip-rectangle path (for tests and benchmarks).
    bool lastVisitWasFast() const { return lastFast_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

    ~ClippingNode() override;

protected:
    ClippingNode() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);

private:
    void visitChildren(Renderer& renderer, bool dirty);
    void drawMasked(Renderer& renderer, const class ClippingNodeRecorder& stencil);

    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
    bool lastFast_ = false;
    RefPtr<Texture2D> masked_;
};

}  // namespace eng
