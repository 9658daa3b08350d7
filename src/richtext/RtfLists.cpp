/*
 * Maps RTF list numbering codes and bullet characters to Qt list styles, and collects the list and
 * override tables so that a paragraph's "\ls" and "\ilvl" can later be resolved to a style and the
 * text around its number. TRtfListTable must be fed in group order: BeginList, then BeginLevel
 * with SetLevelNumbering and SetLevelText for each level, then SetListId and EndList; overrides
 * likewise go through BeginOverride, the setters and EndOverride. A lookup goes from the override
 * number to a list id, and from there to that list's per-level arrays.
 */
#include "RtfLists.h"

namespace zov {
namespace {

// "\levelnfc" values with a style of their own.
enum TRtfLevelNfc : uint8_t {
    lnDecimal = 0,
    lnUpperRoman = 1,
    lnLowerRoman = 2,
    lnUpperLetter = 3,
    lnLowerLetter = 4,
    lnBullet = 23
};

} // namespace

bool IsRtfBulletStyle(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Any value not listed, including 0 and negative values, gives ListDecimal; 23 gives ListDisc, and
// SetLevelText later refines that disc to the bullet's own shape.
QTextListFormat::Style RtfNumberingStyle(int levelNfc) {
    switch (levelNfc) {
    case lnUpperRoman:
        return QTextListFormat::ListUpperRoman;
    case lnLowerRoman:
        return QTextListFormat::ListLowerRoman;
    case lnUpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case lnLowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case lnBullet:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

QTextListFormat::Style RtfBulletStyle(QChar bullet) {
    switch (bullet.unicode()) {
    case u'o':
    case 0x25CB: // white circle
    case 0x25E6: // white bullet
    case 0xF06F: // "o" in a symbol font
        return QTextListFormat::ListCircle;
    case 0x00A7: // the square of Wingdings, read as a Windows-1252 byte
    case 0xF0A7:
    case 0xF06E: // "n" in Wingdings
    case 0x25A0:
    case 0x25AA:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

// A bullet whose character was never set has code 0, which falls to the default case and gives a
// disc.
QTextListFormat::Style TRtfPnList::Style() const {
    return bullet ? RtfBulletStyle(bulletCharacter) : numbering;
}

// A list with no levels is stored as nine decimal levels, and a list without "\listid" is stored
// under id 0.
void TRtfListTable::BeginList() {
    fLevels.fill(QTextListFormat::ListDecimal);
    fLevelTexts.fill(TRtfNumberText{});
    fLevelCount = 0;
    fLevelOpen = false;
    fListId = 0;
}

void TRtfListTable::BeginLevel() {
    // From the tenth level on, fLevelOpen stays false and fLevelCount stays at 9, so the setters
    // ignore that level and fLevelCount - 1 remains a valid index.
    fLevelOpen = fLevelCount < kRtfMaxListLevels;
    if (fLevelOpen) {
        ++fLevelCount;
    }
}

void TRtfListTable::SetLevelNumbering(int levelNfc) {
    if (fLevelOpen) {
        fLevels[fLevelCount - 1] = RtfNumberingStyle(levelNfc);
    }
}

void TRtfListTable::SetLevelText(const QString& text) {
    if (!fLevelOpen || text.isEmpty()) {
        return;
    }
    // Its length first, as a control character, then the text with the levels' numbers
    // as the characters 0 to 8.
    const bool counted = text.front().unicode() < u' ';
    // A counted text is cut to its stated length. For example, "\x03(\x00)" gives the body
    // "(\x00)". If the stated length exceeds the text, mid simply stops at the end.
    const QString body = counted ? text.mid(1, text.front().unicode()) : text;
    // Only a level already set to a bullet style by "\levelnfc23" takes its shape from the text.
    if (IsRtfBulletStyle(fLevels[fLevelCount - 1])) {
        if (!body.isEmpty()) {
            fLevels[fLevelCount - 1] = RtfBulletStyle(body.front());
        }
        return;
    }
    // Characters below 9 are the level placeholders. Only the text before the first one and after
    // the last one is kept; for "\x00.\x01.", before is "" and after is ".". A text with no
    // placeholder leaves both unset, so the style's own text is used.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i].unicode() < kRtfMaxListLevels) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first >= 0) {
        fLevelTexts[fLevelCount - 1] = {body.left(first), body.mid(last + 1)};
    }
}

void TRtfListTable::SetListId(int id) {
    fListId = id;
}

void TRtfListTable::EndList() {
    // A list id that is already stored is always replaced; a new id is dropped once the table
    // holds kMaxLists lists.
    if (fLists.contains(fListId) || fLists.size() < kMaxLists) {
        fLists.insert(fListId, fLevels);
        fTexts.insert(fListId, fLevelTexts);
    }
    fLevelOpen = false;
}

void TRtfListTable::BeginOverride() {
    fOverrideListId = 0;
    fOverrideNumber = 0;
}

void TRtfListTable::SetOverrideListId(int id) {
    fOverrideListId = id;
}

void TRtfListTable::SetOverrideNumber(int number) {
    fOverrideNumber = number;
}

void TRtfListTable::EndOverride() {
    // The same cap applies to overrides: an existing "\ls" number is replaced, and a new one is
    // dropped once the table is full.
    if (fOverrides.contains(fOverrideNumber) || fOverrides.size() < kMaxOverrides) {
        fOverrides.insert(fOverrideNumber, fOverrideListId);
    }
}

const int* TRtfListTable::ListIdOf(int overrideNumber, int level) const {
    const auto override = fOverrides.constFind(overrideNumber);
    // The level check here keeps the [level] indexing in Find and NumberText in range. The pointer
    // points into fOverrides and stays valid only until the next insert.
    return override == fOverrides.cend() || level < 0 || level >= kRtfMaxListLevels ? nullptr
                                                                                    : &*override;
}

QTextListFormat::Style TRtfListTable::Find(int overrideNumber, int level) const {
    const int* id = ListIdOf(overrideNumber, level);
    const auto list = id != nullptr ? fLists.constFind(*id) : fLists.cend();
    // An unknown override, or an override that refers to a list never stored, gives
    // ListStyleUndefined.
    return list != fLists.cend() ? (*list)[level] : QTextListFormat::ListStyleUndefined;
}

TRtfNumberText TRtfListTable::NumberText(int overrideNumber, int level) const {
    const int* id = ListIdOf(overrideNumber, level);
    const auto texts = id != nullptr ? fTexts.constFind(*id) : fTexts.cend();
    return texts != fTexts.cend() ? (*texts)[level] : TRtfNumberText{};
}

} // namespace zov
