#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <cstdint>

namespace zov {

// Where a writer may put the bytes when the folder refuses its temporary file.
enum TInPlaceWrite : uint8_t {
    ipNever,             // fail: the old file always stays whole
    ipWhenFolderRefuses, // rewrite an existing file the user may write in place
};

// The whole content of a file; throws EFOpenError naming the file and the reason.
QByteArray ReadFileBytes(const QString& fileName);
// Replaces a file's content through a temporary file in the same folder that is
// renamed over it, so a failed write leaves the old file as it was; throws
// EFCreateError naming the file and the reason. With ipWhenFolderRefuses a folder
// the user may not write still lets an existing writable file be rewritten, without
// that guarantee.
void WriteFileBytes(const QString& fileName, const QByteArray& bytes,
                    TInPlaceWrite inPlace = ipNever);
// Whether saving to fileName can succeed as far as permissions tell: an existing file
// must be writable (not read-only, nor on a read-only file system); a new one needs
// a folder the user may write.
bool CanWriteFile(const QString& fileName);

// Writes a file piece by piece the same way: the file appears only on Commit, and
// every failure throws EFCreateError; destroying the writer uncommitted discards
// what was written.
class TSafeFileWriter {
public:
    explicit TSafeFileWriter(const QString& fileName, TInPlaceWrite inPlace = ipNever);
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    void Write(const void* data, int64_t size);
    // For callers that cannot throw (C callbacks): false on failure, which the next
    // Write or Commit reports.
    bool TryWrite(const void* data, int64_t size);
    // The writer for Qt's own encoders, such as PDF and SVG.
    QIODevice& Device() { return fFile; }
    void Commit();

private:
    [[noreturn]] void Fail();

    QSaveFile fFile;
    QString fFileName;
    bool fFailed = false;
};

} // namespace zov
