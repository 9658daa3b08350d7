/*
 * Tests that installing the file association writes a shared-mime-info package, a desktop entry
 * and an icon into the fixture's data folders, and records the result in the settings store, the
 * mirror and PRG. Each test starts from a store in which SetUp has set CITRIX to "0", so a "1"
 * afterwards shows that an install ran to its end. Tests that ask the desktop itself run xdg-mime
 * and desktop-file-validate through RunTool, and they skip when HaveTools finds a tool missing.
 * PRG.bEndungReg decides whether a plain call does anything, and arAlways overrides it. Failures
 * surface as EAssociationError.
 */
#include "settings/FileAssociation.h"

#include "support/SettingsFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace zov {
namespace {

// exitCode stays -1 and output stays empty when the tool did not finish, so a failed run never
// matches an expected name or a zero exit code.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Standard error is merged into the output so that warnings reach the assertions. A tool that
// could not be started or did not finish within waitForFinished's default wait returns the default
// ToolRun. The output is trimmed so that a single name can be compared without its line end.
ToolRun RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished()) {
        return {};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}

// Returns false as soon as one tool is not found on the search path, and true for an empty list.
bool HaveTools(const QStringList& tools) {
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            return false;
        }
    }
    return true;
}

class FileAssociationTest : public test::SettingsFolders {
protected:
    // The store is built on the fixture's folders. CITRIX is set to "0" here, so the tests can
    // tell whether InstallFileAssociation changed it.
    void SetUp() override {
        SettingsFolders::SetUp();
        SettingsStore = std::make_unique<TSetup>(Folders());
        SettingsStore->WriteReg(QStringLiteral("CITRIX"), QStringLiteral("0"));
    }

    QString PackagePath() const {
        return DataPath(QStringLiteral("mime/packages/") + kMimePackageName);
    }
    QString EntryPath() const {
        return DataPath(QStringLiteral("applications/") + kDesktopEntryName);
    }
    // A file that is a graph file only by its first bytes.
    QString GraphWithoutExtension() const {
        // The name has no extension, so only the content match in the package can make xdg-mime
        // report the graph type.
        const QString path = fProgram.filePath(QStringLiteral("drawing"));
        WriteFile(path, "0.GS\x01\x02 rest of a graph");
        return path;
    }
    QString Citrix() const { return SettingsStore->ReadReg(QStringLiteral("CITRIX"), QString()); }
};

TEST_F(FileAssociationTest, WritesThePackageAndTheEntryAndStoresCitrix) {
    InstallFileAssociation();

    // Each part is a fragment of the package XML: the type, both letter cases of the glob, the
    // comment, the icon and the content match at offset 0.
    const QByteArray package = FileBytes(PackagePath());
    for (const char* part :
         {"type=\"application/x-zov-graph\"", "<glob pattern=\"*.zov\"/>",
          "<glob pattern=\"*.ZOV\"/>", "<comment>ZOV Grafik</comment>", "<icon name=\"zov\"/>",
          "<match type=\"string\" value=\"0.GS\" offset=\"0\"/>"}) {
        EXPECT_TRUE(package.contains(part)) << part;
    }
    const QByteArray entry = FileBytes(EntryPath());
    // The program path is quoted and followed by %f, so the desktop passes one file per start.
    const QByteArray exec =
        "\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" %f\n";
    EXPECT_TRUE(entry.contains(exec)) << entry.constData();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-zov-graph;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=zov\n"));
    QFile icon(QStringLiteral(":/icons/zov.svg"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    // The installed icon must be a byte-for-byte copy of the one in the resources.
    EXPECT_EQ(FileBytes(DataPath(QStringLiteral("icons/hicolor/scalable/apps/zov.svg"))),
              icon.readAll());
    EXPECT_EQ(Citrix(), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore->ReadReg(QStringLiteral("REG_ZOV"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(PRG.bEndungReg) << "later starts leave the desktop alone";
    // The mirror holds the value wrapped in double quotes.
    EXPECT_EQ(MirrorValue(QStringLiteral("CITRIX")).toString(), QStringLiteral("\"1\""));
}

TEST_F(FileAssociationTest, TheDesktopKnowsTheTypeAndItsProgram) {
    if (!HaveTools({QStringLiteral("xdg-mime"), QStringLiteral("update-mime-database"),
                    QStringLiteral("update-desktop-database"),
                    QStringLiteral("desktop-file-validate")})) {
        GTEST_SKIP() << "xdg-utils, shared-mime-info or desktop-file-utils missing";
    }
    InstallFileAssociation();

    // A file with no extension must be recognised by its first bytes alone.
    const ToolRun bySignature =
        RunTool(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("filetype"), GraphWithoutExtension()});
    EXPECT_EQ(bySignature.output, kGraphMimeType);
    // The upper-case extension must still give the graph type, through the "*.ZOV" glob.
    const QString byName = fProgram.filePath(QStringLiteral("Plan.ZOV"));
    WriteFile(byName, "no signature");
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("filetype"), byName})
                  .output,
              kGraphMimeType);
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("default"), kGraphMimeType})
                  .output,
              kDesktopEntryName);
    const ToolRun validation = RunTool(QStringLiteral("desktop-file-validate"), {EntryPath()});
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    // An empty output means that the validator gave no warnings, not only that it gave no errors.
    EXPECT_TRUE(validation.output.isEmpty()) << validation.output.toStdString();
}

TEST_F(FileAssociationTest, ASecondRunRewritesNothing) {
    InstallFileAssociation();
    // An old time on both files shows any rewrite, however quick.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    QStringList paths = {PackagePath(), EntryPath()};
    QList<QByteArray> before;
    for (const QString& path : paths) {
        QFile file(path);
        // The file is opened for reading and writing because setFileTime works on an open file;
        // the same handle then reads the bytes to compare.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        before.append(file.readAll());
    }

    InstallFileAssociation();

    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(FileBytes(paths[i]), before[i]) << paths[i].toStdString();
        // The times are compared in whole seconds, so the file system's finer time stamps do not
        // matter.
        EXPECT_EQ(QFileInfo(paths[i]).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch())
            << paths[i].toStdString();
    }
}

TEST_F(FileAssociationTest, AChangedFileIsWrittenAgainWhenAskedNotAtStart) {
    // The first install sets PRG.bEndungReg, so the plain call after the entry is changed does
    // nothing. Only arAlways writes the entry back to what the first install made.
    InstallFileAssociation();
    const QByteArray entry = FileBytes(EntryPath());
    const QByteArray changed = "[Desktop Entry]\nType=Application\nName=Other\n";
    WriteFile(EntryPath(), changed);
    InstallFileAssociation();
    EXPECT_EQ(FileBytes(EntryPath()), changed) << "done: a start leaves it alone";
    InstallFileAssociation(arAlways);
    EXPECT_EQ(FileBytes(EntryPath()), entry);
}

TEST_F(FileAssociationTest, ADefaultProgramTheUserChoseStays) {
    if (!HaveTools({QStringLiteral("xdg-mime")})) {
        GTEST_SKIP() << "xdg-utils missing";
    }
    // Another entry claims the graph type and is made the default through xdg-mime. A forced
    // install must not take the default back.
    const QString other = QStringLiteral("other-editor.desktop");
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("applications"))));
    WriteFile(DataPath(QStringLiteral("applications/")) + other,
              "[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\n"
              "MimeType=application/x-zov-graph;\n");
    ASSERT_EQ(
        RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), other, kGraphMimeType})
            .exitCode,
        0);
    InstallFileAssociation(arAlways);
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("default"), kGraphMimeType})
                  .output,
              other);
}

TEST_F(FileAssociationTest, DoneAssociationWritesNothing) {
    // With the association marked as done, a plain call writes no file, leaves CITRIX at "0" and
    // sets nothing in the mirror.
    PRG.bEndungReg = true;
    InstallFileAssociation();
    EXPECT_TRUE(QDir(fData.path()).isEmpty());
    EXPECT_TRUE(QDir(fConfig.path()).isEmpty());
    EXPECT_EQ(Citrix(), QStringLiteral("0"));
    EXPECT_FALSE(MirrorValue(QStringLiteral("CITRIX")).isValid());
}

TEST_F(FileAssociationTest, RegZovOneSkipsTheAssociationAtStart) {
    SettingsStore.reset();
    // The stored settings already carry REG_ZOV 1, so starting the settings must skip the
    // association and leave bCitrix false.
    WriteFile(ProgramPath(), "<ZOV_ROOT><RRFILE_SETUP><CITRIX>0</CITRIX><REG_ZOV>1</REG_ZOV>"
                             "</RRFILE_SETUP></ZOV_ROOT>");
    StartSettings(Folders());
    EXPECT_TRUE(QDir(fData.path()).isEmpty());
    EXPECT_FALSE(PRG.bCitrix);
    EXPECT_EQ(Citrix(), QStringLiteral("0"));
}

TEST_F(FileAssociationTest, StartUpAssociates) {
    SettingsStore.reset();
    // Without a settings file, starting the settings installs the association on its own.
    StartSettings(Folders());
    EXPECT_TRUE(QFileInfo::exists(PackagePath()));
    EXPECT_TRUE(QFileInfo::exists(EntryPath()));
}

TEST_F(FileAssociationTest, FailureReachesTheCallerButNotTheStart) {
    // A data folder that is a plain file cannot hold the package.
    const QString blocked = fProgram.filePath(QStringLiteral("not-a-folder"));
    WriteFile(blocked, "x");
    // XDG_DATA_HOME now names a plain file, so the package folder cannot be made inside it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));

    EXPECT_THROW(InstallFileAssociation(), EAssociationError);
    // CITRIX stays "0", so a failed install is not recorded as done.
    EXPECT_EQ(Citrix(), QStringLiteral("0"));

    SettingsStore.reset();
    StartSettings(Folders());
    // The same failure during a start is not thrown out of StartSettings; the settings still load,
    // with DE as the language.
    EXPECT_EQ(PRG.LANGUAGE, QStringLiteral("DE"));
}

// name labels the generated test, programPath is passed to InstallFileAssociation, and execLine is
// the exact Exec line expected in the entry.
struct ExecCase {
    const char* name;
    QString programPath;
    QByteArray execLine;
};

class ExecQuotingTest : public FileAssociationTest,
                        public ::testing::WithParamInterface<ExecCase> {};

TEST_P(ExecQuotingTest, KeepsTheProgramPathWhole) {
    // The path overload writes the entry for the given program path instead of the running
    // program.
    InstallFileAssociation(GetParam().programPath);
    const QByteArray entry = FileBytes(EntryPath());
    EXPECT_TRUE(entry.contains("\n" + GetParam().execLine + "\n")) << entry.constData();
    if (HaveTools({QStringLiteral("desktop-file-validate")})) {
        const ToolRun validation = RunTool(QStringLiteral("desktop-file-validate"), {EntryPath()});
        EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecQuotingTest,
    ::testing::Values(
        ExecCase{"Plain", QStringLiteral("/opt/zov/zov"), "Exec=\"/opt/zov/zov\" %f"},
        ExecCase{"Blanks", QStringLiteral("/opt/my zov/zov"), "Exec=\"/opt/my zov/zov\" %f"},
        ExecCase{"ShellCharacters", QStringLiteral("/opt/a\"b$c`d/zov"),
                 "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/zov\" %f"},
        ExecCase{"Backslash", QStringLiteral("/opt/a\\b/zov"), "Exec=\"/opt/a\\\\\\\\b/zov\" %f"},
        ExecCase{"Percent", QStringLiteral("/opt/100%f/zov"), "Exec=\"/opt/100%%f/zov\" %f"},
        ExecCase{"NonAscii", QStringLiteral("/opt/Gr\u00fcn/zov"),
                 QStringLiteral("Exec=\"/opt/Gr\u00fcn/zov\" %f").toUtf8()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zov
