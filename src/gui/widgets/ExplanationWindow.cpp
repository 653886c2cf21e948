#include "gui/widgets/ExplanationWindow.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "core/report/explanationtext.h"
#include "core/stages/explain.h"
#include "gui/platform/Looks.h"
#include "gui/widgets/ResultGrid.h"

namespace prm::gui {

ExplanationWindow::ExplanationWindow(QWidget* owner, const ProgramState& program, const Calculation& calc)
    : QWidget(owner, Qt::Window), program_(program), calc_(calc)
{
    setObjectName(QStringLiteral("explanationWindow"));
    setWindowTitle(QStringLiteral("Пояснение"));
    setAccessibleName(QStringLiteral("Пояснение ячейки"));
    resize(720, 520);

    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("explanationView"));
    view_->setAccessibleName(QStringLiteral("Пояснение: формула, подстановки и шаги вычисления"));
    view_->setOpenLinks(false);
    view_->setFont(SansFont(11));
    backButton_ = new QPushButton(QStringLiteral("<  Назад"), this);
    backButton_->setObjectName(QStringLiteral("explanationBackButton"));
    backButton_->setShortcut(QKeySequence::Back);
    backButton_->setAccessibleName(QStringLiteral("Назад к предыдущей ячейке"));
    forwardButton_ = new QPushButton(QStringLiteral("Вперед  >"), this);
    forwardButton_->setObjectName(QStringLiteral("explanationForwardButton"));
    forwardButton_->setShortcut(QKeySequence::Forward);
    forwardButton_->setAccessibleName(QStringLiteral("Вперед к следующей ячейке"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);

    connect(backButton_, &QPushButton::clicked, this, [this] { goBack(); });
    connect(forwardButton_, &QPushButton::clicked, this, [this] { goForward(); });
    connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
    render();
}

void ExplanationWindow::attach(ResultGrid* grid, int table)
{
    grids_.push_back({grid, table});
    const std::size_t index = grids_.size() - 1;
    auto explainOf = [this, index] {
        lastGrid_ = int(index);
        explainCurrentCell();
    };
    // Enter and a double click.
    connect(grid, &ResultGrid::activated, this, explainOf);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &ResultGrid::customContextMenuRequested, this, [this, grid, explainOf](const QPoint& at) {
        const QModelIndex cell = grid->indexAt(at);
        if (cell.isValid())
            grid->setCurrentIndex(cell);
        QMenu menu(grid);
        QAction* explain = menu.addAction(QStringLiteral("Пояснение"));
        explain->setEnabled(grid->currentIndex().isValid());
        if (menu.exec(grid->viewport()->mapToGlobal(at)) == explain)
            explainOf();
    });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, index](const QModelIndex& current) {
        lastGrid_ = int(index);
        if (isVisible() && current.isValid())
            explainCurrentCell();
    });
}

bool ExplanationWindow::currentCellOf(const Attached& attached, Address& address) const
{
    // The view's cell (r, c) is the grid's (c + 1, r + 1): line r + 1 of column c + 1.
    const QModelIndex current = attached.grid->currentIndex();
    if (!current.isValid())
        return false;
    address = {attached.table, current.column() + 1, current.row() + 1};
    return true;
}

void ExplanationWindow::explainCurrentCell()
{
    const Attached* source = lastGrid_ >= 0 ? &grids_[std::size_t(lastGrid_)] : nullptr;
    for (const Attached& attached : grids_) {
        if (attached.grid->hasFocus())
            source = &attached;
    }
    if (source == nullptr && !grids_.empty())
        source = &grids_.front();
    Address address;
    if (source != nullptr && currentCellOf(*source, address))
        showCell(address.table, address.column, address.line);
    else
        render();
    show();
    raise();
}

void ExplanationWindow::showCell(int table, int column, int line)
{
    if (position_ >= 0) {
        const Address& shown = history_[std::size_t(position_)];
        if (shown.table == table && shown.column == column && shown.line == line) {
            render();
            return;
        }
    }
    history_.resize(std::size_t(position_ + 1));
    history_.push_back({table, column, line});
    position_ = int(history_.size()) - 1;
    render();
}

void ExplanationWindow::goBack()
{
    if (!canGoBack())
        return;
    --position_;
    render();
}

void ExplanationWindow::goForward()
{
    if (!canGoForward())
        return;
    ++position_;
    render();
}

void ExplanationWindow::followLink(const QUrl& link)
{
    static const QRegularExpression anchor(QStringLiteral("^cell-(\\d+)-(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch match = anchor.match(link.fragment());
    if (match.hasMatch())
        showCell(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

void ExplanationWindow::render()
{
    backButton_->setEnabled(canGoBack());
    forwardButton_->setEnabled(canGoForward());
    if (position_ < 0) {
        view_->setHtml(QStringLiteral("<p>Выберите ячейку таблицы и нажмите Enter, дважды щелкните ее "
                                      "или выберите «Пояснение» в ее контекстном меню.</p>"));
        return;
    }
    const Address& cell = history_[std::size_t(position_)];
    const std::optional<CellExplanation> explanation = ExplainCell(program_, calc_, cell.table, cell.column, cell.line);
    if (!explanation) {
        view_->setHtml(QStringLiteral("<p>В таблице %1 нет такой ячейки.</p>").arg(cell.table));
        return;
    }
    setWindowTitle(QStringLiteral("Пояснение: ")
                   + QString::fromStdString(CellAddressText(cell.table, explanation->name, cell.line)));
    view_->setHtml(QString::fromStdString(ExplanationHtml(*explanation, calc_)));
}

}  // namespace prm::gui
