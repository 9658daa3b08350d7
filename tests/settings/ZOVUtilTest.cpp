/*
 * Tests the settings layer: StartSettings opens the store in the test folders and fills PRG from
 * it, LoadRecentFiles and SaveRecentFiles move the recent-file list between the store's document
 * and RecentFiles, and FinishSettings writes the program file. Most tests use the SettingsFolders
 * fixture and share the globals PRG, RecentFiles, RecentFilesAtStart and SettingsStore, so each
 * test sets up what it needs before calling. Some tests build a TSetup directly over a
 * hand-written file, so only the calls under test add values. Expected XML is compared byte for
 * byte, so element order and indentation are part of what is checked.
 */
#include "settings/ZOVUtil.h"

#include "support/SettingsFolders.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

using ZOVUtilTest = test::SettingsFolders;

// A fresh start with nothing on disk. The written file must hold the recent-file group with six
// empty elements before the setup group, and the setup values in exactly this order, even though
// StartSettings runs before LoadRecentFiles.
TEST_F(ZOVUtilTest, FirstStartWritesEveryValueInOrder) {
    StartSettings(Folders());
    LoadRecentFiles();
    SaveRecentFiles();
    ASSERT_TRUE(FinishSettings());
    EXPECT_EQ(FileBytes(ProgramPath()),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                         "<ZOV_ROOT>\n"
                         "  <RRFILE_ROOT>\n"
                         "    <FILE_01/>\n"
                         "    <FILE_02/>\n"
                         "    <FILE_03/>\n"
                         "    <FILE_04/>\n"
                         "    <FILE_05/>\n"
                         "    <FILE_06/>\n"
                         "  </RRFILE_ROOT>\n"
                         "  <RRFILE_SETUP>\n"
                         "    <LANGUAGE>DE</LANGUAGE>\n"
                         "    <USER_KENN>?\?</USER_KENN>\n"
                         "    <USER_NAME>?\?</USER_NAME>\n"
                         "    <SHOW_TAG>1</SHOW_TAG>\n"
                         "    <SHOW_SHADE>1</SHOW_SHADE>\n"
                         "    <PRINT_INFO>0</PRINT_INFO>\n"
                         "    <CITRIX>1</CITRIX>\n"
                         "    <REG_ZOV>1</REG_ZOV>\n"
                         "    <RECOVERY_MINUTES>2</RECOVERY_MINUTES>\n"
                         "  </RRFILE_SETUP>\n"
                         "</ZOV_ROOT>\n"));
    // The test expects FinishSettings to leave PRG.LANGUAGE empty once the file is written.
    EXPECT_TRUE(PRG.LANGUAGE.isEmpty());
}

// StartSettings on its own fills PRG from the defaults it creates. REG_ZOV's default of 1 reads
// back as bEndungReg true.
TEST_F(ZOVUtilTest, DefaultsAreReadIntoPRG) {
    StartSettings(Folders());
    EXPECT_EQ(PRG.LANGUAGE, QStringLiteral("DE"));
    EXPECT_EQ(PRG.USER_KENN, QStringLiteral("??"));
    EXPECT_EQ(PRG.USER_NAME, QStringLiteral("??"));
    EXPECT_TRUE(PRG.bTAG);
    EXPECT_TRUE(PRG.bShade);
    EXPECT_FALSE(PRG.bPrintInfo);
    EXPECT_TRUE(PRG.bCitrix);
    EXPECT_TRUE(PRG.bEndungReg) << "the first start's association marks itself done";
    EXPECT_EQ(PRG.RecoveryMinutes, 2);
}

// RecoveryMinutesFromText trims blanks, accepts fractions, and clamps into 0 to 1440 minutes, so
// -3 gives 0 and both 1e9 and inf give 1440. Empty, wordy or nan text falls back to the default of
// 2.
TEST(RecoveryMinutes, StoredTextsGiveAnIntervalWithinADay) {
    const struct {
        const char* text;
        double minutes;
    } cases[] = {
        {"2", 2},      {" 5 ", 5}, {"0.25", 0.25}, {"0", 0},   {"-3", 0},
        {"1e9", 1440}, {"", 2},    {"two", 2},     {"nan", 2}, {"inf", 1440},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecoveryMinutesFromText(QLatin1String(c.text)), c.minutes) << c.text;
    }
}

// One raw stored text and the value ReadSetting should return for it.
struct StoredValue {
    const char* stored;
    const char* read;
};

class QuotesTest : public test::SettingsFolders,
                   public ::testing::WithParamInterface<StoredValue> {};

// The value goes in raw through WriteReg rather than WriteSetting, so no quoting is added and only
// ReadSetting's own quote removal is under test.
TEST_P(QuotesTest, AreRemovedOnReading) {
    StartSettings(Folders());
    SettingsStore->WriteReg(QStringLiteral("USER_NAME"), QString::fromUtf8(GetParam().stored));
    EXPECT_EQ(ReadSetting(QStringLiteral("USER_NAME"), QString()),
              QString::fromUtf8(GetParam().read));
}

// Every double quote is removed, not just a surrounding pair. "Max \"der\" Muster" loses its inner
// quotes, and both a lone quote and an empty pair read as empty.
INSTANTIATE_TEST_SUITE_P(Values, QuotesTest,
                         ::testing::Values(StoredValue{"\"Max\"", "Max"},
                                           StoredValue{"Max \"der\" Muster", "Max der Muster"},
                                           StoredValue{"\"\"", ""}, StoredValue{"\"", ""},
                                           StoredValue{"Max", "Max"}));

struct FlagCase {
    const char* stored;
    bool flag;
};

class FlagTest : public test::SettingsFolders, public ::testing::WithParamInterface<FlagCase> {};

// The stored flag text goes through LoadProgramSettings, which is expected to set bTAG only when
// the text is exactly 1 after quote removal.
TEST_P(FlagTest, IsTrueOnlyForOne) {
    StartSettings(Folders());
    SettingsStore->WriteReg(QStringLiteral("SHOW_TAG"), QString::fromUtf8(GetParam().stored));
    LoadProgramSettings();
    EXPECT_EQ(PRG.bTAG, GetParam().flag);
}

// "\"1\"" counts as true because quotes are stripped first. " 1" does not, since no trimming
// happens, and words such as true or yes never count.
INSTANTIATE_TEST_SUITE_P(Texts, FlagTest,
                         ::testing::Values(FlagCase{"1", true}, FlagCase{"\"1\"", true},
                                           FlagCase{"true", false}, FlagCase{"0", false},
                                           FlagCase{"", false}, FlagCase{" 1", false},
                                           FlagCase{"yes", false}));

// Loading REG_ZOV=1 marks the association done. Clearing bEndungReg afterwards and saving leaves
// the stored 1 untouched, because SaveProgramSettings does not write REG_ZOV.
TEST_F(ZOVUtilTest, RegZovOneMarksTheAssociationDoneAndIsNeverWritten) {
    WriteFile(ProgramPath(),
              "<ZOV_ROOT><RRFILE_SETUP><REG_ZOV>1</REG_ZOV></RRFILE_SETUP></ZOV_ROOT>");
    StartSettings(Folders());
    EXPECT_TRUE(PRG.bEndungReg);
    PRG.bEndungReg = false;
    SaveProgramSettings();
    EXPECT_EQ(SettingsStore->ReadReg(QStringLiteral("REG_ZOV"), QString()), QStringLiteral("1"));
}

// WriteSetting keeps two copies: the plain value in the document and a quoted one in the mirror
// that MirrorValue reads.
TEST_F(ZOVUtilTest, WriteSettingMirrorsTheValueInQuotes) {
    StartSettings(Folders());
    WriteSetting(QStringLiteral("LANGUAGE"), QStringLiteral("EN"));
    EXPECT_EQ(MirrorValue(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("\"EN\""));
    EXPECT_EQ(SettingsStore->ReadReg(QStringLiteral("LANGUAGE"), QString()), QStringLiteral("EN"));
}

// The store is built over a bare root, so only SaveProgramSettings adds setup elements. Save then
// writes them in SaveProgramSettings' own order.
TEST_F(ZOVUtilTest, SaveProgramSettingsWritesInItsOrderAndAnEmptyLanguageAsDE) {
    WriteFile(ProgramPath(), "<ZOV_ROOT/>");
    SettingsStore = std::make_unique<TSetup>(Folders());
    PRG.USER_KENN = QStringLiteral("MM");
    PRG.USER_NAME = QStringLiteral("Max");
    PRG.bShade = true;
    SaveProgramSettings();
    ASSERT_TRUE(SettingsStore->Save());

    // An empty LANGUAGE is stored as DE, and PRG is updated to match.
    EXPECT_EQ(PRG.LANGUAGE, QStringLiteral("DE"));
    EXPECT_EQ(MirrorValue(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("\"DE\""));
    EXPECT_EQ(MirrorValue(QStringLiteral("PRINT_INFO")).toString(), QStringLiteral("\"0\""));
    // REG_ZOV gets no mirror entry, since SaveProgramSettings never writes it.
    EXPECT_FALSE(MirrorValue(QStringLiteral("REG_ZOV")).isValid());
    // This order puts CITRIX before SHOW_SHADE, unlike the first-start file. Flags left false are
    // written as 0.
    EXPECT_TRUE(FileBytes(ProgramPath())
                    .contains("  <RRFILE_SETUP>\n"
                              "    <LANGUAGE>DE</LANGUAGE>\n"
                              "    <USER_KENN>MM</USER_KENN>\n"
                              "    <USER_NAME>Max</USER_NAME>\n"
                              "    <SHOW_TAG>0</SHOW_TAG>\n"
                              "    <CITRIX>0</CITRIX>\n"
                              "    <SHOW_SHADE>1</SHOW_SHADE>\n"
                              "    <PRINT_INFO>0</PRINT_INFO>\n"
                              "  </RRFILE_SETUP>\n"));
}

// Six listed files, as LoadRecentFiles reads them.
QStringList SixFiles() {
    return {QStringLiteral("/a.zov"), QStringLiteral("/b.zov"), QStringLiteral("/c.zov"),
            QStringLiteral("/d.zov"), QStringLiteral("/e.zov"), QStringLiteral("/f.zov")};
}

// One AddRecentFile case: the list before, the file added, the expected list, and a name used as
// the test's suffix.
struct AddCase {
    const char* name;
    QStringList before;
    QString added;
    QStringList after;
};

class AddRecentFileTest : public test::SettingsFolders,
                          public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddRecentFileTest, FollowsTheListRules) {
    RecentFiles = GetParam().before;
    AddRecentFile(GetParam().added);
    EXPECT_EQ(RecentFiles, GetParam().after);
}

// A new file goes to the front, and a full list of six keeps six by dropping its last entry. A
// file already listed leaves the list unchanged, and matching is case-sensitive, so /A.zov is new.
// An empty list grows by one, and empty entries shift down like any other.
INSTANTIATE_TEST_SUITE_P(
    Lists, AddRecentFileTest,
    ::testing::Values(
        AddCase{"NewFileDropsTheSixth",
                SixFiles(),
                QStringLiteral("/new.zov"),
                {QStringLiteral("/new.zov"), QStringLiteral("/a.zov"), QStringLiteral("/b.zov"),
                 QStringLiteral("/c.zov"), QStringLiteral("/d.zov"), QStringLiteral("/e.zov")}},
        AddCase{"ListedFileStaysWhereItIs", SixFiles(), QStringLiteral("/d.zov"), SixFiles()},
        AddCase{"CaseMatters",
                SixFiles(),
                QStringLiteral("/A.zov"),
                {QStringLiteral("/A.zov"), QStringLiteral("/a.zov"), QStringLiteral("/b.zov"),
                 QStringLiteral("/c.zov"), QStringLiteral("/d.zov"), QStringLiteral("/e.zov")}},
        AddCase{"EmptyListGrowsToOne", {}, QStringLiteral("/a.zov"), {QStringLiteral("/a.zov")}},
        AddCase{"EmptyEntriesMoveDown",
                {QStringLiteral("/a.zov"), QString(), QString(), QString(), QString(), QString()},
                QStringLiteral("/b.zov"),
                {QStringLiteral("/b.zov"), QStringLiteral("/a.zov"), QString(), QString(),
                 QString(), QString()}}),
    [](const auto& info) { return std::string(info.param.name); });

// RecentFileIndex returns the last equal entry among the first six only. /a.zov at 0 and 2 gives
// 2; /b.zov at 1 and 6 gives 1 because index 6 is past the six; a null string matches the empty
// entries up to 5; an unlisted file gives -1.
TEST_F(ZOVUtilTest, RecentFileIndexFindsTheLastEqualEntry) {
    RecentFiles = {QStringLiteral("/a.zov"),
                   QStringLiteral("/b.zov"),
                   QStringLiteral("/a.zov"),
                   QString(),
                   QString(),
                   QString(),
                   QStringLiteral("/b.zov")};
    EXPECT_EQ(RecentFileIndex(QStringLiteral("/a.zov")), 2);
    EXPECT_EQ(RecentFileIndex(QStringLiteral("/b.zov")), 1);
    EXPECT_EQ(RecentFileIndex(QString()), 5);
    EXPECT_EQ(RecentFileIndex(QStringLiteral("/c.zov")), -1);
}

// Entries are placed by element name, not file position: FILE_03 comes first in the file yet lands
// at index 2. The missing FILE_ elements are appended empty after those present, in number order,
// and RecentFilesAtStart gets a copy of the loaded list.
TEST_F(ZOVUtilTest, MissingRecentFileElementsAreCreatedEmpty) {
    WriteFile(ProgramPath(), "<ZOV_ROOT><RRFILE_ROOT><FILE_03>/c.zov</FILE_03>"
                             "<FILE_01>/a.zov</FILE_01></RRFILE_ROOT></ZOV_ROOT>");
    SettingsStore = std::make_unique<TSetup>(Folders());
    LoadRecentFiles();
    const QStringList expected = {QStringLiteral("/a.zov"),
                                  QString(),
                                  QStringLiteral("/c.zov"),
                                  QString(),
                                  QString(),
                                  QString()};
    EXPECT_EQ(RecentFiles, expected);
    EXPECT_EQ(RecentFilesAtStart, expected);

    QStringList order;
    for (const auto& child : SettingsStore->Root().Child(kRecentFilesGroup)->Children) {
        order.append(child->Name);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("FILE_03"), QStringLiteral("FILE_01"),
                                  QStringLiteral("FILE_02"), QStringLiteral("FILE_04"),
                                  QStringLiteral("FILE_05"), QStringLiteral("FILE_06")}));
}

// Without the group, loading creates it and fills the list with kRecentFileCount empty names.
TEST_F(ZOVUtilTest, AMissingRecentFileGroupIsCreated) {
    WriteFile(ProgramPath(), "<ZOV_ROOT/>");
    SettingsStore = std::make_unique<TSetup>(Folders());
    LoadRecentFiles();
    EXPECT_EQ(RecentFiles, QStringList(kRecentFileCount, QString()));
    EXPECT_NE(SettingsStore->Root().Child(kRecentFilesGroup), nullptr);
}

// AddRecentFile changes only RecentFiles; RecentFilesAtStart keeps what loading saw.
// SaveRecentFiles writes the list to the document and then empties RecentFiles, and the next start
// reads the new file back first.
TEST_F(ZOVUtilTest, SavedFilesReachTheDocumentButNotTheListAtStart) {
    StartSettings(Folders());
    LoadRecentFiles();
    AddRecentFile(QStringLiteral("/new.zov"));
    EXPECT_EQ(RecentFilesAtStart, QStringList(kRecentFileCount, QString()));
    SaveRecentFiles();
    EXPECT_TRUE(RecentFiles.isEmpty());
    ASSERT_TRUE(FinishSettings());

    StartSettings(Folders());
    LoadRecentFiles();
    EXPECT_EQ(RecentFilesAtStart.first(), QStringLiteral("/new.zov"));
}

// With no store set, ReadSetting returns its default with the quotes removed, and LoadRecentFiles
// leaves the list empty.
TEST_F(ZOVUtilTest, WithoutAStoreDefaultsAreRead) {
    EXPECT_EQ(ReadSetting(QStringLiteral("LANGUAGE"), QStringLiteral("\"DE\"")),
              QStringLiteral("DE"));
    LoadRecentFiles();
    EXPECT_TRUE(RecentFiles.isEmpty());
}

} // namespace
} // namespace zov
