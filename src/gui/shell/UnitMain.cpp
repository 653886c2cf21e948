#include "gui/shell/UnitMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <new>

#include "gui/formulafile/UnitCheckIniFile.h"
#include "gui/formulafile/UnitCreateIniFile.h"
#include "gui/platform/Looks.h"
#include "gui/shell/ChildWindows.h"
#include "gui/shell/Pictures.h"
#include "gui/shell/UnitAbout.h"

namespace prm::gui {

namespace {

StageWindow* StageIn(QMdiSubWindow* frame)
{
    return frame ? qobject_cast<StageWindow*>(frame->widget()) : nullptr;
}

QString ChildCountText(int count)
{
    return QStringLiteral("Внутренняя ошибка программы.\r\rКоличество дочерних форм = %1\r(вместо 1)").arg(count);
}

}  // namespace

TFormMain::TFormMain(Config config, QWidget* parent)
    : QMainWindow(parent),
      platform_(std::move(config.platform)),
      stageFactory_(std::move(config.stageFactory)),
      createCalculation_(std::move(config.createCalculation)),
      programDir_(std::move(config.programDir)),
      workspace_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Расчет параметров (ПРМ производства ЭВМ)"));
    setWindowIcon(EmblemIcon());
    state_.decimalPoint = config.decimalPoint;

    workspace_->setObjectName(QStringLiteral("Workspace"));
    workspace_->setBackground(ColorWorkspace);
    setCentralWidget(workspace_);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
}

TFormMain::~TFormMain()
{
    // The child windows hold references to the state and the calculation, which as members
    // would be destroyed before the base class deletes its children: the windows go first.
    for (QMdiSubWindow* frame : workspace_->subWindowList())
        delete frame;
}

QAction* TFormMain::MakeAction(const char* name, const QString& text, const QString& hint)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

void TFormMain::CreateActions()
{
    const QString startHint = QStringLiteral("Начать новый расчет");
    const QString stopHint = QStringLiteral("Закрыть текущий расчет");
    const QString saveHint = QStringLiteral("Сохранить текущие результаты расчета в файл");

    NF_GoGoGo = MakeAction("NF_GoGoGo", QStringLiteral("&Начать расчет"), startHint);
    NF_GoGoGo->setShortcut(Qt::Key_F5);
    QFont defaultItem = NF_GoGoGo->font();
    defaultItem.setBold(true);
    NF_GoGoGo->setFont(defaultItem);
    NF_StopCalc = MakeAction("NF_StopCalc", QStringLiteral("&Закрыть расчет"), stopHint);
    NF_Save = MakeAction("NF_Save", QStringLiteral("&Сохранить"), saveHint);
    NF_Exit = MakeAction("NF_Exit", QStringLiteral("&Выход"), QStringLiteral("Выход из программы"));
    NS_CheckFile = MakeAction("NS_CheckFile", QStringLiteral("&Проверить файл формул"), QString());
    NS_CheckFile->setShortcut(Qt::Key_F4);
    NS_CreateFile = MakeAction("NS_CreateFile", QStringLiteral("С&оздать файл формул"), QString());
    NH_Help = MakeAction("NH_Help", QStringLiteral("Справка..."), QString());
    NH_Help->setShortcut(Qt::Key_F1);
    NH_About = MakeAction("NH_About", QStringLiteral("&О программе"), QString());

    ToolStart = MakeAction("ToolStart", startHint, startHint);
    ToolStart->setIcon(ToolbarIcon(ToolIcon::Start));
    ToolStop = MakeAction("ToolStop", stopHint, stopHint);
    ToolStop->setIcon(ToolbarIcon(ToolIcon::Stop));
    ToolSave = MakeAction("ToolSave", saveHint, saveHint);
    ToolSave->setIcon(ToolbarIcon(ToolIcon::Save));
    ToolBack = MakeAction("ToolBack", QStringLiteral("Назад"), QStringLiteral("<<  Назад"));
    ToolBack->setIcon(ToolbarIcon(ToolIcon::Back));
    ToolNext = MakeAction("ToolNext", QStringLiteral("Далее"), QStringLiteral("Далее  >>"));
    ToolNext->setIcon(ToolbarIcon(ToolIcon::Next));

    // A disabled menu must not be reachable through its items' shortcuts either: F5 while the
    // check window is open would start on formulas that are still being checked.
    connect(NF_GoGoGo, &QAction::triggered, this, [this] {
        if (NFile->isEnabled())
            NF_GoGoGoClick();
    });
    connect(NF_StopCalc, &QAction::triggered, this, [this] {
        if (NFile->isEnabled())
            NF_StopCalcClick();
    });
    connect(NF_Save, &QAction::triggered, this, [this] { NF_SaveClick(); });
    connect(NF_Exit, &QAction::triggered, this, [this] { NF_ExitClick(); });
    connect(NS_CheckFile, &QAction::triggered, this, [this] {
        if (NService->isEnabled())
            NS_CheckFileClick();
    });
    connect(NS_CreateFile, &QAction::triggered, this, [this] {
        if (NService->isEnabled())
            NS_CreateFileClick();
    });
    connect(NH_Help, &QAction::triggered, this, [this] { NH_HelpClick(); });
    connect(NH_About, &QAction::triggered, this, [this] { NH_AboutClick(); });
    connect(ToolStart, &QAction::triggered, this, [this] { NF_GoGoGoClick(); });
    connect(ToolStop, &QAction::triggered, this, [this] { NF_StopCalcClick(); });
    connect(ToolBack, &QAction::triggered, this, [this] { ToolButtonBackClick(); });
    connect(ToolNext, &QAction::triggered, this, [this] { ToolButtonNextClick(); });
}

void TFormMain::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    NFile = menuBar()->addMenu(QStringLiteral("&Файл"));
    NFile->setObjectName(QStringLiteral("NFile"));
    NFile->addAction(NF_GoGoGo);
    NFile->addAction(NF_StopCalc);
    NFile->addSeparator();
    NFile->addAction(NF_Save);
    NFile->addSeparator();
    NFile->addAction(NF_Exit);

    NService = menuBar()->addMenu(QStringLiteral("&Сервис"));
    NService->setObjectName(QStringLiteral("NService"));
    NService->addAction(NS_CheckFile);
    NService->addSeparator();
    NService->addAction(NS_CreateFile);

    NHelp = menuBar()->addMenu(QStringLiteral("&Помощь"));
    NHelp->setObjectName(QStringLiteral("NHelp"));
    NHelp->addAction(NH_Help);
    NHelp->addSeparator();
    NHelp->addAction(NH_About);
}

void TFormMain::CreateToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("Панель инструментов"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->addAction(ToolStart);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ToolStop);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ToolSave);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ToolBack);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ToolNext);
    const std::pair<QAction*, const char*> names[] = {
        {ToolStart, "ToolButtonStartCalc"}, {ToolStop, "ToolButtonStopCalc"}, {ToolSave, "ToolButtonSave"},
        {ToolBack, "ToolButtonBack"},       {ToolNext, "ToolButtonNext"}};
    for (const auto& [action, name] : names)
        ToolBar1->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    // Back and Next say what they do; the others are known by their pictures and hints.
    for (QAction* action : {ToolBack, ToolNext})
        qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// ---- command states --------------------------------------------------------------------

void TFormMain::SetMenuEnabled(QMenu* menu, bool on)
{
    menu->setEnabled(on);
    menu->menuAction()->setEnabled(on);
}

void TFormMain::SetStartEnabled(bool on)
{
    NF_GoGoGo->setEnabled(on);
    ToolStart->setEnabled(on);
}

void TFormMain::SetStopCommand(bool on)
{
    NF_StopCalc->setEnabled(on);
    ToolStop->setEnabled(on);
}

void TFormMain::SetSaveCommand(bool on)
{
    NF_Save->setEnabled(on);
    ToolSave->setEnabled(on);
}

void TFormMain::SetIdleCommandState()
{
    SetStartEnabled(true);
    SetStopCommand(false);
    SetSaveCommand(false);
    NF_Exit->setEnabled(true);
    NS_CheckFile->setEnabled(true);
    NS_CreateFile->setEnabled(true);
    SetMenuEnabled(NFile, true);
    SetMenuEnabled(NService, true);
    ToolBar1->setEnabled(true);
    ToolBack->setEnabled(false);
    ToolNext->setEnabled(false);
}

void TFormMain::EnterStageCommandState(int stageCode)
{
    SetStartEnabled(false);
    SetStopCommand(true);
    SetSaveCommand(IsTableStage(stageCode));
    NS_CheckFile->setEnabled(false);
    NS_CreateFile->setEnabled(false);
    SetMenuEnabled(NFile, true);
    SetMenuEnabled(NService, true);
    ToolBar1->setEnabled(true);
    ToolBack->setEnabled(stageCode != StageStartCalc);
    ToolNext->setEnabled(false);
}

void TFormMain::SetToolbarNavigation(bool backOn, bool nextOn)
{
    ToolBack->setEnabled(backOn);
    ToolNext->setEnabled(nextOn);
}

void TFormMain::ServiceWindowOpened()
{
    SetMenuEnabled(NService, false);
    SetMenuEnabled(NFile, false);
    ToolBack->setEnabled(false);
    ToolNext->setEnabled(false);
    ToolBar1->setEnabled(false);
}

void TFormMain::CheckWindowClosed()
{
    NS_CheckFile->setEnabled(true);
    NS_CreateFile->setEnabled(true);
    SetMenuEnabled(NService, true);
    SetMenuEnabled(NFile, true);
    ToolBar1->setEnabled(true);
    ToolBack->setEnabled(false);
    ToolNext->setEnabled(false);
}

void TFormMain::CreateWindowClosed()
{
    SetMenuEnabled(NService, true);
    SetMenuEnabled(NFile, true);
    ToolBar1->setEnabled(true);
}

void TFormMain::FormulaCheckFinished(bool passed)
{
    emit formulaCheckDone(passed);
}

// ---- start, stop, exit -------------------------------------------------------------------

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!formShown_ && !event->spontaneous()) {
        formShown_ = true;
        SetIdleCommandState();
        // Once the window has its final size, so that the check window opens in its centre.
        PostToReceiver(this, [this] { NS_CheckFileClick(); });
    }
}

void TFormMain::NF_GoGoGoClick()
{
    if (calculation_ || stageWindow_)
        return;
    const QSize screen = platform_.screenSize ? platform_.screenSize() : PrimaryScreenSize();
    if (screen.width() < 800 || screen.height() < 600) {
        Boxes().Error(this, QStringLiteral("Низкое разрешение"),
                      QStringLiteral("Для правильного отображения информации\rнеобходимо установить разрешение "
                                     "экрана\rкак минимум 800x600.\r(текущая настройка - %1x%2)")
                              .arg(screen.width())
                              .arg(screen.height()) +
                          QStringLiteral("\r\rНажмите OK и измените разрешение экрана."));
        return;
    }

    std::unique_ptr<Calculation> calculation;
    try {
        calculation = createCalculation_ ? createCalculation_() : std::make_unique<Calculation>();
    } catch (const std::bad_alloc&) {
        calculation.reset();
    }
    if (!calculation) {
        Boxes().Error(this, QStringLiteral("Внутренняя ошибка"),
                      QStringLiteral("Не могу создать таблицы Tab_1...Tab_9\r для хранения результатов "
                                     "вычислений.\r\rРасчеты невозможны"));
        return;
    }
    // A new calculation starts from the numbers of the last one, but its choices (principle,
    // device kind, chip set) must be made again: a fresh Calculation holds none of them.
    calculation_ = std::move(calculation);
    if (!OpenStage(StageStartCalc))
        calculation_.reset();
}

void TFormMain::NF_StopCalcClick()
{
    // The question is modal and serves the queue meanwhile: a second stop request arriving
    // then must not stack a second question on top of it.
    if (askingStop_)
        return;
    askingStop_ = true;
    const bool yes = Boxes().AskYesNo(this, BoxIcon::Warning, QStringLiteral("Закрытие расчета"),
                                      QStringLiteral("Все несохраненные данные будут потеряны\r\rЗакрыть расчет?"));
    askingStop_ = false;
    if (!yes)
        return;

    // The stage windows close from the queue and may read the calculation until then, so it is
    // released after them; from now on it is no longer the current one.
    std::shared_ptr<Calculation> retired(std::move(calculation_));
    SetIdleCommandState();
    CloseStageWindows();
    PostToReceiver(this, [retired]() mutable { retired.reset(); });
}

void TFormMain::CloseStageWindows()
{
    for (QMdiSubWindow* frame : workspace_->subWindowList()) {
        if (StageWindow* stage = StageIn(frame))
            SetCloseAllowed(stage->StageCode(), true);
        PostToReceiver(frame, [frame] { frame->close(); });
    }
    stageFrame_ = nullptr;
    stageWindow_ = nullptr;
}

void TFormMain::NF_ExitClick()
{
    close();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TFormMain::FormCloseQuery()
{
    // Every child is asked first; a stage that refuses turns the exit into its stop question.
    for (QMdiSubWindow* frame : workspace_->subWindowList()) {
        if (StageWindow* stage = StageIn(frame); stage && !stage->FormCloseQuery())
            return false;
    }
    return Boxes().AskYesNo(this, BoxIcon::Information, QStringLiteral("Завершение работы"),
                            QStringLiteral("Все несохраненные данные будут потеряны.\r\rХотите выйти из приложения?\r"));
}

// ---- stages ------------------------------------------------------------------------------

int TFormMain::ChildWindowCount() const
{
    return static_cast<int>(workspace_->subWindowList().size());
}

StageWindow* TFormMain::CurrentStage() const
{
    return stageWindow_.data();
}

bool TFormMain::CloseAllowed(int stageCode) const
{
    const int index = StageIndex(stageCode);
    return index >= 0 && closeAllowed_[static_cast<std::size_t>(index)];
}

void TFormMain::SetCloseAllowed(int stageCode, bool allowed)
{
    const int index = StageIndex(stageCode);
    if (index >= 0)
        closeAllowed_[static_cast<std::size_t>(index)] = allowed;
}

void TFormMain::PostStageMessage(const StageMessage& message)
{
    PostToReceiver(this, [this, message] { StageMessageReceived(message); });
}

bool TFormMain::OpenStage(int stageCode)
{
    StageWindow* window = stageFactory_ ? stageFactory_(stageCode, *this) : nullptr;
    if (!window)
        return false;
    window->SetWindowId(++lastWindowId_);
    QMdiSubWindow* frame = workspace_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(EmblemIcon());
    stageFrame_ = frame;
    stageWindow_ = window;
    if (window->OpensMaximized())
        frame->showMaximized();
    else
        frame->show();
    return true;
}

void TFormMain::StageMessageReceived(const StageMessage& message)
{
    if (!stageWindow_ || stageWindow_->WindowId() != message.windowId)
        return;  // its window has been closed and replaced meanwhile
    const int count = ChildWindowCount();
    if (count != 1) {
        Boxes().Error(this, QStringLiteral("Ошибка дочерних форм"), ChildCountText(count));
        return;
    }
    switch (message.request) {
    case NavNext:
    case NavBack: {
        const int target = TransitionTarget(message.stageCode, message.request);
        if (target == 0) {
            // The stage stays open, so its close must ask again.
            SetCloseAllowed(message.stageCode, false);
            return;
        }
        SetCloseAllowed(message.stageCode, true);
        QPointer<QMdiSubWindow> old = stageFrame_;
        stageFrame_ = nullptr;
        stageWindow_ = nullptr;
        if (old)
            old->close();
        if (!OpenStage(target)) {
            calculation_.reset();
            SetIdleCommandState();
        }
        return;
    }
    case NavStop:
        NF_StopCalcClick();
        return;
    default:
        return;
    }
}

void TFormMain::ToolbarNavigationClick(int request)
{
    const int count = ChildWindowCount();
    if (count == 1) {
        StageWindow* stage = StageIn(workspace_->subWindowList().constFirst());
        if (!stage || TransitionTarget(stage->StageCode(), request) == 0)
            return;
        if (request == NavBack)
            stage->ButtonBackClick();
        else
            stage->ButtonNextClick();
        return;
    }
    QAction* button = request == NavBack ? ToolBack : ToolNext;
    const QString text = ChildCountText(count) + (request == NavBack ? QStringLiteral("\r\r(кнопка \"<< Назад\")")
                                                                     : QStringLiteral("\r\r(кнопка \"Далее >>\")"));
    button->setToolTip(text);
    button->setEnabled(false);
    Boxes().Error(this, QStringLiteral("Ошибка дочерних форм"), text);
}

void TFormMain::ToolButtonBackClick()
{
    ToolbarNavigationClick(NavBack);
}

void TFormMain::ToolButtonNextClick()
{
    ToolbarNavigationClick(NavNext);
}

// ---- service windows, help, About ------------------------------------------------------------

QMdiSubWindow* TFormMain::AddServiceWindow(QWidget* window)
{
    QMdiSubWindow* frame = workspace_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    UseDialogFrame(frame);
    frame->show();
    return frame;
}

void TFormMain::NS_CheckFileClick()
{
    for (QMdiSubWindow* frame : workspace_->subWindowList()) {
        if (qobject_cast<TFormCheckIniFile*>(frame->widget())) {
            workspace_->setActiveSubWindow(frame);
            return;
        }
    }
    AddServiceWindow(new TFormCheckIniFile(*this));
    SetStartEnabled(state_.CheckErrorCount == 0);
}

void TFormMain::NS_CreateFileClick()
{
    AddServiceWindow(new TFormCreateIniFile(*this));
}

QString TFormMain::HelpFilePath() const
{
    return QDir::toNativeSeparators(QDir(programDir_).filePath(QStringLiteral("prm.hlp")));
}

void TFormMain::NH_HelpClick()
{
    const QString path = HelpFilePath();
    if (!platform_.help || !platform_.help->ShowContents(path, this)) {
        Boxes().Error(this, QStringLiteral("Ошибка при вызове справки"),
                      QStringLiteral("Ошибка при вызове справки.\r\rВозможно, не найден файл справки\r") + path +
                          QStringLiteral("\r"));
    }
}

void TFormMain::NH_AboutClick()
{
    TFormAbout about(this);
    about.exec();
}

}  // namespace prm::gui
