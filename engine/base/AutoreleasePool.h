#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Objects handed over with Ref::autorelease() are released once when the pool drains.
// The director drains it at the end of every frame; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* obj);
    // Releases every object added so far; objects autoreleased while draining wait for
    // the next drain.
    void clear();
    bool contains(const Ref* obj) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace eng
