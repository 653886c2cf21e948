#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "gui/widgets/TextViewer.h"

namespace prm::gui::test {

namespace {

constexpr QChar BreakMark(0x200B);

}  // namespace

TEST(TextViewer, BreaksFormulasAfterOperatorsOnlyBetweenOperands)
{
    const struct {
        const char* line;
        const char* broken;  // "|" where a break may come
    } cases[] = {
        {"N[i]*2+1", "N[i]*|2+|1"},
        {"N[i-1]/M[i+1]", "N[i-1]/|M[i+1]"},       // an index stays whole
        {"1,5E-7*h^2", "1,5E-7*|h^|2"},             // so does an exponent
        {"-5*(-a)", "-5*|(-a)"},                    // a sign is no operator
        {"12)  Kопт[i] = a-", "12)  Kопт[i] = a-"},  // nothing follows
    };
    for (const auto& c : cases) {
        QString expected = QString::fromUtf8(c.broken);
        expected.replace(QLatin1Char('|'), BreakMark);
        EXPECT_EQ(TextViewer::WithBreaksAfterOperators(QString::fromUtf8(c.line)), expected) << c.line;
    }
}

TEST(TextViewer, LongLinesWrapWithTheirNumbersHangingAndNoSideScrolling)
{
    const QStringList lines = {
        QStringLiteral("Используемый принцип компоновки: общепроцессорный"),
        QStringLiteral("1)  Параметр 'Kопт[i]', i=4 : Использование неопределенного выражения или ошибка в формуле"),
        QStringLiteral("12)  Lкр = ((N[i]*200/Ээ[i])^0,5*МЛР/1000+0,25*K[i]^0,5+ABS((N[i]*200/Ээ[i])^0,5*МЛР/1000-"
                       "0,25*K[i]^0,5))/2"),
    };
    for (const TextViewer::Font font : {TextViewer::Font::Proportional, TextViewer::Font::FixedPitch}) {
        TextViewer viewer(nullptr, QStringLiteral("viewer"), lines, font);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        ASSERT_EQ(viewer.width(), 500);
        EXPECT_EQ(viewer.lines(), lines);
        if (const QString folder = qEnvironmentVariable("PRM_SCREENSHOT_DIR"); !folder.isEmpty())
            viewer.grab().save(QStringLiteral("%1/viewer-%2.png").arg(folder).arg(int(font)));
        QTextEdit* view = viewer.view();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_LE(view->document()->size().width(), view->viewport()->width());

        const QFontMetricsF metrics(view->font());
        for (int b = 1; b < 3; ++b) {
            SCOPED_TRACE(b);
            const QTextBlock block = view->document()->findBlockByNumber(b);
            const QTextLayout* layout = block.layout();
            ASSERT_GT(layout->lineCount(), 1) << "the line does not wrap";
            const QString number = lines[b].left(lines[b].indexOf(QLatin1Char(')')) + 3);
            for (int i = 1; i < layout->lineCount(); ++i)
                EXPECT_NEAR(layout->lineAt(i).x(), metrics.horizontalAdvance(number), 1.0) << "line " << i;
            // Every line but the last ends at a blank or after an operator.
            const QString text = block.text();
            for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const QChar last = text[line.textStart() + line.textLength() - 1];
                EXPECT_TRUE(last == QLatin1Char(' ') || last == BreakMark) << "line " << i << " ends in " << int(last.unicode());
            }
        }
    }
}

}  // namespace prm::gui::test
