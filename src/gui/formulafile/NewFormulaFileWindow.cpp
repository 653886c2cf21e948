#include "gui/formulafile/NewFormulaFileWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

#include "core/evaluation/numbertext.h"
#include "core/formulafile/locations.h"
#include "core/formulafile/newfile.h"
#include "gui/host/WindowHost.h"
#include "gui/platform/Looks.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Pictures.h"
#include "gui/widgets/WorkspaceFrames.h"

namespace prm::gui {

namespace {

constexpr QSize OuterSize{569, 171};
const QString ResultCaption = QStringLiteral("Создание нового файла формул");

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    return MakeLabel(parent, name, text, {x, y}, SansFont(13));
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

NewFormulaFileWindow::NewFormulaFileWindow(WindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("NewFormulaFileWindow"));
    setWindowTitle(QStringLiteral("FormCreateIniFile"));
    setFont(SansFont(11));

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setGeometry(24, 24, 42, 42);
    pictureLabel->setPixmap(FormulaFilePixmap(42));
    fileCaption = AddLabel(this, "fileCaption", QStringLiteral("Имя файла:"), 112, 24);
    fileNameLabel = AddLabel(this, "fileNameLabel", QString(), 200, 24);
    fileNameLabel->setFont(SansFont(13, true));
    folderCaption = AddLabel(this, "folderCaption", QStringLiteral("Каталог:"), 112, 48);
    folderLabel = AddLabel(this, "folderLabel", QString(), 200, 48);
    existingFileLabel = AddLabel(this, "existingFileLabel", QString(), 112, 72);
    existingFileLabel->setFont(SansFont(11));
    SetTextColour(existingFileLabel, ColorNavy);
    existingFileLabel->hide();
    userFolderLabel = AddLabel(this, "userFolderLabel",
                               QStringLiteral("В каталог программы писать нельзя: файл будет создан в папке пользователя."),
                               112, 86);
    userFolderLabel->setFont(SansFont(11));
    SetTextColour(userFolderLabel, ColorNavy);
    userFolderLabel->hide();

    createButton = new QPushButton(QStringLiteral("Создать"), this);
    createButton->setObjectName(QStringLiteral("createButton"));
    createButton->setGeometry(192, 104, 73, 25);
    cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(304, 104, 73, 25);
    createButton->setFocus();

    connect(createButton, &QPushButton::clicked, this, [this] { createFile(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

void NewFormulaFileWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstShow_.take())
        prepare();
}

void NewFormulaFileWindow::prepare()
{
    SetOuterSizeCentred(this, OuterSize);
    const NewFileTarget target = NewFormulaFileTarget(FileFoldersFor(host_.programDir().toStdString()));
    directory_ = QString::fromStdString(target.folder);
    inUserFolder_ = target.place == FilePlace::UserFolder;
    path_ = QString::fromStdString(PathInFolder(target.folder, FormulaFileName));
    fileNameLabel->setText(QStringLiteral("prm.ini"));
    fileNameLabel->adjustSize();
    folderLabel->setText(DirectoryForDisplay(directory_));
    folderLabel->adjustSize();
    existingFileLabel->hide();
    userFolderLabel->setVisible(inUserFolder_);
    host_.serviceWindowOpened();
    const auto size = FileSizeOf(path_.toStdString());
    if (size > 0) {
        existingFileLabel->setText(QStringLiteral("Этот файл уже существует. Его размер %1 байт.").arg(size));
        existingFileLabel->adjustSize();
        existingFileLabel->show();
    }
}

void NewFormulaFileWindow::createFile()
{
    if (FileSizeOf(path_.toStdString()) != 0 &&
        !host_.boxes().askYesNo(host_.boxOwner(), BoxIcon::Question, QStringLiteral("Запись файла формул"),
                                QStringLiteral("Файл\r") + path_ +
                                    QStringLiteral("\rуже существует.\r\rПерезаписать?"))) {
        CloseWithFrame(this);
        return;
    }

    NewFileResult result;
    // The user's folder may not exist yet; the program's folder always does.
    if (!inUserFolder_ || MakeFolder(directory_.toStdString(), result.error))
        result = WriteNewFormulaFile(path_.toStdString());
    if (!result.written) {
        // The file could not be written at all: the window stays open for another try.
        const QString reason = result.error.empty()
                                   ? QStringLiteral("Не удалось записать файл\r") + path_
                                   : QString::fromStdString(result.error);
        host_.boxes().error(host_.boxOwner(), QApplication::applicationName(), reason);
        return;
    }
    if (result.readBackEqual) {
        host_.setStartEnabled(false);
        host_.boxes().information(
            host_.boxOwner(), ResultCaption,
            QStringLiteral("Файл формул был успешно создан.\r\rДля начала рассчетов необходимо подключить\r"
                           "созданный файл, выбрав пункт меню\r\"Сервис | Проверить файл формул\""));
    } else {
        host_.boxes().error(host_.boxOwner(), ResultCaption,
                            QStringLiteral("Ошибка при записи файла формул.\r\rВозможно, диск ") + DriveOf(path_) +
                                QStringLiteral("переполнен или отсутствуют права\rна запись/удаление в каталоге\r") +
                                QFileInfo(path_).absolutePath());
    }
    CloseWithFrame(this);
}

void NewFormulaFileWindow::cancel()
{
    CloseWithFrame(this);
}

void NewFormulaFileWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    host_.newFileWindowClosed();
}

}  // namespace prm::gui
