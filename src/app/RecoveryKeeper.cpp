/*
 * Keeps one TWindowCopy per tracked window in fCopies and writes the copies through fStore. The
 * timer only marks a write as due. The writing itself happens in WriteWhenIdle, which runs each
 * time the event loop is about to block, so copies are made between events and never inside the
 * timer's callback. A save or a close removes a window's copy. A window destroyed without Closed
 * only leaves the map, and its files stay in the store for the next start.
 */
#include "app/RecoveryKeeper.h"

#include "app/AppConstants.h"
#include "app/MDIChild.h"
#include "graph/document/GraphDocument.h"
#include "platform/stream/Stream.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace zov {

TRecoveryKeeper::TRecoveryKeeper(const QString& folder, QObject* parent)
    : QObject(parent), fStore(folder) {
    connect(&fTimer, &QTimer::timeout, this, [this] { fDue = true; });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TRecoveryKeeper::WriteWhenIdle);
#ifndef QT_NO_SESSIONMANAGER
    // The session is ending: there may be no later chance.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { WriteCopies(); });
#endif
}

TRecoveryKeeper::~TRecoveryKeeper() = default;

QString TRecoveryKeeper::DefaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("recovery"));
}

void TRecoveryKeeper::SetInterval(double minutes) {
    if (minutes <= 0) {
        fTimer.stop();
        fDue = false;
        return;
    }
    // Minutes become milliseconds, at least 1: 0.5 minutes gives 30000 ms.
    fTimer.start(static_cast<int>(std::max(1.0, minutes * 60 * 1000)));
}

// The insert replaces any earlier entry with one that has no copy.
void TRecoveryKeeper::Track(TMDIChild& child) {
    fCopies.insert(&child, {});
    connect(&child, &TMDIChild::Saved, this, [this, &child] { RemoveCopy(child); });
    connect(&child, &TMDIChild::Closed, this, [this, &child] {
        RemoveCopy(child);
        fCopies.remove(&child);
    });
    // A window that goes without closing (the program was asked to quit) keeps its copy.
    connect(&child, &QObject::destroyed, this,
            [this, key = static_cast<const TMDIChild*>(&child)] { fCopies.remove(key); });
}

void TRecoveryKeeper::Adopt(TMDIChild& child, const TRecoveredCopy& copy) {
    const int32_t slot = fStore.Adopt(copy);
    TMemoryStream stream;
    child.Document().WriteGraph(stream);
    // Recording the hash of the graph as shown means WriteCopy leaves the adopted files alone
    // until the graph changes.
    fCopies[&child] = {slot, qHash(stream.Bytes())};
}

QString TRecoveryKeeper::CopyPath(const TMDIChild& child) const {
    const TWindowCopy copy = fCopies.value(&child);
    return copy.Slot != 0 ? fStore.GraphPath(copy.Slot) : QString();
}

void TRecoveryKeeper::WriteWhenIdle() {
    // Changes let go of (No to the save question, New, undone) need no copy any more.
    for (auto it = fCopies.begin(); it != fCopies.end(); ++it) {
        // Dropping runs on every idle pass, even when no write is due, so a copy goes as soon as
        // its graph is no longer modified.
        if (!it.key()->Document().Modified()) {
            DropCopy(*it);
        }
    }
    // Not in the middle of a drag, a menu or a dialog: the next idle moment will do.
    if (!fDue || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr ||
        QGuiApplication::mouseButtons() != Qt::NoButton) {
        return;
    }
    fDue = false;
    WriteCopies();
}

void TRecoveryKeeper::WriteCopies() {
    for (auto it = fCopies.begin(); it != fCopies.end(); ++it) {
        // The keys are const so that CopyPath can look up a const window. Only the values are
        // changed here.
        WriteCopy(*const_cast<TMDIChild*>(it.key()), it.value());
    }
}

void TRecoveryKeeper::WriteCopy(TMDIChild& child, TWindowCopy& copy) {
    if (!child.Document().Modified()) {
        DropCopy(copy);
        return;
    }
    TMemoryStream stream;
    child.Document().WriteGraph(stream);
    const size_t hash = qHash(stream.Bytes());
    // An equal hash means the bytes are the same as those last written, so nothing is rewritten.
    if (copy.Slot != 0 && copy.Hash == hash) {
        return;
    }
    // A slot is taken only at the first write. It is kept after a failed write, so a retry reuses
    // it.
    if (copy.Slot == 0) {
        copy.Slot = fStore.NewSlot();
    }
    // A graph never saved has no file name in the store.
    const QString fileName = child.SaveFileName() == kUntitled ? QString() : child.SaveFileName();
    try {
        fStore.Write(copy.Slot, stream.Bytes(),
                     {fileName, child.windowTitle(), QDateTime::currentDateTimeUtc()});
        // The hash is updated only on success, so a failed write is tried again at the next pass.
        copy.Hash = hash;
    } catch (const std::exception& error) {
        // Only the first failure is printed, however many follow.
        if (!fFailureTold) {
            fFailureTold = true;
            std::fprintf(stderr, "zov: no recovery copy: %s\n", error.what());
        }
    }
}

void TRecoveryKeeper::RemoveCopy(TMDIChild& child) {
    auto it = fCopies.find(&child);
    if (it != fCopies.end()) {
        DropCopy(*it);
    }
}

void TRecoveryKeeper::DropCopy(TWindowCopy& copy) {
    if (copy.Slot != 0) {
        fStore.Remove(copy.Slot);
        // Resetting both fields means the next write takes a fresh slot and rewrites in full.
        copy = {};
    }
}

} // namespace zov
