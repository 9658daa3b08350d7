#pragma once

#include <utility>

namespace zov {

// The one place where state is put back around work that may throw. Plain values are
// restored with QScopedValueRollback or qScopeGuard; these two are for closing actions
// that may throw themselves (they fire events), which a destructor must not run.

// Runs work, then close, also when work throws; the exception then goes on (a failure
// of close gives way to it). close may throw after work succeeded.
template <typename Work, typename Close> void Finally(Work&& work, Close&& close) {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        try {
            close();
        } catch (...) {
        }
        throw;
    }
    close();
}

// Runs work; when it throws, runs undo and lets the exception go on.
template <typename Work, typename Undo> void UndoOnFailure(Work&& work, Undo&& undo) {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        undo();
        throw;
    }
}

} // namespace zov
