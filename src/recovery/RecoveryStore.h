#pragma once

#include "recovery/RecoveryInfo.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QLockFile;

namespace zov {

// A recovery copy left by a run of the program that ended without closing its
// windows (a crash, a kill, a power cut).
struct TRecoveredCopy {
    QString GraphPath; // the graph file
    TRecoveryInfo Info;
};

// The recovery copies of the graphs with unsaved changes. Every run keeps its copies
// in a folder of its own under one common folder, locked while the run lives; at
// start-up the folders whose lock is free belong to runs that are gone. Each copy is
// a graph file with a description beside it, both written through a temporary file,
// so a copy is never half written.
class TRecoveryStore {
public:
    explicit TRecoveryStore(QString folder);
    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;
    // Lets go of the found runs and of this run's folder; the folder itself stays only
    // while it holds copies, for the next start to find.
    ~TRecoveryStore();

    // A new number for a document's copy.
    int32_t NewSlot() { return fNextSlot++; }
    // Writes (or replaces) the copy of a slot; throws EFCreateError when it fails.
    void Write(int32_t slot, const QByteArray& graph, const TRecoveryInfo& info);
    // Removes the copy of a slot, if there is one.
    void Remove(int32_t slot);
    QString GraphPath(int32_t slot) const;

    // The copies of runs that are gone, oldest first. Their folders stay locked by
    // this run until they are adopted, discarded or released.
    QList<TRecoveredCopy> FindOrphans();
    // Moves a found copy into this run's folder as the copy of a new slot, which is
    // returned; throws EFCreateError when it cannot be moved.
    int32_t Adopt(const TRecoveredCopy& copy);
    // Deletes every found copy that was not adopted.
    void DiscardOrphans();
    // Leaves the found copies for a later start.
    void ReleaseOrphans();

private:
    struct TOrphanRun;

    void OpenSession();
    QString InfoPath(int32_t slot) const;

    QString fFolder;
    QString fSession; // this run's folder, made with its first copy
    std::unique_ptr<QLockFile> fLock;
    std::vector<TOrphanRun> fOrphans;
    int32_t fNextSlot = 1;
};

} // namespace zov
