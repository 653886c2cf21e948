// The Help menu: the help window, its error box, and the modal About window.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "gui/mainwindow/AboutDialog.h"
#include "gui/platform/HelpViewer.h"
#include "support/GuiTestSupport.h"

namespace prm::gui::test {
namespace {

using HelpAboutTest = MainWindowTest;

TEST_F(HelpAboutTest, MissingHelpFileGivesTheBoxWithItsFullPath)
{
    ShowIdle();
    boxes->Expect(BoxAnswer::Ok);
    Find<QAction>("helpAction")->trigger();
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Error);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Ошибка при вызове справки"));
    EXPECT_EQ(boxes->Last().text, QStringLiteral("Ошибка при вызове справки.\r\rВозможно, не найден файл справки\r") +
                                      programDir + QStringLiteral("/prm.hlp\r"));
    EXPECT_EQ(main->findChild<HelpWindow*>(), nullptr);
}

TEST_F(HelpAboutTest, ShippedHelpFileOpensInTheHelpWindowEvenDuringACheck)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRM_SOURCE_DIR "/data/prm.hlp"), hlpPath));
    ShowMain();  // the check window is open: Help stays available
    ASSERT_TRUE(MenuOn("helpMenu"));
    Find<QAction>("helpAction")->trigger();
    auto* help = main->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow()) << "the help window is no child of the workspace";
    EXPECT_EQ(main->childWindowCount(), 1);
    const QString text = help->browser()->toPlainText();
    for (const char* expected : {"Проверить файл формул", "Таблица 1. i>0", "оп", "Отсутствует файл формул"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // A second request reuses the same window.
    Find<QAction>("helpAction")->trigger();
    EXPECT_EQ(main->findChildren<HelpWindow*>().size(), 1);
}

TEST_F(HelpAboutTest, AboutIsModalAndClosesWithOk)
{
    ShowIdle();
    bool seen = false;
    bool mainBlocked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!about || seen)
            return;
        seen = true;
        mainBlocked = about->windowModality() == Qt::ApplicationModal;
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    poll.start();
    QTimer::singleShot(3000, [&] {
        if (auto* modal = QApplication::activeModalWidget())
            modal->close();  // never hang: the test fails below instead
    });
    Find<QAction>("aboutAction")->trigger();
    poll.stop();
    ASSERT_TRUE(seen) << "the About window did not open modally";
    EXPECT_TRUE(mainBlocked);
}

TEST(AboutWindow, HasItsCaptionSizeAndLines)
{
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    EXPECT_TRUE(about.isModal());
    EXPECT_EQ(about.size(), QSize(465, 295));
    auto label = [&](const char* name) { return about.findChild<QLabel*>(QString::fromLatin1(name)); };
    EXPECT_EQ(label("titleLabel")->text(), QStringLiteral("Расчет параметров конструкций "));
    EXPECT_EQ(label("sourcesCaption")->text(), QStringLiteral("Программа создана в соответствии с:"));
    EXPECT_FALSE(label("emblemLabel")->pixmap().isNull());
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("okButton"))->text(), QStringLiteral("OK"));
}

}  // namespace
}  // namespace prm::gui::test
