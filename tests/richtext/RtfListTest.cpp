// Bullet and numbered lists of both RTF forms read into QTextList.
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "support/RtfTestDocument.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace zov::test {
namespace {

using enum QTextListFormat::Style;

// A paragraph as a reader sees it: its list is told by the order in which the
// document's lists first appear (-1: none).
struct TItem {
    QString text;
    // Undefined style, indent 0 and list -1 mark a paragraph outside any list.
    QTextListFormat::Style style = ListStyleUndefined;
    int indent = 0;
    int list = -1;

    // Defaulted equality lets EXPECT_EQ compare whole item vectors. PrintTo makes a mismatch print
    // as text.
    bool operator==(const TItem&) const = default;
};

void PrintTo(const TItem& item, std::ostream* out) {
    *out << '"' << item.text.toStdString() << "\" style " << item.style << " indent " << item.indent
         << " list " << item.list;
}

std::vector<TItem> ItemsOf(const QTextDocument& document) {
    std::vector<TItem> items;
    QHash<const QTextList*, int> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TItem item{block.text()};
        if (const QTextList* list = block.textList()) {
            item.style = list->format().style();
            item.indent = list->format().indent();
            // A list not yet seen gets the next index, the current map size, and keeps it. The
            // first list met is 0, the second 1, and a later block of the first list reads 0
            // again.
            item.list = lists.value(list, static_cast<int>(lists.size()));
            lists.insert(list, item.list);
        }
        items.push_back(item);
    }
    return items;
}

// Word processors' list tables: list 100 bullets (disc, circle, square), list 200
// numbers (decimal, lower alpha, lower roman, upper alpha, upper roman);
// "\ls1" is list 100, "\ls2" list 200.
QByteArray WordRtf(const QByteArray& body) {
    // The body follows a \pard\plain reset in font 0 at \fs24, twelve-point text, and is closed by
    // a final \par. List 200's last two levels carry only a number format, and the starred
    // \levelmarker group is one the reader has to skip.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}"
           "{\\f2 Courier New;}{\\f3\\fcharset2 Wingdings;}}\r\n"
           "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid"
           "{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\levelstartat1\\levelfollow0"
           "{\\leveltext\\leveltemplateid2\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}"
           "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01o;}{\\levelnumbers;}\\f2}"
           "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3929 ?;}{\\levelnumbers;}"
           "\\f3}{\\listname ;}\\listid100}\r\n"
           "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
           "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01.;}}"
           "{\\listlevel\\levelnfc2{\\leveltext\\'02\\'02.;}}{\\listlevel\\levelnfc3}"
           "{\\listlevel\\levelnfc1}{\\*\\levelmarker x}\\listid200}}\r\n"
           "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
           "{\\listoverride\\listid200\\listoverridecount0\\ls2}}\r\n"
           "\\pard\\plain\\f0\\fs24 " +
           body + "\\par}";
}

struct TListCase {
    const char* name;
    QByteArray rtf;
    std::vector<TItem> items;
};

void PrintTo(const TListCase& c, std::ostream* out) {
    *out << c.name;
}

// Each TListCase is one parameter. PrintTo names the case in test output.
class RtfListTest : public ::testing::TestWithParam<TListCase> {};

TEST_P(RtfListTest, ReadsListItems) {
    QTextDocument document;
    // ReadRtf's result is ignored here; only the blocks it produced are compared.
    ReadRtf(GetParam().rtf, document);
    EXPECT_EQ(ItemsOf(document), GetParam().items);
}

// The older paragraph-numbering form is a \pntext group with the visible bullet and a tab,
// followed by a starred \pn group describing a bullet level.
constexpr char kRichEditBullet[] =
    "{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}";

// In this form numbering carries over paragraphs until \pard. "two" has only \pntext yet stays in
// list 0, and "after" has no list. The bullet text picks the shape. A \pard between two numbered
// paragraphs gives separate lists. \pnlvl sets the indent, and paragraphs at the same level rejoin
// their list, as "top2" joins "top". Level 99 is not taken, so "absurd" reads as level 1 in list
// 0. The same bullet after \pard starts list 1.
INSTANTIATE_TEST_SUITE_P(
    RichEdit, RtfListTest,
    ::testing::Values(
        TListCase{"Bullets",
                  RichEditRtf(QByteArray(kRichEditBullet) + "\\fi-720\\li720 one\\par"
                                                            "{\\pntext\\f0\\'B7\\tab}two\\par"
                                                            "\\pard after"),
                  {{"one", ListDisc, 1, 0}, {"two", ListDisc, 1, 0}, {"after"}}},
        TListCase{"BulletShapes",
                  RichEditRtf("{\\*\\pn\\pnlvlblt{\\pntxtb o}}circle\\par\\pard"
                              "{\\*\\pn\\pnlvlblt\\pnf3{\\pntxtb\\u-3929 ?}}square"),
                  {{"circle", ListCircle, 1, 0}, {"square", ListSquare, 1, 1}}},
        TListCase{"Numbers",
                  RichEditRtf("{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1"
                              "\\pndec{\\pntxta.}}\\fi-360\\li360 first\\par"
                              "{\\pntext\\f0 2.\\tab}second"),
                  {{"first", ListDecimal, 1, 0}, {"second", ListDecimal, 1, 0}}},
        TListCase{
            "NumberStyles",
            RichEditRtf("{\\pntext a.\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta.}}a\\par\\pard"
                        "{\\pntext A.\\tab}{\\*\\pn\\pnlvlbody\\pnucltr{\\pntxta.}}b\\par\\pard"
                        "{\\pntext i.\\tab}{\\*\\pn\\pnlvlbody\\pnlcrm{\\pntxta.}}c\\par\\pard"
                        "{\\pntext I.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxta.}}d"),
            {{"a", ListLowerAlpha, 1, 0},
             {"b", ListUpperAlpha, 1, 1},
             {"c", ListLowerRoman, 1, 2},
             {"d", ListUpperRoman, 1, 3}}},
        TListCase{
            "BulletsThenNumbers",
            RichEditRtf(QByteArray(kRichEditBullet) +
                        "b1\\par{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}n1\\par"
                        "{\\pntext 2.\\tab}n2\\par\\pard plain"),
            {{"b1", ListDisc, 1, 0},
             {"n1", ListDecimal, 1, 1},
             {"n2", ListDecimal, 1, 1},
             {"plain"}}},
        TListCase{"OutlineLevels",
                  RichEditRtf("{\\*\\pn\\pnlvl1\\pndec}top\\par{\\*\\pn\\pnlvl3\\pnlcrm}deep\\par"
                              "{\\*\\pn\\pnlvl1\\pndec}top2\\par{\\*\\pn\\pnlvl99\\pndec}absurd"),
                  {{"top", ListDecimal, 1, 0},
                   {"deep", ListLowerRoman, 3, 1},
                   {"top2", ListDecimal, 1, 0},
                   {"absurd", ListDecimal, 1, 0}}},
        TListCase{"ListEndsAtPard",
                  RichEditRtf(QByteArray(kRichEditBullet) + "one\\par\\pard two\\par" +
                              kRichEditBullet + "three"),
                  {{"one", ListDisc, 1, 0}, {"two"}, {"three", ListDisc, 1, 1}}}));

// \ilvl picks the level inside the \ls list, and the indent is the level plus one. Each level
// becomes its own QTextList, so "pear" back at level 0 rejoins list 0. A \listtext that opens with
// its own \pard\plain still leaves the item in the list. \ilvl99 and \ilvl-1 keep level 1, while
// \ls-5 and \ls0 give no list. For the unknown \ls99999, the \listtext text stays in the
// paragraph.
INSTANTIATE_TEST_SUITE_P(
    WordProcessor, RtfListTest,
    ::testing::Values(
        TListCase{"NestedBullets",
                  WordRtf("{\\listtext\\f1 \\u-3913 ?\\tab}\\ls1\\ilvl0\\fi-360\\li720 apple\\par"
                          "{\\listtext\\f2 o\\tab}\\ls1\\ilvl1 seed\\par"
                          "{\\listtext\\f3 \\u-3929 ?\\tab}\\ls1\\ilvl2 core\\par"
                          "{\\listtext\\f1 \\u-3913 ?\\tab}\\ls1\\ilvl0 pear\\par\\pard plain"),
                  {{"apple", ListDisc, 1, 0},
                   {"seed", ListCircle, 2, 1},
                   {"core", ListSquare, 3, 2},
                   {"pear", ListDisc, 1, 0},
                   {"plain"}}},
        TListCase{"NumberStyles",
                  WordRtf("\\pard\\ls2{\\listtext 1.\\tab}one\\par\\ilvl1{\\listtext a.\\tab}a\\par"
                          "\\ilvl2 i\\par\\ilvl3 A\\par\\ilvl4 I"),
                  {{"one", ListDecimal, 1, 0},
                   {"a", ListLowerAlpha, 2, 1},
                   {"i", ListLowerRoman, 3, 2},
                   {"A", ListUpperAlpha, 4, 3},
                   {"I", ListUpperRoman, 5, 4}}},
        TListCase{"TextFirstThenList",
                  WordRtf("{\\listtext\\pard\\plain\\f1 \\u-3913 ?\\tab}\\ilvl0\\ls1 \\li720 item"),
                  {{"item", ListDisc, 1, 0}}},
        TListCase{"BulletsThenNumbers",
                  WordRtf("\\ls1 b\\par\\ls2 n\\par\\pard p"),
                  {{"b", ListDisc, 1, 0}, {"n", ListDecimal, 1, 1}, {"p"}}},
        TListCase{"AbsurdNumbersIgnored",
                  WordRtf("\\ls1\\ilvl1\\ilvl99\\ilvl-1 kept\\par\\pard\\ls-5 none\\par"
                          "{\\listtext 9.\\tab}\\ls99999 unknown\\par\\pard\\ls0 zero"),
                  {{"kept", ListCircle, 2, 0}, {"none"}, {"9.\tunknown"}, {"zero"}}}));

// Builds count lists of twenty levels each, all with \levelnfc4, plus one override per list. The
// body uses \ls1 at level 8 and then \ls with the last number.
QByteArray ManyLists(int count) {
    QByteArray rtf = "{\\rtf1{\\*\\listtable";
    for (int i = 1; i <= count; ++i) {
        rtf += "{\\list" + QByteArray("{\\listlevel\\levelnfc4}").repeated(20) + "\\listid" +
               QByteArray::number(i) + "}";
    }
    rtf += "}{\\*\\listoverridetable";
    for (int i = 1; i <= count; ++i) {
        rtf += "{\\listoverride\\listid" + QByteArray::number(i) + "\\ls" + QByteArray::number(i) +
               "}";
    }
    return rtf + "}\\ls1\\ilvl8 first\\par\\ls" + QByteArray::number(count) + " last}";
}

TEST(RtfListTables, AreBounded) {
    QTextDocument document;
    ReadRtf(ManyLists(2000), document);
    // \levelnfc4 reads as lower alpha, as in the NumberStyles case, and level 8 gives indent 9.
    // With 2000 lists, the reader still keeps list 1 but gives "last" no list.
    EXPECT_EQ(ItemsOf(document), (std::vector<TItem>{{"first", ListLowerAlpha, 9, 0}, {"last"}}));
}

TEST(RtfListTables, TruncatedDefinitionsEndInAPartialDocument) {
    // Each input stops inside an open group: a list level, an override, a \pn bullet text or a
    // \listtext. ReadRtf reports rrPartial instead of failing.
    for (const QByteArray& rtf :
         {QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01"),
          QByteArray("{\\rtf1{\\*\\listoverridetable{\\listoverride\\listid1\\ls1"),
          QByteArray("{\\rtf1 a{\\*\\pn\\pnlvlblt{\\pntxtb\\u-3913"),
          QByteArray("{\\rtf1{\\listtext 1.")}) {
        QTextDocument document;
        EXPECT_EQ(ReadRtf(rtf, document), rrPartial) << rtf.constData();
    }
}

} // namespace
} // namespace zov::test

namespace zov {
namespace {

// The rich-edit control's "enclosed" numbers, "(1)", keep the text around the number
// through a read and a write; a list of plain "1." numbers after them is another list.
TEST(RtfPnNumbers, KeepTheirTextBeforeAndAfter) {
    // \pntxtb gives the text before the number and \pntxta the text after it. After \pard, a
    // definition with only "." after the number starts another list that begins again at 1.
    const QByteArray rtf =
        "{\\rtf1{\\pntext (1)\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0"
        "{\\pntxtb (}{\\pntxta )}}\\fi-360\\li720 one\\par"
        "{\\pntext (2)\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0"
        "{\\pntxtb (}{\\pntxta )}}\\fi-360\\li720 two\\par"
        "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0"
        "{\\pntxta .}}\\fi-360\\li720 plain\\par}";
    QTextDocument document;
    ReadRtf(rtf, document);
    // Each block is prefixed with its list's itemText, so the rendered number with its surrounding
    // text is compared, not just the style.
    const auto items = [](const QTextDocument& d) {
        QStringList texts;
        for (QTextBlock block = d.begin(); block.isValid(); block = block.next()) {
            const QTextList* list = block.textList();
            texts << (list != nullptr ? list->itemText(block) : QString()) + block.text();
        }
        return texts;
    };
    const QStringList expected{QStringLiteral("(1)one"), QStringLiteral("(2)two"),
                               QStringLiteral("1.plain")};
    EXPECT_EQ(items(document), expected);
    // The writer must emit both the before and after texts, so a second read gives the same three
    // strings.
    const QByteArray written = WriteRtf(document);
    EXPECT_TRUE(written.contains("{\\pntxtb (}{\\pntxta )}")) << written.constData();
    QTextDocument again;
    ReadRtf(written, again);
    EXPECT_EQ(items(again), expected);
}

// Word processors give the text around a level's number in "\\leveltext".
TEST(RtfListTables, KeepTheTextAroundTheNumber) {
    // The level text puts parentheses around the number, and \levelstartat1 starts at 1. "two" has
    // no \pard before it, so it keeps \ls1 and reads (2).
    const QByteArray rtf =
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1"
        "{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}}\\listid7}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
        "\\pard\\ls1\\ilvl0 one\\par two\\par}";
    QTextDocument document;
    ReadRtf(rtf, document);
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        texts << (list != nullptr ? list->itemText(block) : QString()) + block.text();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("(1)one"), QStringLiteral("(2)two")}));
}

} // namespace
} // namespace zov
