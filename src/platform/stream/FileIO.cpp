/*
 * Reads and writes whole files, turning failures into the program's exceptions with the native
 * path and Qt's reason. Writing goes through TSafeFileWriter, a QSaveFile that throws at the first
 * failure after cancelling the unfinished file.
 */
#include "platform/stream/FileIO.h"

#include "platform/types/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zov {

QByteArray ReadFileBytes(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFOpenError(Exception::Format(
            SFOpenErrorEx, {QDir::toNativeSeparators(fileName), file.errorString()}));
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it managed to read, so the error state is checked separately.
    if (file.error() != QFileDevice::NoError) {
        throw EFOpenError(Exception::Format(
            SFOpenErrorEx, {QDir::toNativeSeparators(fileName), file.errorString()}));
    }
    return bytes;
}

void WriteFileBytes(const QString& fileName, const QByteArray& bytes, TInPlaceWrite inPlace) {
    TSafeFileWriter writer(fileName, inPlace);
    writer.Write(bytes.constData(), bytes.size());
    writer.Commit();
}

bool CanWriteFile(const QString& fileName) {
    const QFileInfo file(fileName);
    if (file.exists()) {
        return file.isWritable();
    }
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}

TSafeFileWriter::TSafeFileWriter(const QString& fileName, TInPlaceWrite inPlace)
    : fFile(fileName), fFileName(fileName) {
    // With the fallback on, QSaveFile may write the target directly when it cannot create its
    // temporary file.
    fFile.setDirectWriteFallback(inPlace == ipWhenFolderRefuses);
    if (!fFile.open(QIODevice::WriteOnly)) {
        Fail();
    }
}

bool TSafeFileWriter::TryWrite(const void* data, int64_t size) {
    // After a failure, later writes are skipped, so a C callback may keep calling.
    if (!fFailed && fFile.write(static_cast<const char*>(data), size) != size) {
        fFailed = true;
    }
    return !fFailed;
}

void TSafeFileWriter::Write(const void* data, int64_t size) {
    if (!TryWrite(data, size)) {
        Fail();
    }
}

void TSafeFileWriter::Commit() {
    if (fFailed || !fFile.commit()) {
        Fail();
    }
}

void TSafeFileWriter::Fail() {
    // The reason is taken before cancelWriting, which could change it.
    const QString reason = fFile.errorString();
    fFile.cancelWriting();
    throw EFCreateError(
        Exception::Format(SFCreateErrorEx, {QDir::toNativeSeparators(fFileName), reason}));
}

} // namespace zov
