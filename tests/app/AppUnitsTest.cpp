// The application's small parts that need no window of their own.
#include "app/ToolBarValues.h"
#include "app/WindowTiling.h"
#include "dialogs/ColorBox.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zov {
namespace {

// The cases show that the range given by kMinFontSize and kMaxFontSize takes 1 and 999 but not 0
// or 1000; surrounding spaces are ignored, and fractions, signs and numbers beyond int are
// refused.
TEST(ToolBarIntegerTest, AcceptsWholeNumbersInRangeOnly) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"1", 1},
        {"999", 999},
        {"0", std::nullopt},
        {"1000", std::nullopt},
        {"-4", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"4.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolBarInteger(QString::fromLatin1(c.text), kMinFontSize, kMaxFontSize),
                  c.expected)
            << c.text;
    }
}

// Together the three checks prove an exact cover: every rectangle lies inside the area, no two
// overlap, and their areas add up to the whole 900 by 600.
TEST(TileRectsTest, CoversTheAreaWithoutOverlap) {
    const QRect area(0, 0, 900, 600);
    for (const TTileDirection direction : {tdHorizontal, tdVertical}) {
        for (int count = 1; count <= 10; ++count) {
            const QList<QRect> rects = TileRects(area, count, direction);
            ASSERT_EQ(rects.size(), count);
            // A 64-bit sum avoids overflow while the areas are added up.
            long long covered = 0;
            for (qsizetype i = 0; i < rects.size(); ++i) {
                EXPECT_TRUE(area.contains(rects[i])) << count;
                covered += static_cast<long long>(rects[i].width()) * rects[i].height();
                for (qsizetype j = i + 1; j < rects.size(); ++j) {
                    EXPECT_FALSE(rects[i].intersects(rects[j])) << count << " " << i << " " << j;
                }
            }
            EXPECT_EQ(covered, 900LL * 600) << count;
        }
    }
}

TEST(TileRectsTest, FewWindowsShareTheAreaInTheirDirection) {
    const QRect area(0, 0, 900, 600);
    // Horizontal windows are stacked from top to bottom, each 600 / 3 = 200 high; vertical windows
    // stand side by side, each 900 / 2 = 450 wide.
    EXPECT_EQ(TileRects(area, 3, tdHorizontal),
              (QList<QRect>{{0, 0, 900, 200}, {0, 200, 900, 200}, {0, 400, 900, 200}}));
    EXPECT_EQ(TileRects(area, 2, tdVertical), (QList<QRect>{{0, 0, 450, 600}, {450, 0, 450, 600}}));
    // Four windows: two columns of two stacked windows, or two rows of two.
    EXPECT_EQ(TileRects(area, 4, tdHorizontal),
              (QList<QRect>{
                  {0, 0, 450, 300}, {0, 300, 450, 300}, {450, 0, 450, 300}, {450, 300, 450, 300}}));
    EXPECT_TRUE(TileRects(area, 0, tdVertical).isEmpty());
}

// SetSelected changes the colour without ColorChanged; only activated, which the combo box sends
// for a user's choice, leads to the signal.
TEST(ColorBoxTest, OnlyTheUsersChoiceCountsAsAChange) {
    TColorBox box;
    QSignalSpy changes(&box, &TColorBox::ColorChanged);
    box.SetSelected(clRed);
    EXPECT_EQ(box.Selected(), clRed);
    box.SetSelected(0x123456);
    EXPECT_EQ(box.Selected(), 0x123456);
    // 0x123456 is not in the list, so the box shows its custom entry.
    EXPECT_EQ(box.currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(changes.count(), 0);
    emit box.activated(box.findData(clBlue));
    EXPECT_EQ(box.Selected(), clBlue);
    EXPECT_EQ(changes.count(), 1);
}

TEST(CascadeRectsTest, WindowsAreAsLargeAsTheAreaAllows) {
    const QRect area(0, 0, 1000, 800);
    // Each window is the area less the total offset of the cascade: 1000 - 2 * 25 = 950 wide and
    // 800 - 2 * 25 = 750 high.
    EXPECT_EQ(CascadeRects(area, 3, 25),
              (QList<QRect>{{0, 0, 950, 750}, {25, 25, 950, 750}, {50, 50, 950, 750}}));
    EXPECT_EQ(CascadeRects(area, 1, 25), QList<QRect>{area});
    // Many windows: the cascade starts again before a window gets below half the area.
    const QList<QRect> many = CascadeRects(area, 40, 25);
    ASSERT_EQ(many.size(), 40);
    for (const QRect& rect : many) {
        EXPECT_TRUE(area.contains(rect)) << rect.x();
        EXPECT_GE(rect.height(), area.height() / 2);
    }
    // A round of 17 windows still leaves 800 - 16 * 25 = 400, half the height, so window 17 starts
    // the next round at the corner.
    EXPECT_EQ(many[17].topLeft(), QPoint(0, 0));
    EXPECT_TRUE(CascadeRects(area, 0, 25).isEmpty());
}

} // namespace
} // namespace zov
