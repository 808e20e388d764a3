/*
 * Starts a touch with all its locations equal, so its first delta is zero.
 */
#include "engine/event/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) { return createRef<Touch>(id, location); }

bool Touch::init(int id, const Vec2& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

}  // namespace eng
