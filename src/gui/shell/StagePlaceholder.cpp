#include "gui/shell/StagePlaceholder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/platform/Looks.h"
#include "gui/shell/Unit0contCalc.h"
#include "gui/shell/Unit0startCalc.h"

namespace prm::gui {

QString StageTitle(int stageCode)
{
    switch (stageCode) {
    case StageStartCalc: return QStringLiteral("Исходные данные");
    case StageContCalc: return QStringLiteral("Значения Mi по уровням и варианты компоновки");
    case StageTab1: return QStringLiteral("Таблица 1");
    case StageTab2: return QStringLiteral("Таблица 2");
    case StageTab3: return QStringLiteral("Таблица 3");
    case StageTab4: return QStringLiteral("Таблица 4");
    case StageTab5: return QStringLiteral("Таблица 5");
    case StageTab6: return QStringLiteral("Таблицы 6 и 7");
    case StageTab9: return QStringLiteral("Таблицы 8 и 9");
    default: return QString();
    }
}

QString StageWindowClassName(int stageCode)
{
    switch (stageCode) {
    case StageStartCalc: return QStringLiteral("TForm0startCalc");
    case StageContCalc: return QStringLiteral("TForm0contCalc");
    case StageTab1: return QStringLiteral("TForm1Tab1");
    case StageTab2: return QStringLiteral("TForm2Tab2");
    case StageTab3: return QStringLiteral("TForm3Tab3");
    case StageTab4: return QStringLiteral("TForm4Tab4");
    case StageTab5: return QStringLiteral("TForm5Tab5");
    case StageTab6: return QStringLiteral("TForm6Tab6");
    case StageTab9: return QStringLiteral("TForm9Tab9");
    default: return QString();
    }
}

TFormStagePlaceholder::TFormStagePlaceholder(int stageCode, ShellHost& host, QWidget* parent)
    : StageWindow(stageCode, host, parent),
      ButtonBack(new QPushButton(QStringLiteral("<<  Назад"), this)),
      ButtonNext(new QPushButton(QStringLiteral("Далее  >>"), this)),
      ButtonExit(new QPushButton(QStringLiteral("Выход"), this))
{
    setObjectName(StageWindowClassName(stageCode));
    setWindowTitle(StageTitle(stageCode));
    ButtonBack->setObjectName(QStringLiteral("ButtonBack"));
    ButtonNext->setObjectName(QStringLiteral("ButtonNext"));
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    ButtonBack->setEnabled(TransitionTarget(stageCode, NavBack) != 0);
    ButtonNext->setEnabled(TransitionTarget(stageCode, NavNext) != 0);

    auto* title = new QLabel(StageTitle(stageCode), this);
    title->setFont(SansFont(20, true));
    title->setStyleSheet(QStringLiteral("color: #000080"));
    auto* note = new QLabel(QStringLiteral("Окно этого этапа ещё не готово: кнопки ведут к соседним этапам."), this);
    note->setFont(SansFont(13));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonBack);
    buttons->addWidget(ButtonNext);
    buttons->addSpacing(24);
    buttons->addWidget(ButtonExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(ButtonBack, &QPushButton::clicked, this, [this] { ButtonBackClick(); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
}

void TFormStagePlaceholder::StageShown()
{
    SyncToolbarNavigation(ButtonBack->isEnabled(), ButtonNext->isEnabled());
}

StageFactory DefaultStageFactory()
{
    return [](int stageCode, ShellHost& host) -> StageWindow* {
        if (StageIndex(stageCode) < 0)
            return nullptr;
        Calculation* calc = host.CurrentCalculation();
        if (stageCode == StageStartCalc && calc)
            return new TForm0startCalc(host, *calc);
        if (stageCode == StageContCalc && calc)
            return new TForm0contCalc(host, *calc);
        return new TFormStagePlaceholder(stageCode, host);
    };
}

}  // namespace prm::gui
