#pragma once

#include "recovery/RecoveryStore.h"

#include <QHash>
#include <QObject>
#include <QTimer>

namespace zov {

class TMDIChild;

// Keeps a recovery copy of every document window whose graph has unsaved changes:
// every few minutes, when the event loop has nothing to do and the user is not in
// the middle of a gesture or a dialog, and at once when the program is asked to
// quit. A copy is written through the graph writer without touching the graph's
// modified state, name or undo history; saving the graph or closing its window
// removes it. The program's one piece of background work.
class TRecoveryKeeper : public QObject {
public:
    explicit TRecoveryKeeper(const QString& folder, QObject* parent = nullptr);
    ~TRecoveryKeeper() override;

    // The user's state folder for ZOV, "recovery" in it.
    static QString DefaultFolder();

    // Minutes between copies; 0 writes none (except when the program is asked to
    // quit).
    void SetInterval(double minutes);
    // Keeps copies of this window's graph from now on.
    void Track(TMDIChild& child);
    // The window shows the graph of a found copy: the copy becomes the window's own.
    void Adopt(TMDIChild& child, const TRecoveredCopy& copy);
    // Writes the copy of every modified graph that changed since its last copy and
    // removes those of graphs no longer modified. A failure is told once on standard
    // error; the user is not interrupted.
    void WriteCopies();

    TRecoveryStore& Store() { return fStore; }
    // The file of a window's copy; empty while it has none.
    QString CopyPath(const TMDIChild& child) const;

private:
    struct TWindowCopy {
        int32_t Slot = 0; // 0: no copy written
        size_t Hash = 0;  // of the bytes last written
    };

    void WriteWhenIdle();
    void WriteCopy(TMDIChild& child, TWindowCopy& copy);
    void RemoveCopy(TMDIChild& child);
    // Deletes a copy's files; the window has none afterwards.
    void DropCopy(TWindowCopy& copy);

    TRecoveryStore fStore;
    QTimer fTimer;
    bool fDue = false;
    bool fFailureTold = false;
    QHash<const TMDIChild*, TWindowCopy> fCopies;
};

} // namespace zov
