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

TEST_F(HelpAboutTest, MissingHelpFileGivesTheBoxWithTheFullPathOfEveryPlaceSearched)
{
    ShowIdle();
    boxes->Expect(BoxAnswer::Ok);
    Find<QAction>("helpAction")->trigger();
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Error);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Ошибка при вызове справки"));
    EXPECT_EQ(boxes->Last().text, QStringLiteral("Ошибка при вызове справки.\r\rВозможно, не найден файл справки\r") +
                                      hlpPath + QStringLiteral("\r") + userDir + QStringLiteral("/prm.hlp\r") +
                                      installedDir + QStringLiteral("/prm.hlp\r"));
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

TEST_F(HelpAboutTest, InstalledHelpFileOpensWhenNoneLiesBesideTheProgram)
{
    const QString installed = installedDir + QStringLiteral("/prm.hlp");
    WriteFile(installed, ReadFile(QStringLiteral(PRM_SOURCE_DIR "/data/prm.hlp")));
    ShowIdle();
    EXPECT_EQ(main->helpFilePath(), installed);
    Find<QAction>("helpAction")->trigger();
    auto* help = main->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Проверить файл формул")));
}

TEST_F(HelpAboutTest, AboutIsModalAndClosesWithOk)
{
    ShowIdle();
    bool seen = false;
    bool mainBlocked = false;
    QString formulaFileShown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!about || seen)
            return;
        seen = true;
        mainBlocked = about->windowModality() == Qt::ApplicationModal;
        formulaFileShown = about->findChild<QLabel*>(QStringLiteral("formulaFileLabel"))->toolTip();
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
    EXPECT_EQ(formulaFileShown, iniPath) << "the file the check read";
}

TEST(AboutWindow, HasItsCaptionSizeAndLines)
{
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    EXPECT_TRUE(about.isModal());
    EXPECT_EQ(about.size(), QSize(465, 335));
    auto label = [&](const char* name) { return about.findChild<QLabel*>(QString::fromLatin1(name)); };
    EXPECT_EQ(label("titleLabel")->text(), QStringLiteral("Расчет параметров конструкций "));
    EXPECT_EQ(label("sourcesCaption")->text(), QStringLiteral("Программа создана в соответствии с:"));
    EXPECT_FALSE(label("emblemLabel")->pixmap().isNull());
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("okButton"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(label("formulaFileCaption")->text(), QStringLiteral("Файл формул:"));
    EXPECT_EQ(label("formulaFileLabel")->text(), QStringLiteral("не найден"));
    EXPECT_EQ(label("helpFileLabel")->text(), QStringLiteral("не найден"));
}

TEST(AboutWindow, NamesTheFilesInUseShortenedToFit)
{
    const QString shortPath = QStringLiteral("/usr/share/prm/prm.ini");
    const QString longPath = QStringLiteral("/home/student/") + QString(200, QLatin1Char('x')) + QStringLiteral("/prm.hlp");
    AboutDialog about(shortPath, longPath);
    auto* formulaFile = about.findChild<QLabel*>(QStringLiteral("formulaFileLabel"));
    auto* helpFile = about.findChild<QLabel*>(QStringLiteral("helpFileLabel"));
    EXPECT_EQ(formulaFile->text(), shortPath);
    EXPECT_TRUE(helpFile->text().startsWith(QStringLiteral("/home/student/")));
    EXPECT_TRUE(helpFile->text().endsWith(QStringLiteral("/prm.hlp")));
    EXPECT_LE(helpFile->fontMetrics().horizontalAdvance(helpFile->text()), helpFile->width());
    EXPECT_EQ(helpFile->toolTip(), longPath);
}

}  // namespace
}  // namespace prm::gui::test
