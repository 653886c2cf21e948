#include "gui/formulafile/UnitCheckIniFile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "core/evaluation/evaluator.h"
#include "core/evaluation/numbertext.h"
#include "gui/platform/Looks.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/platform/Platform.h"
#include "gui/shell/ChildWindows.h"
#include "gui/shell/ShellHost.h"

namespace prm::gui {

const QString ErrorReportHint = QStringLiteral(
    "   Если все ошибки имеют вид \"Ключ ... : невычисляемое выражение (...)\", то попробуйте "
    "проверить файл формул еще раз, выбрав пункт меню \"Сервис | Проверить файл формул\". "
    "Возможно, после новой проверки ошибки данного типа не появятся.");

namespace {

constexpr QSize CompactSize{466, 163};
constexpr QSize ReportSize{466, 412};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(SansFont(13));
    label->move(x, y);
    label->adjustSize();
    return label;
}

void SetColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

TFormCheckIniFile::TFormCheckIniFile(ShellHost& host, QWidget* parent)
    : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TFormCheckIniFile"));
    setWindowTitle(QStringLiteral("Проверка файла формул"));
    setFont(SansFont(11));

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Проверяю файл формул..."), 16, 16);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Имя файла:"), 16, 40);
    Label3 = MakeLabel(this, "Label3", QString(), 104, 40);
    Label3->setFont(SansFont(13, true));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Каталог:"), 16, 56);
    Label5 = MakeLabel(this, "Label5", QString(), 104, 56);
    Label6 = MakeLabel(this, "Label6", QStringLiteral("ошибок не обнаружено."), 192, 16);
    SetColour(Label6, ColorGreen);
    Label6->hide();
    Label7 = MakeLabel(this, "Label7", QStringLiteral("Обнаружены ошибки...(xxx)"), 200, 16);
    Label7->setFont(SansFont(13, true));
    SetColour(Label7, ColorRed);
    Label7->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Raised);
    Bevel1->setGeometry(8, 89, 441, 2);

    Button2 = new QPushButton(QStringLiteral("Просмотр ошибок..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(240, 104, 113, 25);
    Button2->hide();
    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(376, 104, 65, 25);
    Button1->setDefault(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 136, 457, 249);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(SansFont(11));
    Memo1->hide();

    Timer1 = MakeOneShotTimer(this, QStringLiteral("Timer1"), 10, [this] { Timer1Timer(); });

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFormCheckIniFile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TFormCheckIniFile::FormShow()
{
    SetOuterSizeCentred(this, CompactSize);
    const QString directory = host_.ProgramDir();
    path_ = QString::fromStdString(FormulaFilePathIn(directory.toStdString()));
    Label3->setText(QStringLiteral("prm.ini"));
    Label3->adjustSize();
    Label5->setText(DirectoryForDisplay(directory));
    Label5->adjustSize();
    host_.ServiceWindowOpened();
    Timer1->start();
}

void TFormCheckIniFile::Timer1Timer()
{
    Timer1->stop();
    ProgramState& state = host_.State();
    if (FileSizeOf(path_.toStdString()) == 0) {
        host_.SetStartEnabled(false);
        Label7->setText(QStringLiteral("файл не найден или пустой"));
        Label7->adjustSize();
        Label7->show();
        host_.Boxes().Error(host_.BoxOwner(), QStringLiteral("Отсутствует файл формул"),
                            QStringLiteral("Файл с формулами\r") + path_ +
                                QStringLiteral("\rне найден или пустой.\r\rБез этого файла расчет невозможен."
                                               "\r\rЧтобы создать новый файл формул выберите\rпункт меню "
                                               "\"Сервис | Создать файл формул\"."));
        state.CheckErrorCount = 0;
        host_.FormulaCheckFinished(false);
        return;
    }

    report_ = CheckReport{};
    RandomSource random = RandomSource::FromClock();
    MathContext context;
    context.decimalPoint = state.decimalPoint;
    const bool passed = CheckFormulaFile(path_.toStdString(), state.formulas, report_, random, context);
    state.CheckErrorCount = report_.CheckErrorCount;
    if (passed) {
        Label6->show();
    } else {
        Label6->hide();
        Label7->setText(QStringLiteral("Обнаружены ошибки (%1)").arg(report_.CheckErrorCount));
        Label7->adjustSize();
        Label7->show();
        Button2->show();
    }
    host_.SetStartEnabled(passed);
    repaint();
    host_.FormulaCheckFinished(passed);
}

void TFormCheckIniFile::Button1Click()
{
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
}

void TFormCheckIniFile::Button2Click()
{
    SetOuterSizeCentred(this, ReportSize);
    Button2->setEnabled(false);
    QStringList lines{ErrorReportHint, QStringLiteral("   Обнаруженные ошибки:")};
    int number = 0;
    for (const std::string& message : report_.CheckErrors)
        lines << QStringLiteral("%1)  ").arg(++number) + QString::fromStdString(message);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->show();
    repaint();
}

void TFormCheckIniFile::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    report_ = CheckReport{};
    event->accept();
    host_.CheckWindowClosed();
}

}  // namespace prm::gui
