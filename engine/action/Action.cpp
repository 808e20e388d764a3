/*
 * Binds an action to its node and numbers each start.
 */
#include "engine/action/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runId_;
}

// originalTarget_ stays, since the manager finds the entry by it.
void Action::stop() { target_ = nullptr; }

}  // namespace eng
