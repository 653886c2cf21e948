#include "gui/formulafile/UnitCreateIniFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

#include "core/evaluation/numbertext.h"
#include "core/formulafile/check.h"
#include "core/formulafile/newfile.h"
#include "gui/platform/Looks.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/shell/ChildWindows.h"
#include "gui/shell/Pictures.h"
#include "gui/shell/ShellHost.h"

namespace prm::gui {

namespace {

constexpr QSize OuterSize{569, 171};
const QString ResultCaption = QStringLiteral("Создание нового файла формул");

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(SansFont(13));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// "C: " where paths start with a drive letter; nothing where they have none, since a disk
// named "/" would only puzzle the reader.
QString DriveOf(const QString& path)
{
    if (path.size() >= 2 && path[0].isLetter() && path[1] == QLatin1Char(':'))
        return path.left(1) + QStringLiteral(": ");
    return QString();
}

}  // namespace

TFormCreateIniFile::TFormCreateIniFile(ShellHost& host, QWidget* parent)
    : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TFormCreateIniFile"));
    setWindowTitle(QStringLiteral("FormCreateIniFile"));
    setFont(SansFont(11));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 24, 42, 42);
    Image1->setPixmap(FormulaFilePixmap(42));
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Имя файла:"), 112, 24);
    Label3 = MakeLabel(this, "Label3", QString(), 200, 24);
    Label3->setFont(SansFont(13, true));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Каталог:"), 112, 48);
    Label4 = MakeLabel(this, "Label4", QString(), 200, 48);
    Label5 = MakeLabel(this, "Label5", QString(), 112, 72);
    Label5->setFont(SansFont(11));
    QPalette palette = Label5->palette();
    palette.setColor(QPalette::WindowText, ColorNavy);
    Label5->setPalette(palette);
    Label5->hide();

    ButtonCreate = new QPushButton(QStringLiteral("Создать"), this);
    ButtonCreate->setObjectName(QStringLiteral("ButtonCreate"));
    ButtonCreate->setGeometry(192, 104, 73, 25);
    ButtonExit = new QPushButton(QStringLiteral("Отмена"), this);
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    ButtonExit->setGeometry(304, 104, 73, 25);
    ButtonCreate->setFocus();

    connect(ButtonCreate, &QPushButton::clicked, this, [this] { ButtonCreateClick(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
}

void TFormCreateIniFile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TFormCreateIniFile::FormShow()
{
    SetOuterSizeCentred(this, OuterSize);
    directory_ = host_.ProgramDir();
    path_ = QString::fromStdString(FormulaFilePathIn(directory_.toStdString()));
    Label3->setText(QStringLiteral("prm.ini"));
    Label3->adjustSize();
    Label4->setText(DirectoryForDisplay(directory_));
    Label4->adjustSize();
    Label5->hide();
    host_.ServiceWindowOpened();
    const auto size = FileSizeOf(path_.toStdString());
    if (size > 0) {
        Label5->setText(QStringLiteral("Этот файл уже существует. Его размер %1 байт.").arg(size));
        Label5->adjustSize();
        Label5->show();
    }
}

void TFormCreateIniFile::ButtonCreateClick()
{
    if (FileSizeOf(path_.toStdString()) != 0 &&
        !host_.Boxes().AskYesNo(host_.BoxOwner(), BoxIcon::Question, QStringLiteral("Запись файла формул"),
                                QStringLiteral("Файл\r") + path_ +
                                    QStringLiteral("\rуже существует.\r\rПерезаписать?"))) {
        CloseWindow();
        return;
    }

    const NewFileResult result = WriteNewFormulaFile(path_.toStdString());
    if (!result.written) {
        // The file could not be written at all: the window stays open for another try.
        const QString reason = result.error.empty()
                                   ? QStringLiteral("Не удалось записать файл\r") + path_
                                   : QString::fromStdString(result.error);
        host_.Boxes().Error(host_.BoxOwner(), QApplication::applicationName(), reason);
        return;
    }
    if (result.readBackEqual) {
        host_.SetStartEnabled(false);
        host_.Boxes().Information(
            host_.BoxOwner(), ResultCaption,
            QStringLiteral("Файл формул был успешно создан.\r\rДля начала рассчетов необходимо подключить\r"
                           "созданный файл, выбрав пункт меню\r\"Сервис | Проверить файл формул\""));
    } else {
        host_.Boxes().Error(host_.BoxOwner(), ResultCaption,
                            QStringLiteral("Ошибка при записи файла формул.\r\rВозможно, диск ") + DriveOf(path_) +
                                QStringLiteral("переполнен или отсутствуют права\rна запись/удаление в каталоге\r") +
                                QFileInfo(path_).absolutePath());
    }
    CloseWindow();
}

void TFormCreateIniFile::ButtonExitClick()
{
    CloseWindow();
}

void TFormCreateIniFile::CloseWindow()
{
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
}

void TFormCreateIniFile::closeEvent(QCloseEvent* event)
{
    event->accept();
    host_.CreateWindowClosed();
}

}  // namespace prm::gui
