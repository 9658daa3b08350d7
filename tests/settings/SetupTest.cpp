/*
 * Tests TSetup, which keeps the settings as XML in the program folder and falls back to the user's
 * folder. A missing file gives a fixed default document. ReadReg adds a missing value with its
 * default to the setup group, and WriteReg escapes values for XML. A file that cannot be read, or
 * that is too large or too deep, is kept as a copy under kBrokenSuffix while the default document
 * is used in its place. Save leaves the old file whole when it cannot write. With Folders(true), a
 * read-only program folder sends the file to the user's folder.
 */
#include "settings/Setup.h"

#include "localization/support/ReadOnlyFolder.h"
#include "support/SettingsFolders.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

using SetupTest = test::SettingsFolders;

// The expected bytes: an XML declaration, five empty FILE entries and a setup group that holds
// only the text Y, indented by two spaces per level.
constexpr char kDefaultDocument[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
    "<ZOV_ROOT>\n"
    "  <RRFILE_ROOT>\n"
    "    <FILE_01/>\n"
    "    <FILE_02/>\n"
    "    <FILE_03/>\n"
    "    <FILE_04/>\n"
    "    <FILE_05/>\n"
    "  </RRFILE_ROOT>\n"
    "  <RRFILE_SETUP>Y</RRFILE_SETUP>\n"
    "</ZOV_ROOT>\n";

TEST_F(SetupTest, MissingFileGivesTheDefaultDocument) {
    TSetup setup(Folders());
    EXPECT_EQ(setup.FileName(), ProgramPath());
    ASSERT_TRUE(setup.Save());
    EXPECT_EQ(FileBytes(ProgramPath()), QByteArray(kDefaultDocument));
}

TEST_F(SetupTest, ReadingAMissingValueCreatesItWithItsDefault) {
    TSetup setup(Folders());
    EXPECT_EQ(setup.ReadReg(QStringLiteral("B"), QStringLiteral("2")), QStringLiteral("2"));
    // This value needs all four XML escapes: <, &, " and >.
    setup.WriteReg(QStringLiteral("A"), QStringLiteral("<x & \"y\">"));
    // B now exists with "2", so the new default "other" is ignored.
    EXPECT_EQ(setup.ReadReg(QStringLiteral("B"), QStringLiteral("other")), QStringLiteral("2"));
    ASSERT_TRUE(setup.Save());

    const QByteArray bytes = FileBytes(ProgramPath());
    // B comes before A because ReadReg created B before WriteReg added A, and the setup group's
    // text Y has given way to elements.
    EXPECT_TRUE(bytes.contains("  <RRFILE_SETUP>\n"
                               "    <B>2</B>\n"
                               "    <A>&lt;x &amp; &quot;y&quot;&gt;</A>\n"
                               "  </RRFILE_SETUP>\n"))
        << bytes.constData();
    // A fresh TSetup reads the saved file, which shows that the escapes come back as the original
    // characters.
    EXPECT_EQ(TSetup(Folders()).ReadReg(QStringLiteral("A"), QString()),
              QStringLiteral("<x & \"y\">"));
}

TEST_F(SetupTest, AWrittenValueSurvivesElementsADamagedFileNestedInIt) {
    // Found by fuzzing: a value element that also holds elements was saved without
    // its text, so the value written was lost.
    WriteFile(ProgramPath(),
              "<ZOV_ROOT><RRFILE_SETUP>\n"
              "<USER_NAME>old<USER_NAME>inner</USER_NAME><SHOW_TAG>1</SHOW_TAG></USER_NAME>\n"
              "</RRFILE_SETUP></ZOV_ROOT>");
    {
        TSetup setup(Folders());
        setup.WriteReg(QStringLiteral("USER_NAME"), QStringLiteral("<&\u00e4>"));
        ASSERT_TRUE(setup.Save());
    }
    EXPECT_EQ(TSetup(Folders()).ReadReg(QStringLiteral("USER_NAME"), QString()),
              QStringLiteral("<&\u00e4>"));
}

TEST_F(SetupTest, WithoutTheSetupGroupReadingCreatesNothing) {
    WriteFile(ProgramPath(), "<OTHER_ROOT>\n\t<RRFILE_ROOT>\r\n<FILE_01>a</FILE_01></RRFILE_ROOT>"
                             "</OTHER_ROOT>");
    TSetup setup(Folders());
    // A root other than ZOV_ROOT with no setup group: reading returns the default without adding a
    // group, so the root keeps one child.
    EXPECT_EQ(setup.ReadReg(QStringLiteral("LANGUAGE"), QStringLiteral("DE")),
              QStringLiteral("DE"));
    EXPECT_EQ(setup.Root().Name, QStringLiteral("OTHER_ROOT"));
    EXPECT_EQ(setup.Root().Children.size(), 1u);

    setup.WriteReg(QStringLiteral("LANGUAGE"), QStringLiteral("EN"));
    // Writing does add a group, so the root now has two children.
    EXPECT_EQ(setup.Root().Children.size(), 2u);
    EXPECT_EQ(setup.ReadReg(QStringLiteral("LANGUAGE"), QStringLiteral("DE")),
              QStringLiteral("EN"));
}

TEST_F(SetupTest, AnEmptyRootIsWrittenWhole) {
    // A root with no children is saved as a self-closing element after the declaration.
    WriteFile(ProgramPath(), "<OTHER_ROOT></OTHER_ROOT>");
    ASSERT_TRUE(TSetup(Folders()).Save());
    EXPECT_EQ(FileBytes(ProgramPath()).toStdString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
              "<OTHER_ROOT/>\n");
}

TEST_F(SetupTest, TheEncodingIsTakenFromTheDeclaration) {
    // The name is in ISO-8859-1, where the byte 0xFC is ü, so the reader must follow the declared
    // encoding rather than assume UTF-8.
    WriteFile(ProgramPath(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                             "<ZOV_ROOT><RRFILE_SETUP><USER_NAME>J\xfcrgen</USER_NAME>"
                             "</RRFILE_SETUP></ZOV_ROOT>");
    TSetup setup(Folders());
    EXPECT_EQ(setup.ReadReg(QStringLiteral("USER_NAME"), QString()), QStringLiteral("J\u00fcrgen"));
}

struct BrokenCase {
    const char* name;
    QByteArray bytes;
};

class BrokenSetupTest : public test::SettingsFolders,
                        public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSetupTest, IsKeptAsACopyAndTheDefaultDocumentUsed) {
    WriteFile(ProgramPath(), GetParam().bytes);
    TSetup setup(Folders());
    // The unreadable file is copied byte for byte under kBrokenSuffix before any default is used.
    EXPECT_EQ(FileBytes(ProgramPath(kSettingsFileName + kBrokenSuffix)), GetParam().bytes);
    EXPECT_EQ(setup.ReadReg(QStringLiteral("LANGUAGE"), QStringLiteral("DE")),
              QStringLiteral("DE"));
    ASSERT_TRUE(setup.Save());
    EXPECT_TRUE(FileBytes(ProgramPath()).contains("<LANGUAGE>DE</LANGUAGE>"));
    // Saving writes a new program file and leaves the copy unchanged.
    EXPECT_EQ(FileBytes(ProgramPath(kSettingsFileName + kBrokenSuffix)), GetParam().bytes);
}

// Builds depth nested <a> elements, open tags first and then close tags. Nested(2) gives
// <a><a></a></a>.
QByteArray Nested(int depth) {
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSetupTest,
    ::testing::Values(BrokenCase{"Empty", QByteArray()},
                      BrokenCase{"Truncated", "<ZOV_ROOT><RRFILE_SETUP><LANGUAGE>EN"},
                      BrokenCase{"Garbage", QByteArray("\x00\xff\x10 not xml", 11)},
                      BrokenCase{"TwoRoots", "<A/><B/>"},
                      BrokenCase{"TooDeep", Nested(kMaxSettingsDepth + 1)},
                      BrokenCase{"TooLarge",
                                 "<A>" + QByteArray(kMaxSettingsFileSize, 'x') + "</A>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exactly kMaxSettingsDepth levels are still read, and no broken copy is made.
TEST_F(SetupTest, DeepButAllowedNestingIsRead) {
    WriteFile(ProgramPath(), Nested(kMaxSettingsDepth));
    TSetup setup(Folders());
    EXPECT_EQ(setup.Root().Name, QStringLiteral("a"));
    EXPECT_FALSE(QFile::exists(ProgramPath(kSettingsFileName + kBrokenSuffix)));
}

TEST_F(SetupTest, AFailedWriteLeavesTheOldFile) {
    WriteFile(ProgramPath(), kDefaultDocument);
    TSetup setup(Folders());
    setup.WriteReg(QStringLiteral("LANGUAGE"), QStringLiteral("EN"));
    // The read-only folder lasts until readOnly is destroyed at the end of the test.
    test::ReadOnlyFolder readOnly(fProgram.path());
    if (!readOnly.Active()) {
        GTEST_SKIP() << "the folder cannot be made read-only here";
    }
    EXPECT_FALSE(setup.Save());
    // The failed Save leaves the old bytes in place, so a half-written file never replaces the
    // settings.
    EXPECT_EQ(FileBytes(ProgramPath()), QByteArray(kDefaultDocument));
}

TEST_F(SetupTest, AReadOnlyProgramFolderSendsTheFileToTheUsersFolder) {
    WriteFile(ProgramPath(), kDefaultDocument);
    {
        // With Folders(true), the save may go to the user's folder when the program folder cannot
        // be written.
        TSetup setup(Folders(true));
        setup.WriteReg(QStringLiteral("LANGUAGE"), QStringLiteral("EN"));
        test::ReadOnlyFolder readOnly(fProgram.path());
        if (!readOnly.Active()) {
            GTEST_SKIP() << "the folder cannot be made read-only here";
        }
        ASSERT_TRUE(setup.Save());
    }
    // The program folder's file is unchanged, and rereading picks the user's file with EN in it.
    EXPECT_EQ(FileBytes(ProgramPath()), QByteArray(kDefaultDocument));
    TSetup reread(Folders(true));
    EXPECT_EQ(reread.FileName(), UserPath());
    EXPECT_EQ(reread.ReadReg(QStringLiteral("LANGUAGE"), QString()), QStringLiteral("EN"));
}

} // namespace
} // namespace zov
