#pragma once

// Places that refuse writes, for tests of saving; they work for root too, which
// ignores permission bits: a read-only file gets the immutable attribute, and a
// folder is tried as the user "nobody".
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zov::test {

// Lets everybody read and write a file, or read, write and enter a folder, so that it
// can be tried as another user.
inline void OpenToOthers(const QString& path) {
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(path, QFileInfo(path).isDir() ? all | enter : all);
}

// A file nobody may write while this lives; Active() tells whether that could be
// arranged here (the immutable attribute needs a file system that has it).
class TReadOnlyFile {
public:
    explicit TReadOnlyFile(const QString& path) : fPath(path) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
        if (::access(QFile::encodeName(path).constData(), W_OK) == 0) {
            fImmutable = SetImmutable(true);
        }
        fActive = ::access(QFile::encodeName(path).constData(), W_OK) != 0;
    }
    ~TReadOnlyFile() {
        if (fImmutable) {
            SetImmutable(false);
        }
        QFile::setPermissions(fPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
    bool Active() const { return fActive; }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(fPath).constData(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString fPath;
    bool fImmutable = false;
    bool fActive = false;
};

// A folder that refuses new files while the files in it stay writable. The refusal
// holds inside Run, which for root runs as the user "nobody" (filesystem user only,
// this thread only). The folder's parents and the files to write must be open to
// others (OpenToOthers): root's own group counts for nobody's file accesses too.
class TLockedFolder {
public:
    explicit TLockedFolder(const QString& path) : fPath(path) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~TLockedFolder() {
        QFile::setPermissions(fPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    TLockedFolder(const TLockedFolder&) = delete;
    TLockedFolder& operator=(const TLockedFolder&) = delete;

    // Runs work where the folder refuses new files; returns whether it did refuse
    // (tried with a file of its own first).
    template <class Work> bool Run(Work&& work) {
        const TAsNobody asNobody;
        QFile probe(QDir(fPath).filePath(QStringLiteral(".probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        work();
        return true;
    }

private:
    // Root's file accesses are checked as "nobody" while this lives, also when the
    // work throws.
    struct TAsNobody {
        TAsNobody() {
            if (fRoot) {
                ::setfsuid(65534);
            }
        }
        ~TAsNobody() {
            if (fRoot) {
                ::setfsuid(0);
            }
        }
        TAsNobody(const TAsNobody&) = delete;
        TAsNobody& operator=(const TAsNobody&) = delete;
        const bool fRoot = ::geteuid() == 0;
    };

    QString fPath;
};

} // namespace zov::test
