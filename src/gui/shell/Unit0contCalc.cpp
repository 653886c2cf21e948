/*
 * Builds and runs the level values stage: for each level n = 1 ... 4 there is a column with a
 * digit edit, an add button, a limit label, a one-column list grid and a delete button, and below
 * them the task block and the navigation buttons. Each level's rows are held in lists_ and only
 * mirrored into its grid by ShowList; the rules for adding, deleting and limits come from the
 * engine functions called here. FormShow reloads the lists from the calculation on every show, and
 * Next passes the four row lists to LayOutTab1 before the base class moves on.
 */
#include "gui/shell/Unit0contCalc.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/shell/calcinput.h"
#include "core/stages/calculation.h"
#include "gui/platform/Looks.h"
#include "gui/shell/TaskInfoBlock.h"

namespace prm::gui {

namespace {

constexpr QSize ClientSize{545, 441};
// Column n starts at x = 8 + 133 * (n - 1), that is at 8, 141, 274 and 407.
constexpr int ColumnPitch = 133;

// A read-only list with one stretched column, no headers, single whole-row selection and rows 18
// pixels high; since it cannot be edited, its rows change only through ShowList.
QTableWidget* MakeListGrid(QWidget* parent, int n, const QRect& geometry)
{
    auto* grid = new QTableWidget(0, 1, parent);
    grid->setObjectName(QStringLiteral("StringGridM%1").arg(n));
    grid->setGeometry(geometry);
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setWordWrap(false);
    // Tab leaves the list instead of walking its rows.
    grid->setTabKeyNavigation(false);
    grid->setToolTip(QStringLiteral("Список использу-\nемых значений M%1").arg(n));
    return grid;
}

}  // namespace

TForm0contCalc::TForm0contCalc(ShellHost& host, Calculation& calc)
    : InputStageWindow(StageContCalc, host, ClientSize), calc_(calc)
{
    setObjectName(QStringLiteral("TForm0contCalc"));
    setWindowTitle(QStringLiteral("Ввод значений Mi по уровням компоновки"));
    setFont(SansFont(11));

    Label0 = PlaceLabel(this, "Label0",
                        QStringLiteral("Введите несколько (максимум по 10) значений Mi, i=1...4\nдля расчета четырех "
                                       "вариантов компоновки устройства:\nодноуровневый (i=1), двухуровневый (i=1,2),\n"
                                       "трехуровневый (i=1,2,3) и четырехуровневый (i=1,2,3,4)."),
                        8, 6, SansFont(11));
    SetTextColour(Label0, ColorNavy);

    // Collects the focus order level by level (edit, add, grid, delete) and then the three
    // buttons; it is chained pair by pair below.
    std::vector<QWidget*> tabChain;
    for (int n = 1; n <= 4; ++n) {
        // At is 1-based: level n lives at index n - 1.
        Level& level = At(n);
        const int x = 8 + ColumnPitch * (n - 1);
        const QString m = QStringLiteral("M%1").arg(n);
        // The title label is named "LabelMn1" and the limit label "LabelMn2"; for n = 1 these are
        // LabelM11 and LabelM12.
        level.title = PlaceLabel(this, qPrintable(QStringLiteral("LabelM%1%2").arg(n).arg(1)), m, x + 2, 68, SansFont(13, true));
        level.edit = MakeDigitEdit(this, qPrintable(QStringLiteral("MaskEditM%1").arg(n)), 7, QRect(x, 86, 60, 21));
        level.add = MakeButton(this, qPrintable(QStringLiteral("BitBtnM%1add").arg(n)), m, QRect(x + 64, 84, 60, 25));
        level.add->setIcon(ListButtonIcon(ListPicture::Add));
        level.add->setToolTip(QStringLiteral("Добавить новое\nзначение M%1").arg(n));
        // The placeholder text is replaced on every show by LevelLimitText of the level's maximum.
        level.limit = PlaceLabel(this, qPrintable(QStringLiteral("LabelM%1%2").arg(n).arg(2)),
                                 QStringLiteral("введите число\nот 1 до XXXXX"), x, 112, SansFont(11));
        level.grid = MakeListGrid(this, n, QRect(x, 144, 124, 140));
        level.del = MakeButton(this, qPrintable(QStringLiteral("BitBtnM%1del").arg(n)), m, QRect(x + 64, 288, 60, 25));
        level.del->setIcon(ListButtonIcon(ListPicture::Delete));
        level.del->setToolTip(QStringLiteral("Удалить выбранное\nзначение M%1").arg(n));
        tabChain.insert(tabChain.end(), {level.edit, level.add, level.grid, level.del});

        // Lets eventFilter catch Return and Enter typed in this edit.
        level.edit->installEventFilter(this);
        // n is captured by value, so each lambda keeps its own level.
        connect(level.edit, &QLineEdit::textChanged, this, [this, n] { MaskEditChange(n); });
        connect(level.add, &QPushButton::clicked, this, [this, n] { BitBtnAddClick(n); });
        connect(level.del, &QPushButton::clicked, this, [this, n] { BitBtnDelClick(n); });
        // The current-cell signal also fires while ShowList resizes and refills the grid; without
        // the guard, StringGridClick would overwrite list.selected with a passing row before
        // ShowList applies the stored one.
        connect(level.grid, &QTableWidget::currentCellChanged, this, [this, n] {
            if (!showingList_)
                StringGridClick(n);
        });
        // A click on the row that is already current does not change the current cell, so it is
        // handled here as well.
        connect(level.grid, &QTableWidget::cellClicked, this, [this, n] { StringGridClick(n); });
    }

    TaskInfo = new TaskInfoBlock(this);
    TaskInfo->setGeometry(8, 320, 529, 82);

    ButtonBack = MakeButton(this, "ButtonBack", QStringLiteral("<<  Назад"), QRect(296, 410, 75, 25));
    ButtonNext = MakeButton(this, "ButtonNext", QStringLiteral("Далее  >>"), QRect(376, 410, 75, 25));
    ButtonExit = MakeButton(this, "ButtonExit", QStringLiteral("Выход"), QRect(462, 410, 75, 25));
    tabChain.insert(tabChain.end(), {ButtonBack, ButtonNext, ButtonExit});
    // Links each widget to the next, so Tab walks M1's edit, add, grid and delete, then M2's, and
    // so on, and ends at Back, Next and Exit.
    for (std::size_t i = 1; i < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i - 1], tabChain[i]);

    connect(ButtonBack, &QPushButton::clicked, this, [this] { ButtonBackClick(); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
}

int TForm0contCalc::LevelMaxOf(int n)
{
    return LevelMax(Host().State().numbers, n);
}

// n must be 1 ... 4, because it indexes a four-element array at n - 1.
int TForm0contCalc::TaskValueOf(int n)
{
    const CalcNumbers& task = Host().State().numbers;
    const int values[] = {task.M1, task.M2, task.M3, task.M4};
    return values[n - 1];
}

// The stage is first placed and filled, and only then does M1's edit get the focus.
void TForm0contCalc::StageShown()
{
    PlaceInWorkspace();
    FormShow();
    At(1).edit->setFocus();
}

// Both buttons start enabled, and Next turns off if any level's maximum is 0; a single empty level
// is enough to block it.
void TForm0contCalc::FormShow()
{
    ButtonBack->setEnabled(true);
    ButtonNext->setEnabled(true);
    for (int n = 1; n <= 4; ++n) {
        const int max = LevelMaxOf(n);
        At(n).limit->setText(QString::fromStdString(LevelLimitText(max)));
        At(n).limit->adjustSize();
        // No value fits this level: the layout cannot go on from here.
        if (max == 0)
            ButtonNext->setEnabled(false);
    }
    for (int n = 1; n <= 4; ++n) {
        LevelList& list = ListOf(n);
        // LevelValues is indexed by the level number n itself, not by n - 1 as lists_ is.
        list.rows = calc_.LevelValues[static_cast<std::size_t>(n)];
        // An empty list gets -1, which ShowList treats as no selection.
        list.selected = list.rows.empty() ? -1 : 0;
        ShowList(n);
    }
    // Add turns on later through MaskEditChange when the edit's text qualifies, and delete through
    // StringGridClick.
    for (const Level& level : levels_) {
        level.add->setEnabled(false);
        level.del->setEnabled(false);
    }
    // Qualified because the member TaskInfo hides the free function of the same name.
    TaskInfo->Fill(prm::TaskInfo(Host().State().numbers, calc_));
    // The toolbar copies the final state of the two buttons, including a Next disabled above.
    SyncToolbarNavigation(ButtonBack->isEnabled(), ButtonNext->isEnabled());
}

void TForm0contCalc::ShowList(int n)
{
    const LevelList& list = ListOf(n);
    QTableWidget* grid = At(n).grid;
    showingList_ = true;
    // Rows past the new count are dropped, and every remaining row gets a fresh non-editable item.
    grid->setRowCount(static_cast<int>(list.rows.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        auto* item = new QTableWidgetItem(QString::fromStdString(list.rows[static_cast<std::size_t>(row)]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, 0, item);
    }
    // A selection out of range, including -1 for an empty list, leaves the grid's current cell as
    // it was.
    if (list.selected >= 0 && list.selected < grid->rowCount()) {
        grid->setCurrentCell(list.selected, 0);
        grid->scrollToItem(grid->item(list.selected, 0));
    }
    showingList_ = false;
}

void TForm0contCalc::MaskEditChange(int n)
{
    // The add button follows the engine's verdict on the current text for this list.
    At(n).add->setEnabled(CanAddLevelValue(ListOf(n), At(n).edit->text().toStdString()));
}

// Return and Enter in any of the four edits are consumed here; other keys and other widgets go on
// to the base filter.
bool TForm0contCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int n = 1; n <= 4; ++n) {
            if (watched == At(n).edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                MaskEditKeyDown(n);
                return true;
            }
        }
    }
    return InputStageWindow::eventFilter(watched, event);
}

// Enter acts only when add is enabled; click() runs BitBtnAddClick through the clicked signal.
void TForm0contCalc::MaskEditKeyDown(int n)
{
    if (!At(n).add->isEnabled())
        return;
    At(n).add->click();
    At(n).edit->clear();
}

// A refusal is shown in a box, but the list is still redrawn and the edit cleared.
void TForm0contCalc::BitBtnAddClick(int n)
{
    LevelList& list = ListOf(n);
    const AddLevelResult result = AddLevelValue(list, n, At(n).edit->text().toStdString(), LevelMaxOf(n),
                                                Host().State().decimalPoint);
    if (result.refusal)
        Host().Boxes().Show(Host().BoxOwner(), ToBoxRequest(*result.refusal));
    // Redraws from lists_ and selects list.selected as AddLevelValue left it.
    ShowList(n);
    // The last row is selected from here as if it had been clicked.
    StringGridClick(n);
    // The engine's addEnabled replaces what MaskEditChange set; clearing the edit then emits
    // textChanged, so MaskEditChange checks again with the empty text.
    At(n).add->setEnabled(result.addEnabled);
    At(n).edit->clear();
}

// The grid's current row is the one deleted; the engine's result decides whether delete stays
// enabled for the row that is then selected.
void TForm0contCalc::BitBtnDelClick(int n)
{
    LevelList& list = ListOf(n);
    list.selected = At(n).grid->currentRow();
    const bool deleteOn = DeleteLevelValue(list, TaskValueOf(n));
    ShowList(n);
    At(n).del->setEnabled(deleteOn);
}

void TForm0contCalc::StringGridClick(int n)
{
    LevelList& list = ListOf(n);
    // Delete is enabled only if the engine allows removing this row, given the task value of the
    // level.
    list.selected = At(n).grid->currentRow();
    At(n).del->setEnabled(CanDeleteLevelValue(list, list.selected, TaskValueOf(n)));
}

void TForm0contCalc::ButtonBackClick()
{
    // The flag is cleared before asking, so answering No leaves the window in its shown state,
    // where a close attempt becomes NavStop.
    SetCloseAllowed(false);
    if (!Host().Boxes().AskYesNo(Host().BoxOwner(), BoxIcon::Question,
                                 QStringLiteral("Подтверждение перехода назад"),
                                 QStringLiteral("Перейти к предыдущему этапу?\rЕсли Вы ввели дополнительные значения "
                                                "для\rM1, M2, M3 или M4, то они будут потеряны.\r\rПродолжить?")))
        return;
    StageWindow::ButtonBackClick();
}

void TForm0contCalc::ButtonNextClick()
{
    // The toolbar may call this too; a level without admissible values must not lay out Tab_1.
    if (!ButtonNext->isEnabled())
        return;
    // Copies the four lists in level order, with level n at index n - 1.
    std::array<std::vector<std::string>, 4> rows;
    for (std::size_t i = 0; i < 4; ++i)
        rows[i] = lists_[i].rows;
    // Laid out before the base class posts NavNext, so Tab_1 and the row map are ready when the
    // next stage opens.
    LayOutTab1(Host().State(), calc_, rows);
    StageWindow::ButtonNextClick();
}

}  // namespace prm::gui
