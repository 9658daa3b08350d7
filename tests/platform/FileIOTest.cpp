// Writing files safely: the old file stays whole when a write fails, a folder that
// refuses new files can still have an existing file rewritten where that is asked
// for, and whether a place can be written is told before the user tries.
#include "platform/stream/FileIO.h"

#include "platform/types/Exceptions.h"
#include "support/WriteProtection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zov::test {
namespace {

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fWork.isValid());
        // Open to others, so a folder in it can be tried as another user.
        OpenToOthers(fWork.path());
        ASSERT_TRUE(QDir(fWork.path()).mkdir(QStringLiteral("locked")));
        fFile = fWork.filePath(QStringLiteral("locked/graph.zov"));
        WriteFileBytes(fFile, "old content");
        OpenToOthers(fFile);
    }

    QTemporaryDir fWork;
    QString fFile;
};

TEST_F(FileIOTest, AFolderThatRefusesNewFilesLetsAWritableFileBeRewrittenOnlyWhenAsked) {
    TLockedFolder folder(fWork.filePath(QStringLiteral("locked")));
    bool neverFailed = false;
    bool fallbackWrote = false;
    const bool refused = folder.Run([&] {
        try {
            WriteFileBytes(fFile, "new", ipNever);
        } catch (const EFCreateError& error) {
            neverFailed = error.Message().contains(QStringLiteral("graph.zov"));
        }
        EXPECT_EQ(ReadFileBytes(fFile), QByteArray("old content"));
        WriteFileBytes(fFile, "new", ipWhenFolderRefuses);
        fallbackWrote = true;
    });
    if (!refused) {
        GTEST_SKIP() << "this folder cannot be made to refuse new files here";
    }
    EXPECT_TRUE(neverFailed);
    EXPECT_TRUE(fallbackWrote);
    EXPECT_EQ(ReadFileBytes(fFile), QByteArray("new"));
    EXPECT_EQ(QDir(fWork.filePath(QStringLiteral("locked"))).entryList(QDir::Files),
              QStringList{QStringLiteral("graph.zov")})
        << "no temporary file left behind";
}

TEST_F(FileIOTest, CanWriteFileTellsReadOnlyFilesAndMissingFolders) {
    EXPECT_TRUE(CanWriteFile(fFile));
    EXPECT_TRUE(CanWriteFile(fWork.filePath(QStringLiteral("new.zov"))));
    EXPECT_FALSE(CanWriteFile(fWork.filePath(QStringLiteral("missing/new.zov"))));
    TReadOnlyFile readOnly(fFile);
    if (!readOnly.Active()) {
        GTEST_SKIP() << "a file cannot be made read-only here";
    }
    EXPECT_FALSE(CanWriteFile(fFile));
    // Even the fallback cannot write it, and the content stays.
    EXPECT_THROW(WriteFileBytes(fFile, "new", ipWhenFolderRefuses), EFCreateError);
    EXPECT_EQ(ReadFileBytes(fFile), QByteArray("old content"));
}

} // namespace
} // namespace zov::test
