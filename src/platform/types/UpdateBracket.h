#pragma once

#include "Cleanup.h"

#include <utility>

namespace zov {

// Runs work between target.BeginUpdate() and target.EndUpdate(), closing the bracket
// also when work throws.
template <typename T, typename F> void WithUpdate(T& target, F&& work) {
    target.BeginUpdate();
    Finally(std::forward<F>(work), [&target] { target.EndUpdate(); });
}

} // namespace zov
