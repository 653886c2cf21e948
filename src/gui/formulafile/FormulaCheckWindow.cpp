#include "gui/formulafile/FormulaCheckWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "core/evaluation/evaluator.h"
#include "core/evaluation/numbertext.h"
#include "core/formulafile/locations.h"
#include "gui/host/WindowHost.h"
#include "gui/platform/Looks.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/platform/Platform.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/WorkspaceFrames.h"

namespace prm::gui {

const QString ErrorReportHint = QStringLiteral(
    "   Если все ошибки имеют вид \"Ключ ... : невычисляемое выражение (...)\", то попробуйте "
    "проверить файл формул еще раз, выбрав пункт меню \"Сервис | Проверить файл формул\". "
    "Возможно, после новой проверки ошибки данного типа не появятся.");

namespace {

constexpr QSize CompactSize{466, 163};
constexpr QSize ReportSize{466, 412};

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    return MakeLabel(parent, name, text, {x, y}, SansFont(13));
}

}  // namespace

FormulaCheckWindow::FormulaCheckWindow(WindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("FormulaCheckWindow"));
    setWindowTitle(QStringLiteral("Проверка файла формул"));
    setFont(SansFont(11));

    statusLabel = AddLabel(this, "statusLabel", QStringLiteral("Проверяю файл формул..."), 16, 16);
    fileCaption = AddLabel(this, "fileCaption", QStringLiteral("Имя файла:"), 16, 40);
    fileNameLabel = AddLabel(this, "fileNameLabel", QString(), 104, 40);
    fileNameLabel->setFont(SansFont(13, true));
    folderCaption = AddLabel(this, "folderCaption", QStringLiteral("Каталог:"), 16, 56);
    folderLabel = AddLabel(this, "folderLabel", QString(), 104, 56);
    placeLabel = MakeLabel(this, "placeLabel", QString(), {104, 72}, SansFont(11));
    passedLabel = AddLabel(this, "passedLabel", QStringLiteral("ошибок не обнаружено."), 192, 16);
    SetTextColour(passedLabel, ColorGreen);
    passedLabel->hide();
    errorsLabel = AddLabel(this, "errorsLabel", QStringLiteral("Обнаружены ошибки...(xxx)"), 200, 16);
    errorsLabel->setFont(SansFont(13, true));
    SetTextColour(errorsLabel, ColorRed);
    errorsLabel->hide();

    separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
    separator->setGeometry(8, 89, 441, 2);

    reportButton = new QPushButton(QStringLiteral("Просмотр ошибок..."), this);
    reportButton->setObjectName(QStringLiteral("reportButton"));
    reportButton->setGeometry(240, 104, 113, 25);
    reportButton->hide();
    reportButton->setAutoDefault(true);
    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(376, 104, 65, 25);
    closeButton->setAutoDefault(true);
    closeButton->setDefault(true);

    reportView = new QPlainTextEdit(this);
    reportView->setObjectName(QStringLiteral("reportView"));
    reportView->setGeometry(0, 136, 457, 249);
    reportView->setReadOnly(true);
    reportView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportView->setFont(SansFont(11));
    reportView->hide();

    checkTimer = MakeOneShotTimer(this, QStringLiteral("checkTimer"), 10, [this] { runCheck(); });

    connect(closeButton, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(reportButton, &QPushButton::clicked, this, [this] { showReport(); });
}

void FormulaCheckWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstShow_.take())
        prepare();
}

void FormulaCheckWindow::prepare()
{
    SetOuterSizeCentred(this, CompactSize);
    const FileFolders folders = FileFoldersFor(host_.programDir().toStdString());
    const FoundFile file = FindProgramFile(folders, FormulaFileName);
    // Without a file anywhere the window names the place where "Создать файл формул" would
    // put one, which is what its message suggests next.
    const std::string directory = file.found() ? file.folder : NewFormulaFileTarget(folders).folder;
    path_ = QString::fromStdString(PathInFolder(directory, FormulaFileName));
    fileNameLabel->setText(QStringLiteral("prm.ini"));
    fileNameLabel->adjustSize();
    folderLabel->setText(DirectoryForDisplay(QString::fromStdString(directory)));
    folderLabel->adjustSize();
    placeLabel->setText(file.found() ? QStringLiteral("(%1)").arg(QString::fromUtf8(FilePlaceText(file.place)))
                                     : QString());
    placeLabel->adjustSize();
    closeButton->setFocus(Qt::OtherFocusReason);
    host_.serviceWindowOpened();
    checkTimer->start();
}

void FormulaCheckWindow::runCheck()
{
    checkTimer->stop();
    FormulaSet& formulas = host_.state().EditFormulas();
    if (FileSizeOf(path_.toStdString()) == 0) {
        host_.setStartEnabled(false);
        errorsLabel->setText(QStringLiteral("файл не найден или пустой"));
        errorsLabel->adjustSize();
        errorsLabel->show();
        host_.boxes().error(host_.boxOwner(), QStringLiteral("Отсутствует файл формул"),
                            QStringLiteral("Файл с формулами\r") + path_ +
                                QStringLiteral("\rне найден или пустой.\r\rБез этого файла расчет невозможен."
                                               "\r\rЧтобы создать новый файл формул выберите\rпункт меню "
                                               "\"Сервис | Создать файл формул\"."));
        formulas.CheckErrorCount = 0;
        formulas.formulaFilePath.clear();
        host_.formulaCheckFinished(false);
        return;
    }

    const bool passed = RunFormulaCheck(path_.toStdString(), formulas.formulas, report_, formulas.decimalPoint);
    formulas.CheckErrorCount = report_.CheckErrorCount;
    formulas.formulaFilePath = path_.toStdString();
    if (passed) {
        passedLabel->show();
    } else {
        passedLabel->hide();
        errorsLabel->setText(QStringLiteral("Обнаружены ошибки (%1)").arg(report_.CheckErrorCount));
        errorsLabel->adjustSize();
        errorsLabel->show();
        reportButton->show();
    }
    host_.setStartEnabled(passed);
    repaint();
    host_.formulaCheckFinished(passed);
}

void FormulaCheckWindow::closeWindow()
{
    CloseWithFrame(this);
}

void FormulaCheckWindow::showReport()
{
    SetOuterSizeCentred(this, ReportSize);
    reportButton->setEnabled(false);
    QStringList lines{ErrorReportHint, QStringLiteral("   Обнаруженные ошибки:")};
    int number = 0;
    for (const std::string& message : report_.CheckErrors)
        lines << QStringLiteral("%1)  ").arg(++number) + QString::fromStdString(message);
    reportView->setPlainText(lines.join(QLatin1Char('\n')));
    reportView->show();
    repaint();
}

void FormulaCheckWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            closeButton->click();
            return;
        }
        break;
    case Qt::Key_Escape:
        closeWindow();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void FormulaCheckWindow::closeEvent(QCloseEvent* event)
{
    checkTimer->stop();
    report_ = CheckReport{};
    event->accept();
    host_.checkWindowClosed();
}

}  // namespace prm::gui
