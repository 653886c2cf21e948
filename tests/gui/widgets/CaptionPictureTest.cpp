#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "gui/widgets/CaptionPicture.h"

namespace prm::gui::test {

namespace {

ResultTables Created()
{
    ResultTables tables;
    CreateResultTables(tables);
    return tables;
}

const ColumnCaption& CaptionOf(const ResultTables& tables, int table, const char* name)
{
    return tables.Tab(table).Column(name)->caption;
}

}  // namespace

TEST(CaptionPicture, SuperscriptStartsAlongTheSubscriptByTheTablesFactor)
{
    const ResultTables tables = Created();
    // "rl" of Table 1: r, the subscript i, the superscript l half-way along the subscript.
    const auto rl = CaptionPicture::layOut(CaptionOf(tables, 1, "rl"), 0.5, 10, 50);
    ASSERT_EQ(rl.runs.size(), 3u);
    EXPECT_EQ(rl.runs[1].box.left(), rl.mainEnd);
    EXPECT_EQ(rl.superscriptStart,
              rl.mainEnd + static_cast<int>(std::nearbyint((rl.subscriptEnd - rl.mainEnd) * 0.5)));
    EXPECT_GT(rl.superscriptStart, rl.mainEnd);
    EXPECT_LT(rl.superscriptStart, rl.subscriptEnd);
    // Table 5's factor: the superscript of "SLсвкэ" starts a tenth of the way.
    const auto sl = CaptionPicture::layOut(CaptionOf(tables, 5, "SLсвкэ"), 0.1, 10, 50);
    EXPECT_EQ(sl.superscriptStart,
              sl.mainEnd + static_cast<int>(std::nearbyint((sl.subscriptEnd - sl.mainEnd) * 0.1)));
}

TEST(CaptionPicture, MeasuringPassGivesTopHeightAndWidthOfTheDrawing)
{
    const ResultTables tables = Created();
    const ColumnCaption& caption = CaptionOf(tables, 2, "Lкр");
    const auto measured = CaptionPicture::layOut(caption, 0.5, 10, 50);
    EXPECT_EQ(measured.top, 5);
    const int subscriptHeight = measured.runs[1].box.height();
    const int mainHeight = measured.runs[0].box.height();
    EXPECT_EQ(measured.height, 5 + std::max(15 + subscriptHeight, mainHeight));

    const CaptionPicture picture = CaptionPicture::render(caption, 0.5, Qt::lightGray);
    EXPECT_EQ(picture.size(), QSize(measured.width, measured.height));
    // Drawn from top 5: the main text there, the subscript lowered by 0.3 of the height.
    EXPECT_EQ(picture.runs()[0].box.top(), 5);
    EXPECT_EQ(picture.runs()[1].box.top(), 5 + static_cast<int>(std::nearbyint(measured.height * 0.3)));
    EXPECT_EQ(picture.runs()[0].colour, QColor(Qt::black));
    EXPECT_EQ(picture.runs()[1].colour, QColor(0, 0, 255));
    EXPECT_TRUE(picture.runs()[1].font.bold() && picture.runs()[1].font.italic());
    EXPECT_EQ(picture.runs()[0].font.pointSize(), 18);
    EXPECT_EQ(picture.runs()[1].font.pointSize(), 13);
}

TEST(CaptionPicture, SymbolPartsAreGreekAndEmptyCaptionsGiveEmptyPictures)
{
    const ResultTables tables = Created();
    const CaptionPictures pictures(tables, Qt::lightGray);
    EXPECT_TRUE(pictures.at(1, 18).isEmpty());  // "Э"
    EXPECT_TRUE(pictures.at(1, 19).isEmpty());  // "Ээi"
    EXPECT_EQ(pictures.at(1, 18).size(), QSize());
    EXPECT_FALSE(pictures.at(1, 17).isEmpty());
    EXPECT_TRUE(pictures.at(10, 0).isEmpty());

    const struct {
        int table;
        int column;
        const char* text;
    } greek[] = {{2, 8, "λ"}, {3, 7, "Σ"}, {9, 8, "τ"}, {8, 3, "ρ"}};
    for (const auto& g : greek)
        EXPECT_EQ(pictures.at(g.table, g.column).runs()[0].text, QString::fromUtf8(g.text)) << g.text;
}

TEST(CaptionPicture, PaintsTheSameAtEveryScale)
{
    const ResultTables tables = Created();
    const CaptionPicture picture = CaptionPicture::render(CaptionOf(tables, 9, "fс"), 0.1, Qt::lightGray);
    auto inkOf = [&picture](qreal scale) {
        QImage image(picture.size() * scale, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.paint(painter, {});
        painter.end();
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue += image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 80;
        return blue;
    };
    // Drawn from text, not scaled from pixels: twice the scale, about four times the ink.
    const int one = inkOf(1);
    const int two = inkOf(2);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 3 * one);
}

}  // namespace prm::gui::test
