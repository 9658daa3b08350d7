/*
 * Manages recovery copies on disk, with one folder per run under fFolder, each guarded by a lock
 * file inside it. A run's folder is created and locked on its first Write or Adopt, and each slot
 * is a pair such as 3.zov with 3.json. FindOrphans locks every other folder whose lock is free and
 * lists its copies. These folders then stay held in fOrphans until Adopt moves copies out,
 * DiscardOrphans deletes them, or ReleaseOrphans (also run by the destructor) unlocks them and
 * keeps the folders that still hold copies.
 */
#include "recovery/RecoveryStore.h"

#include "platform/stream/FileIO.h"
#include "platform/types/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>
#include <algorithm>

namespace zov {

namespace {

const QString kLockName = QStringLiteral("lock");
const QString kGraphSuffix = QStringLiteral(".zov");
const QString kInfoSuffix = QStringLiteral(".json");
// A description larger than this is not read; its copy is still offered.
constexpr qint64 kMaxInfoFileSize = 64 * 1024;

// A lock that only a dead owner lets go of: a live run's lock never turns stale by age.
std::unique_ptr<QLockFile> MakeLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    lock->setStaleLockTime(0);
    return lock;
}

bool HasCopies(const QString& folder) {
    return !QDir(folder).entryList({QLatin1Char('*') + kGraphSuffix}, QDir::Files).isEmpty();
}

QString InfoPathOf(const QString& graphPath) {
    // The graph suffix is swapped for the description's: 7.zov becomes 7.json.
    return graphPath.left(graphPath.size() - kGraphSuffix.size()) + kInfoSuffix;
}

// The description beside a copy; a copy whose description is missing or unreadable
// (the run ended between the two writes) is still offered, untitled.
TRecoveryInfo ReadInfo(const QString& graphPath) {
    QFile file(InfoPathOf(graphPath));
    // A missing file reports size 0 and then fails to open, so it falls through to the untitled
    // description.
    if (file.size() <= kMaxInfoFileSize && file.open(QIODevice::ReadOnly)) {
        if (auto info = ParseRecoveryInfo(file.readAll())) {
            return *info;
        }
    }
    // The fallback has no file name, uses the copy's own file name such as 3.zov as its caption,
    // and uses its modification time as the write time.
    return {QString(), QFileInfo(graphPath).fileName(), QFileInfo(graphPath).lastModified()};
}

void MoveFile(const QString& from, const QString& to) {
    // QFile::rename does not overwrite, so an existing target is removed first.
    QFile::remove(to);
    QFile file(from);
    if (!file.rename(to)) {
        throw EFCreateError(
            Exception::Format(SFCreateErrorEx, {QDir::toNativeSeparators(to), file.errorString()}));
    }
}

} // namespace

struct TRecoveryStore::TOrphanRun {
    QString Folder;
    std::unique_ptr<QLockFile> Lock;
};

TRecoveryStore::TRecoveryStore(QString folder) : fFolder(std::move(folder)) {}

TRecoveryStore::~TRecoveryStore() {
    // The lock file lives in the folder, so each folder is unlocked before it may be removed.
    ReleaseOrphans();
    if (fLock) {
        fLock->unlock();
        if (!HasCopies(fSession)) {
            QDir(fSession).removeRecursively();
        }
    }
}

void TRecoveryStore::OpenSession() {
    if (fLock) {
        return;
    }
    // The process id plus a random UUID makes the folder name unique even when an id is reused.
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString session = QDir(fFolder).filePath(name);
    if (!QDir().mkpath(session)) {
        throw EFCreateError(
            Exception::Format(SFCreateErrorEx, {QDir::toNativeSeparators(session),
                                                QStringLiteral("the folder cannot be made")}));
    }
    auto lock = MakeLock(session);
    // Timeout 0: the lock is tried once without waiting.
    if (!lock->tryLock(0)) {
        throw EFCreateError(
            Exception::Format(SFCreateErrorEx, {QDir::toNativeSeparators(session),
                                                QStringLiteral("the folder cannot be locked")}));
    }
    fSession = session;
    fLock = std::move(lock);
}

QString TRecoveryStore::GraphPath(int32_t slot) const {
    return QDir(fSession).filePath(QString::number(slot) + kGraphSuffix);
}

QString TRecoveryStore::InfoPath(int32_t slot) const {
    return InfoPathOf(GraphPath(slot));
}

void TRecoveryStore::Write(int32_t slot, const QByteArray& graph, const TRecoveryInfo& info) {
    // The session folder is made and locked only when the first copy is written.
    OpenSession();
    // The graph first: a copy whose description is missing is still found.
    WriteFileBytes(GraphPath(slot), graph);
    WriteFileBytes(InfoPath(slot), RecoveryInfoBytes(info));
}

void TRecoveryStore::Remove(int32_t slot) {
    // Without a session there is no folder, so nothing can be removed.
    if (fLock) {
        QFile::remove(GraphPath(slot));
        QFile::remove(InfoPath(slot));
    }
}

QList<TRecoveredCopy> TRecoveryStore::FindOrphans() {
    ReleaseOrphans();
    QList<TRecoveredCopy> copies;
    const QDir root(fFolder);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = root.filePath(name);
        if (folder == fSession) {
            continue;
        }
        auto lock = MakeLock(folder);
        // A lock whose owner is gone counts as stale and is taken over, so only live runs are
        // skipped.
        if (!lock->tryLock(0)) {
            continue; // a run that is still going
        }
        const QDir run(folder);
        const QStringList graphs =
            run.entryList({QLatin1Char('*') + kGraphSuffix}, QDir::Files, QDir::Name);
        for (const QString& graph : graphs) {
            const QString path = run.filePath(graph);
            copies.append({path, ReadInfo(path)});
        }
        // Each taken folder stays locked, even one without copies, so no other starting run offers
        // the same copies; releasing it later removes it if it is empty.
        fOrphans.push_back({folder, std::move(lock)});
    }
    // The sort is stable, so copies with equal times keep the folder and name order.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const TRecoveredCopy& a, const TRecoveredCopy& b) {
                         return a.Info.Written < b.Info.Written;
                     });
    return copies;
}

int32_t TRecoveryStore::Adopt(const TRecoveredCopy& copy) {
    OpenSession();
    const int32_t slot = NewSlot();
    // The graph moves first; if that throws, the orphan copy is left untouched.
    MoveFile(copy.GraphPath, GraphPath(slot));
    // The description travels along, or is made anew when it was lost.
    WriteFileBytes(InfoPath(slot), RecoveryInfoBytes(copy.Info));
    // The old description goes only after the new one is written.
    QFile::remove(InfoPathOf(copy.GraphPath));
    return slot;
}

void TRecoveryStore::DiscardOrphans() {
    for (TOrphanRun& run : fOrphans) {
        run.Lock->unlock();
        QDir(run.Folder).removeRecursively();
    }
    fOrphans.clear();
}

void TRecoveryStore::ReleaseOrphans() {
    for (TOrphanRun& run : fOrphans) {
        run.Lock->unlock();
        if (!HasCopies(run.Folder)) {
            QDir(run.Folder).removeRecursively();
        }
    }
    fOrphans.clear();
}

} // namespace zov
