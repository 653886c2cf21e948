// The Help menu: the help window, its error box, and the modal About window.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

#include "gui/mainwindow/AboutDialog.h"
#include "gui/mainwindow/StageRegistry.h"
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

TEST_F(HelpAboutTest, HelpWindowClosesWithEscAndCtrlW)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRM_SOURCE_DIR "/data/prm.hlp"), hlpPath));
    ShowIdle();
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        Find<QAction>("helpAction")->trigger();
        auto* help = main->findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keySequence(help->browser(), keys);
        EXPECT_FALSE(help->isVisible()) << keys.toString().toStdString();
    }
}

namespace {

// The help as its window shows it, one paragraph (or list item, or table cell) a line.
QStringList HelpParagraphs()
{
    QTextDocument help;
    help.setHtml(QString::fromStdString(ReadFile(QStringLiteral(PRM_SOURCE_DIR "/data/prm.hlp"))));
    QStringList paragraphs;
    for (QTextBlock block = help.begin(); block.isValid(); block = block.next())
        paragraphs << block.text().simplified();
    return paragraphs;
}

// The commands prm-cli knows, from its usage line ("usage: prm-cli eval|check|... [options]").
QStringList PrmCliCommands()
{
    QProcess cli;
    cli.start(QStringLiteral(PRM_CLI), {});
    if (!cli.waitForFinished(10000))
        return {};
    const QString usage = QString::fromUtf8(cli.readAllStandardError());
    const QString prefix = QStringLiteral("usage: prm-cli ");
    if (!usage.startsWith(prefix))
        return {};
    return usage.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).split(QLatin1Char('|'));
}

}  // namespace

// A command added to the menus, to a table stage or to prm-cli fails here until the help has a
// paragraph that begins with its name and goes on to say what it does.
TEST_F(HelpAboutTest, HelpHasAParagraphForEveryMenuCommandStageButtonAndPrmCliCommand)
{
    ShowIdle();
    QStringList names;
    for (QAction* menu : main->menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (!item->isSeparator())
                names << QString(menu->text()).remove(QLatin1Char('&')) + QStringLiteral(" | ") +
                             QString(item->text()).remove(QLatin1Char('&'));
        }
    }
    StartCalculation();
    const StageFactory programStages = ProgramStageFactory();
    for (int code : StageOrder) {
        if (!IsTableStage(code))
            continue;
        const std::unique_ptr<StageWindow> stage(programStages(code, *main));
        ASSERT_NE(stage, nullptr) << code;
        for (const QPushButton* button : stage->findChildren<QPushButton*>()) {
            const QString name = QStringLiteral("«") + QString(button->text()).remove(QLatin1Char('&')).simplified() +
                                 QStringLiteral("»");
            if (!names.contains(name))
                names << name;
        }
    }
    const QStringList commands = PrmCliCommands();
    ASSERT_GE(commands.size(), 4) << "prm-cli's usage line";
    for (const QString& command : commands)
        names << QStringLiteral("prm-cli ") + command;

    const QStringList paragraphs = HelpParagraphs();
    for (const QString& name : names) {
        const bool described = std::any_of(paragraphs.begin(), paragraphs.end(), [&name](const QString& paragraph) {
            return paragraph.startsWith(name) && paragraph.size() > name.size() + 20;
        });
        EXPECT_TRUE(described) << "no paragraph on " << name.toStdString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Файл | Сохранить")));
    EXPECT_TRUE(names.contains(QStringLiteral("«График...»")));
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
