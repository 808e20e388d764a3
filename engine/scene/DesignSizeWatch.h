#pragma once

#include <utility>

#include "engine/scene/Director.h"

namespace eng {

// A director's design-size observer that lives as long as its owner: a node keeps one as a
// member, so the callback (which may use the node) never outlives it.
class DesignSizeWatch {
public:
    DesignSizeWatch() = default;
    ~DesignSizeWatch() { stop(); }
    DesignSizeWatch(const DesignSizeWatch&) = delete;
    DesignSizeWatch& operator=(const DesignSizeWatch&) = delete;

    void start(Director::DesignSizeObserver observer) {
        stop();
        id_ = Director::getInstance()->addDesignSizeObserver(std::move(observer));
    }
    void stop() {
        // Ids are never reused: after a director reset this removes nothing.
        if (id_ != 0)
            if (Director* d = Director::peekInstance()) d->removeDesignSizeObserver(id_);
        id_ = 0;
    }

private:
    int id_ = 0;
};

}  // namespace eng
