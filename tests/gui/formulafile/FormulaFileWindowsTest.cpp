// The formula file check window with its report, and the new formula file window.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "gui/formulafile/FormulaCheckWindow.h"
#include "gui/formulafile/NewFormulaFileWindow.h"
#include "support/GuiTestSupport.h"

namespace prm::gui::test {
namespace {

class FormulaFileWindowsTest : public MainWindowTest {
protected:
    QWidget* CheckWindow() const { return main->findChild<FormulaCheckWindow*>(); }
    QWidget* CreateWindow() const { return main->findChild<NewFormulaFileWindow*>(); }
    QString Text(QWidget* window, const char* name) const
    {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    bool Visible(QWidget* window, const char* name) const
    {
        return window->findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
    }
    void RunCheckCommand()
    {
        ASSERT_TRUE(WaitForCheck([this] { Find<QAction>("checkAction")->trigger(); }));
    }
    void OpenCreateWindow()
    {
        Find<QAction>("createAction")->trigger();
        ServeQueue();
        ASSERT_NE(CreateWindow(), nullptr);
    }
    void PressCreate()
    {
        QTest::mouseClick(CreateWindow()->findChild<QPushButton*>(QStringLiteral("createButton")), Qt::LeftButton);
        ServeQueue();
    }
    QString ExpectedPath() const { return programDir + QStringLiteral("/prm.ini"); }
};

TEST_F(FormulaFileWindowsTest, GoodFileIsReportedWithoutErrors)
{
    ShowMain();
    QWidget* window = CheckWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Проверка файла формул"));
    EXPECT_EQ(Text(window, "statusLabel"), QStringLiteral("Проверяю файл формул..."));
    EXPECT_EQ(Text(window, "fileNameLabel"), QStringLiteral("prm.ini"));
    EXPECT_EQ(Text(window, "folderLabel"), programDir + QStringLiteral("/"));
    EXPECT_EQ(Text(window, "placeLabel"), QStringLiteral("(рядом с программой)"));
    EXPECT_EQ(main->state().Set().formulaFilePath, iniPath.toStdString());
    EXPECT_TRUE(Visible(window, "passedLabel"));
    EXPECT_EQ(Text(window, "passedLabel"), QStringLiteral("ошибок не обнаружено."));
    EXPECT_FALSE(Visible(window, "errorsLabel"));
    EXPECT_FALSE(Visible(window, "reportButton"));
    EXPECT_FALSE(Visible(window, "reportView"));
    QMdiSubWindow* frame = CheckFrame();
    EXPECT_EQ(frame->size(), QSize(466, 163));
    const QSize client = main->workspace()->viewport()->size();
    EXPECT_NEAR(frame->x(), (client.width() - 466) / 2, 1);
    EXPECT_NEAR(frame->y(), (client.height() - 163) / 2, 1);
    EXPECT_TRUE(ActionOn("startAction"));
}

TEST_F(FormulaFileWindowsTest, KeysWorkInTheCheckWindowAsSoonAsItOpens)
{
    // A broken file: the report button is there too, and Enter must not land on it unasked.
    WriteFile(iniPath, FormulaFileTextWithout({"Таблица 7"}));
    ShowMain();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QWidget* window = CheckWindow();
    ASSERT_NE(window, nullptr);
    auto* closeButton = window->findChild<QPushButton*>(QStringLiteral("closeButton"));
    auto* reportButton = window->findChild<QPushButton*>(QStringLiteral("reportButton"));
    EXPECT_EQ(QApplication::focusWidget(), closeButton);
    EXPECT_TRUE(closeButton->isDefault());

    // A focused button is pressed by Enter as in a dialog box; Enter elsewhere presses "Закрыть".
    reportButton->setFocus();
    QTest::keyClick(reportButton, Qt::Key_Return);
    EXPECT_TRUE(Visible(window, "reportView"));
    auto* report = window->findChild<QPlainTextEdit*>(QStringLiteral("reportView"));
    report->setFocus();
    QTest::keyClick(report, Qt::Key_Enter, Qt::KeypadModifier);
    ServeQueue();
    EXPECT_EQ(CheckWindow(), nullptr);
    EXPECT_TRUE(MenuOn("fileMenu"));

    // Esc closes it, wherever the focus is in it.
    RunCheckCommand();
    ASSERT_NE(CheckWindow(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), CheckWindow()->findChild<QPushButton*>(QStringLiteral("closeButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ServeQueue();
    EXPECT_EQ(CheckWindow(), nullptr);
}

TEST_F(FormulaFileWindowsTest, BrokenFileShowsTheCountAndTheNumberedReport)
{
    WriteFile(iniPath, FormulaFileTextWithout({"Таблица 7", "Таблица 8"}) + "[Таблица 10]\r\nx = 1\r\n");
    ShowMain();
    QWidget* window = CheckWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(main->state().CheckErrorCount(), 3);
    EXPECT_FALSE(ActionOn("startAction"));
    EXPECT_FALSE(Visible(window, "passedLabel"));
    EXPECT_TRUE(Visible(window, "errorsLabel"));
    EXPECT_EQ(Text(window, "errorsLabel"), QStringLiteral("Обнаружены ошибки (3)"));
    auto* button2 = window->findChild<QPushButton*>(QStringLiteral("reportButton"));
    ASSERT_TRUE(button2->isVisible());

    QTest::mouseClick(button2, Qt::LeftButton);
    EXPECT_FALSE(button2->isEnabled()) << "the report is built once per check";
    EXPECT_EQ(CheckFrame()->size(), QSize(466, 412));
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("reportView"));
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList expected{
        ErrorReportHint,
        QStringLiteral("   Обнаруженные ошибки:"),
        QStringLiteral("1)  Неизвестный (необрабатываемый) раздел  [Таблица 10]"),
        QStringLiteral("2)  Отсутствует раздел  [Таблица 7] "),
        QStringLiteral("3)  Отсутствует раздел  [Таблица 8] "),
    };
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')), expected);
    EXPECT_TRUE(ErrorReportHint.startsWith(QStringLiteral("   Если все ошибки имеют вид \"Ключ ... :")));
}

TEST_F(FormulaFileWindowsTest, MissingOrEmptyFileGivesTheBoxAndNoCheck)
{
    WriteFile(iniPath, FormulaFileTextWithout({"const"}));
    ShowMain();
    ASSERT_EQ(main->state().CheckErrorCount(), 1);
    CheckFrame()->close();
    ServeQueue();

    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "no file");
        QFile::remove(iniPath);
        if (empty)
            WriteFile(iniPath, "");
        main->state().EditFormulas().CheckErrorCount = 7;
        boxes->Expect(BoxAnswer::Ok);
        RunCheckCommand();
        EXPECT_EQ(boxes->Last().icon, BoxIcon::Error);
        EXPECT_EQ(boxes->Last().caption, QStringLiteral("Отсутствует файл формул"));
        EXPECT_EQ(boxes->Last().text,
                  QStringLiteral("Файл с формулами\r") + ExpectedPath() +
                      QStringLiteral("\rне найден или пустой.\r\rБез этого файла расчет невозможен.\r\rЧтобы "
                                     "создать новый файл формул выберите\rпункт меню \"Сервис | Создать файл формул\"."));
        QWidget* window = CheckWindow();
        EXPECT_TRUE(Visible(window, "errorsLabel"));
        EXPECT_EQ(Text(window, "errorsLabel"), QStringLiteral("файл не найден или пустой"));
        EXPECT_FALSE(Visible(window, "reportButton"));
        EXPECT_EQ(main->state().CheckErrorCount(), 0);
        EXPECT_EQ(main->state().Set().formulaFilePath, "") << "no file is in use";
        EXPECT_FALSE(ActionOn("startAction"));
        CheckFrame()->close();
        ServeQueue();
    }
}

TEST_F(FormulaFileWindowsTest, CheckReadsTheUsersFileOrElseTheInstalledOne)
{
    QFile::remove(iniPath);
    WriteFile(installedDir + QStringLiteral("/prm.ini"), ValidFormulaFileText());
    ShowMain();
    QWidget* window = CheckWindow();
    EXPECT_EQ(Text(window, "folderLabel"), installedDir + QStringLiteral("/"));
    EXPECT_EQ(Text(window, "placeLabel"), QStringLiteral("(установлен с программой, только для чтения)"));
    EXPECT_TRUE(Visible(window, "passedLabel"));
    EXPECT_EQ(main->state().Set().formulaFilePath, (installedDir + QStringLiteral("/prm.ini")).toStdString());
    CheckFrame()->close();
    ServeQueue();

    WriteFile(userDir + QStringLiteral("/prm.ini"), FormulaFileTextWithout({"const"}));
    RunCheckCommand();
    window = CheckWindow();
    EXPECT_EQ(Text(window, "folderLabel"), userDir + QStringLiteral("/"));
    EXPECT_EQ(Text(window, "placeLabel"), QStringLiteral("(в папке пользователя)"));
    EXPECT_EQ(main->state().CheckErrorCount(), 1);
    EXPECT_EQ(main->state().Set().formulaFilePath, (userDir + QStringLiteral("/prm.ini")).toStdString());
}

TEST_F(FormulaFileWindowsTest, NewFileGoesToTheUsersFolderIfTheProgramsIsClosed)
{
    // The program's folder is not there: as closed to writing as a system folder, even to root.
    programDir = dir.filePath(QStringLiteral("gone"));
    const QString installed = installedDir + QStringLiteral("/prm.ini");
    WriteFile(installed, ValidFormulaFileText());
    ShowIdle();

    OpenCreateWindow();
    QWidget* window = CreateWindow();
    EXPECT_EQ(Text(window, "folderLabel"), userDir + QStringLiteral("/"));
    EXPECT_TRUE(Visible(window, "userFolderLabel"));
    EXPECT_FALSE(Visible(window, "existingFileLabel"));
    boxes->Expect(BoxAnswer::Ok);
    PressCreate();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Information);
    const QString userFile = userDir + QStringLiteral("/prm.ini");
    EXPECT_FALSE(ReadFile(userFile).empty());
    EXPECT_EQ(ReadFile(installed), ValidFormulaFileText()) << "the installed default is never written";

    // From now on the check reads the user's file.
    RunCheckCommand();
    EXPECT_EQ(Text(CheckWindow(), "folderLabel"), userDir + QStringLiteral("/"));
    EXPECT_EQ(main->state().Set().formulaFilePath, userFile.toStdString());
}

TEST_F(FormulaFileWindowsTest, CreateWithoutAFileWritesAtOnce)
{
    ShowIdle();
    QFile::remove(iniPath);
    OpenCreateWindow();
    QWidget* window = CreateWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("FormCreateIniFile"));
    EXPECT_EQ(Text(window, "fileNameLabel"), QStringLiteral("prm.ini"));
    EXPECT_EQ(Text(window, "folderLabel"), programDir + QStringLiteral("/"));
    EXPECT_FALSE(Visible(window, "existingFileLabel"));
    EXPECT_FALSE(Visible(window, "userFolderLabel"));
    EXPECT_EQ(window->parentWidget()->size(), QSize(569, 171));
    EXPECT_FALSE(MenuOn("fileMenu"));
    EXPECT_FALSE(MenuOn("serviceMenu"));

    boxes->Expect(BoxAnswer::Ok);
    PressCreate();
    ASSERT_EQ(boxes->shown.size(), 1u) << "no question without a file";
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Information);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Создание нового файла формул"));
    EXPECT_EQ(boxes->Last().text,
              QStringLiteral("Файл формул был успешно создан.\r\rДля начала рассчетов необходимо подключить\r"
                             "созданный файл, выбрав пункт меню\r\"Сервис | Проверить файл формул\""));
    EXPECT_FALSE(ReadFile(iniPath).empty());
    EXPECT_EQ(CreateWindow(), nullptr);
    EXPECT_FALSE(ActionOn("startAction"));
    EXPECT_TRUE(MenuOn("fileMenu"));
    EXPECT_FALSE(ToolButtonOn("backToolButton"));
    EXPECT_FALSE(ToolButtonOn("nextToolButton"));
}

TEST_F(FormulaFileWindowsTest, CreateOverAFileAsksFirst)
{
    ShowIdle();
    const std::string before = ReadFile(iniPath);
    struct Case {
        BoxAnswer answer;
        bool written;
    };
    for (const Case& c : {Case{BoxAnswer::No, false}, Case{BoxAnswer::Yes, true}}) {
        SCOPED_TRACE(c.written ? "Yes" : "No");
        WriteFile(iniPath, before);
        OpenCreateWindow();
        EXPECT_TRUE(Visible(CreateWindow(), "existingFileLabel"));
        EXPECT_EQ(Text(CreateWindow(), "existingFileLabel"),
                  QStringLiteral("Этот файл уже существует. Его размер %1 байт.").arg(before.size()));
        boxes->Expect(c.answer);
        if (c.written)
            boxes->Expect(BoxAnswer::Ok);
        const std::size_t first = boxes->shown.size();
        PressCreate();
        const BoxRequest& question = boxes->shown.at(first);
        EXPECT_EQ(question.icon, BoxIcon::Question);
        EXPECT_EQ(question.caption, QStringLiteral("Запись файла формул"));
        EXPECT_EQ(question.text,
                  QStringLiteral("Файл\r") + ExpectedPath() + QStringLiteral("\rуже существует.\r\rПерезаписать?"));
        EXPECT_EQ(question.defaultAnswer, BoxAnswer::No);
        EXPECT_EQ(ReadFile(iniPath) != before, c.written);
        EXPECT_EQ(boxes->shown.size(), first + (c.written ? 2 : 1));
        EXPECT_EQ(CreateWindow(), nullptr) << "the window closes after either answer";
        EXPECT_EQ(ActionOn("startAction"), !c.written);
    }
}

TEST_F(FormulaFileWindowsTest, CreateOverAnEmptyFileDoesNotAsk)
{
    ShowIdle();
    WriteFile(iniPath, "");
    OpenCreateWindow();
    EXPECT_FALSE(Visible(CreateWindow(), "existingFileLabel"));
    boxes->Expect(BoxAnswer::Ok);
    PressCreate();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Создание нового файла формул"));
}

TEST_F(FormulaFileWindowsTest, CancelClosesTheCreateWindowAndWritesNothing)
{
    ShowIdle();
    const std::string before = ReadFile(iniPath);
    OpenCreateWindow();
    QTest::mouseClick(CreateWindow()->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    ServeQueue();
    EXPECT_EQ(CreateWindow(), nullptr);
    EXPECT_EQ(ReadFile(iniPath), before);
    EXPECT_TRUE(MenuOn("serviceMenu"));
    EXPECT_TRUE(ActionOn("startAction"));
}

TEST_F(FormulaFileWindowsTest, FailedWriteIsReportedAndTheWindowStaysOpen)
{
    // Neither the program's folder nor the user's can be made: a plain file stands in the way.
    programDir = dir.filePath(QStringLiteral("no-such-directory"));
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("plain/config")).toLocal8Bit());
    boxes->Expect(BoxAnswer::Ok);  // the start-up check finds no file
    ShowMain();
    CheckFrame()->close();
    ServeQueue();
    OpenCreateWindow();
    boxes->Expect(BoxAnswer::Ok);
    PressCreate();
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Error);
    EXPECT_TRUE(boxes->Last().text.contains(dir.filePath(QStringLiteral("plain/config/prm"))))
        << boxes->Last().text.toStdString();
    EXPECT_NE(CreateWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(ExpectedPath()));
}

}  // namespace
}  // namespace prm::gui::test
