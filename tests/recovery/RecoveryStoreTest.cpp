// The recovery copies: descriptions that read back and refuse what no window wrote,
// and runs that find the copies of runs that are gone (killed, or asked to quit) but
// never those of a run still going.
#include "recovery/RecoveryStore.h"

#include "platform/stream/FileIO.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zov::test {
namespace {

// One description shared by the tests: an absolute file name, a caption and a UTC time with
// milliseconds. The round trip must keep all three exactly.
const TRecoveryInfo kInfo{QStringLiteral("/home/user/plan.zov"), QStringLiteral("plan.zov - zov"),
                          QDateTime(QDate(2026, 12, 13), QTime(14, 5, 7, 250), Qt::UTC)};

TEST(RecoveryInfo, ReadsBackWhatWasWritten) {
    // ParseRecoveryInfo returns an empty optional for bytes it refuses, and a filled one
    // otherwise.
    const auto read = ParseRecoveryInfo(RecoveryInfoBytes(kInfo));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->FileName, kInfo.FileName);
    EXPECT_EQ(read->Caption, kInfo.Caption);
    EXPECT_EQ(read->Written, kInfo.Written);
    // DisplayName is the file name when there is one. An untitled copy with an empty file name
    // falls back to the caption.
    EXPECT_EQ(read->DisplayName(), kInfo.FileName);
    const auto untitled = ParseRecoveryInfo(
        RecoveryInfoBytes({QString(), QStringLiteral("NONAME1.ZOV"), kInfo.Written}));
    ASSERT_TRUE(untitled.has_value());
    EXPECT_EQ(untitled->DisplayName(), QStringLiteral("NONAME1.ZOV"));
}

TEST(RecoveryInfo, RefusesWhatNoWindowWrote) {
    // Most refused cases keep a valid written field, so each fails on its own point. These are: a
    // wrong top-level type, a missing time, a non-string or relative file, a NUL inside the
    // caption, an unreadable time, both names empty, a 5000-character caption, and 70000 trailing
    // bytes.
    const QByteArray written = R"("written": "2026-12-13T14:05:07.250Z")";
    const QByteArray cases[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"file": "/a.zov", "caption": "a"})",
        R"({"file": 7, "caption": "a", )" + written + "}",
        R"({"file": "relative/a.zov", "caption": "a", )" + written + "}",
        R"({"file": "/a.zov", "caption": "a\u0000b", )" + written + "}",
        R"({"file": "/a.zov", "caption": "a", "written": "yesterday"})",
        R"({"file": "", "caption": "", )" + written + "}",
        R"({"file": "/a.zov", "caption": ")" + QByteArray(5000, 'x') + R"(", )" + written + "}",
        R"({"file": "/a.zov", "caption": "a", )" + written + "}" + QByteArray(70000, ' '),
    };
    for (const QByteArray& bytes : cases) {
        // Only the first 80 bytes are printed, so failures on the long cases stay readable.
        EXPECT_FALSE(ParseRecoveryInfo(bytes).has_value()) << bytes.left(80).toStdString();
    }
}

// Each test gets a fresh temporary root. Every TRecoveryStore made on the same folder acts as a
// separate run with its own subfolder.
class RecoveryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fRoot.isValid()); }
    QString Folder() const { return fRoot.filePath(QStringLiteral("recovery")); }
    // Runs lists the per-run subfolders, which is how the tests see what runs left behind.
    QStringList Runs() const { return QDir(Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    static QByteArray Bytes(const QString& path) { return ReadFileBytes(path); }

    QTemporaryDir fRoot;
};

TEST_F(RecoveryStoreTest, ALiveRunsCopiesAreNotOffered) {
    TRecoveryStore running(Folder());
    running.Write(running.NewSlot(), "graph one", kInfo);
    TRecoveryStore second(Folder());
    // The first store still holds its lock, so the second finds nothing. Its ReleaseOrphans leaves
    // slot 1, the first slot handed out, untouched.
    EXPECT_TRUE(second.FindOrphans().isEmpty());
    second.ReleaseOrphans();
    EXPECT_EQ(Bytes(running.GraphPath(1)), QByteArray("graph one"));
}

TEST_F(RecoveryStoreTest, ARunThatQuitWithCopiesLeavesThemForTheNextStart) {
    {
        TRecoveryStore quitting(Folder());
        const int32_t a = quitting.NewSlot();
        const int32_t b = quitting.NewSlot();
        quitting.Write(a, "old", kInfo);
        // A second write to the same slot replaces the first, so only "graph a" is found later.
        quitting.Write(a, "graph a", kInfo);
        TRecoveryInfo later = kInfo;
        later.Written = kInfo.Written.addSecs(60);
        later.FileName.clear();
        quitting.Write(b, "graph b", later);
    }
    TRecoveryStore next(Folder());
    const QList<TRecoveredCopy> copies = next.FindOrphans();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(Bytes(copies[0].GraphPath), QByteArray("graph a"));
    EXPECT_EQ(copies[0].Info.FileName, kInfo.FileName);
    EXPECT_EQ(Bytes(copies[1].GraphPath), QByteArray("graph b"));
    // Copy b's empty file name survives the round trip, so untitled copies are recovered too.
    EXPECT_TRUE(copies[1].Info.FileName.isEmpty());
    // Another start meanwhile does not see them: this run holds them.
    TRecoveryStore third(Folder());
    EXPECT_TRUE(third.FindOrphans().isEmpty());
}

TEST_F(RecoveryStoreTest, ACleanRunLeavesNothing) {
    {
        TRecoveryStore run(Folder());
        const int32_t slot = run.NewSlot();
        run.Write(slot, "graph", kInfo);
        // Remove deletes the slot's copy. With no copies left, the run's folder is gone once the
        // store is destroyed.
        run.Remove(slot);
    }
    EXPECT_TRUE(Runs().isEmpty());
}

TEST_F(RecoveryStoreTest, AKilledRunsStaleLockIsTakenOver) {
    // A run killed outright leaves its lock naming a process that is gone.
    const QString run = QDir(Folder()).filePath(QStringLiteral("killed"));
    ASSERT_TRUE(QDir().mkpath(run));
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    // Waiting for `true` to finish yields the pid of a process that no longer runs.
    ASSERT_TRUE(gone.waitForFinished());
    // The lock is written by hand in QLockFile's layout: pid, application name and host name, one
    // per line. The store must then judge it stale.
    WriteFileBytes(QDir(run).filePath(QStringLiteral("lock")),
                   QByteArray::number(pid) + "\nzov\n" + QSysInfo::machineHostName().toUtf8() +
                       "\n");
    // A slot's graph is stored as number.zov and its description as number.json.
    WriteFileBytes(QDir(run).filePath(QStringLiteral("3.zov")), "killed graph");
    WriteFileBytes(QDir(run).filePath(QStringLiteral("3.json")), RecoveryInfoBytes(kInfo));
    // Killed between the two writes of a first copy: no description yet.
    WriteFileBytes(QDir(run).filePath(QStringLiteral("4.zov")), "no description");

    TRecoveryStore next(Folder());
    const QList<TRecoveredCopy> copies = next.FindOrphans();
    // The copy without a description is still offered, and its DisplayName falls back to its graph
    // file's name.
    ASSERT_EQ(copies.size(), 2);
    QStringList names;
    for (const TRecoveredCopy& copy : copies) {
        names.append(copy.Info.DisplayName());
    }
    EXPECT_TRUE(names.contains(kInfo.FileName));
    EXPECT_TRUE(names.contains(QStringLiteral("4.zov")));
}

TEST_F(RecoveryStoreTest, AdoptDiscardAndLater) {
    {
        TRecoveryStore crashed(Folder());
        crashed.Write(crashed.NewSlot(), "first", kInfo);
        crashed.Write(crashed.NewSlot(), "second", kInfo);
    }
    {
        // Later: everything stays for the next start.
        TRecoveryStore later(Folder());
        EXPECT_EQ(later.FindOrphans().size(), 2);
        // ReleaseOrphans leaves the found copies in place for the next start.
        later.ReleaseOrphans();
    }
    {
        // One adopted: it moves into the new run's folder and stays its copy; the
        // other stays where it was.
        TRecoveryStore restoring(Folder());
        const QList<TRecoveredCopy> copies = restoring.FindOrphans();
        ASSERT_EQ(copies.size(), 2);
        // Adopt moves the graph into this run's folder under a new slot, so the original path no
        // longer exists.
        const int32_t slot = restoring.Adopt(copies[0]);
        EXPECT_FALSE(QFile::exists(copies[0].GraphPath));
        EXPECT_EQ(Bytes(restoring.GraphPath(slot)), QByteArray("first"));
        restoring.ReleaseOrphans();
        // Two run folders remain: the restoring run's, holding the adopted copy, and the old
        // run's, holding the other copy.
        EXPECT_EQ(Runs().size(), 2);
    }
    TRecoveryStore discarding(Folder());
    // The restoring store quit with its adopted copy still written, so that copy becomes an orphan
    // too. The next start again finds two.
    EXPECT_EQ(discarding.FindOrphans().size(), 2);
    // DiscardOrphans deletes the copies it found along with their run folders.
    discarding.DiscardOrphans();
    EXPECT_TRUE(Runs().isEmpty());
    TRecoveryStore after(Folder());
    EXPECT_TRUE(after.FindOrphans().isEmpty());
}

TEST_F(RecoveryStoreTest, AFailedWriteThrowsAndKeepsTheLastCopy) {
    TRecoveryStore run(Folder());
    const int32_t slot = run.NewSlot();
    run.Write(slot, "kept", kInfo);
    // A folder where the copy's file should be: the write cannot replace it.
    const int32_t blocked = run.NewSlot();
    // A directory at the graph path makes the write fail. The write throws, and the earlier slot's
    // copy is untouched.
    ASSERT_TRUE(QDir().mkpath(run.GraphPath(blocked)));
    EXPECT_ANY_THROW(run.Write(blocked, "lost", kInfo));
    EXPECT_EQ(Bytes(run.GraphPath(slot)), QByteArray("kept"));
}

} // namespace
} // namespace zov::test
