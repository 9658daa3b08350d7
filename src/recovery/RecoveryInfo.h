#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zov {

// What a recovery copy says about the graph it holds, kept beside the copy.
struct TRecoveryInfo {
    QString FileName; // the graph's own file, absolute; empty while it has none
    QString Caption;  // the window's caption when the copy was written
    QDateTime Written;

    // The name a list of copies shows: the file, else the caption.
    QString DisplayName() const { return FileName.isEmpty() ? Caption : FileName; }
};

// The description as a small JSON document.
QByteArray RecoveryInfoBytes(const TRecoveryInfo& info);
// The description those bytes hold; nothing when they are no description, or name a
// file that is not an absolute path, or carry texts no window would have (nothing to
// show, a NUL, thousands of characters).
std::optional<TRecoveryInfo> ParseRecoveryInfo(const QByteArray& bytes);

} // namespace zov
