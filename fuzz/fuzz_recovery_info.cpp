// Reads arbitrary bytes as the description beside a recovery copy, on its own and
// through the store's search for copies of runs that are gone. What is accepted names
// an absolute file (or none) and writes back to a description that reads the same.
#include "FuzzApplication.h"
#include "platform/stream/FileIO.h"
#include "recovery/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace zov;

namespace {

void CheckParse(const QByteArray& bytes) {
    const auto info = ParseRecoveryInfo(bytes);
    if (!info) {
        return;
    }
    Check(info->FileName.isEmpty() || QDir::isAbsolutePath(info->FileName));
    Check(info->Written.isValid());
    const auto again = ParseRecoveryInfo(RecoveryInfoBytes(*info));
    Check(again.has_value());
    Check(again->FileName == info->FileName && again->Caption == info->Caption &&
          again->Written == info->Written);
}

// A run that is gone left a copy with this description: it is found, whatever the
// description says, and discarding it leaves nothing.
void CheckStore(const QByteArray& bytes) {
    const QString root = ScratchFolder().filePath(QStringLiteral("recovery"));
    const QString run = QDir(root).filePath(QStringLiteral("gone"));
    Check(QDir().mkpath(run));
    WriteFileBytes(QDir(run).filePath(QStringLiteral("1.zov")), "0.GS");
    WriteFileBytes(QDir(run).filePath(QStringLiteral("1.json")), bytes);
    TRecoveryStore store(root);
    const QList<TRecoveredCopy> copies = store.FindOrphans();
    Check(copies.size() == 1);
    Check(!copies.front().Info.DisplayName().isEmpty());
    store.DiscardOrphans();
    Check(!QFile::exists(run));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return InitializeApplication<QCoreApplication>(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckParse(bytes);
    CheckStore(bytes);
    return 0;
}
