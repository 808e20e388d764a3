#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace eng {

using ActionList = std::vector<FiniteTimeAction*>;

// Collects the arguments of a variadic create(a, b, ...); a literal nullptr (the terminator
// of the classic create(a, b, nullptr) form) and null actions are dropped.
template <class... Rest>
constexpr bool kAllFiniteActions = (std::is_convertible_v<Rest, FiniteTimeAction*> && ...);

template <class... Rest>
ActionList collectActions(Rest... rest) {
    ActionList list;
    list.reserve(sizeof...(rest));
    (..., (static_cast<FiniteTimeAction*>(rest) ? list.push_back(static_cast<FiniteTimeAction*>(rest)) : void()));
    return list;
}

}  // namespace eng
