#include "gui/widgets/ResultGrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>

#include "gui/platform/Looks.h"

namespace prm::gui {

namespace {

// The width a grid column has unless a caption needs more.
constexpr int DefaultColumnWidth = 64;

const CaptionPicture& NoCaption()
{
    static const CaptionPicture none;
    return none;
}

// Where a caption sits in its header cell: centred across it, its bottom on the cell's bottom.
QPoint CaptionOrigin(const QRect& cell, const CaptionPicture& picture)
{
    const int x = static_cast<int>(std::nearbyint(cell.left() + cell.width() / 2.0 - picture.size().width() / 2.0));
    return {x, cell.top() + cell.height() - picture.size().height()};
}

// The header row under the captions: the unit label at the top of the cell, the caption below.
class CaptionHeader final : public QHeaderView {
public:
    CaptionHeader(QWidget* parent, const std::vector<const CaptionPicture*>& captions)
        : QHeaderView(Qt::Horizontal, parent), captions_(captions)
    {
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // The style leaves its own clip behind; the caption is painted on a clean state.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        const std::size_t column = static_cast<std::size_t>(logicalIndex) + 1;  // grid column 0 is the row header
        if (column < captions_.size() && captions_[column])
            captions_[column]->paint(*painter, CaptionOrigin(rect, *captions_[column]));
    }

private:
    const std::vector<const CaptionPicture*>& captions_;
};

}  // namespace

// The grid's texts: cells[c][r] in grid coordinates. The view's cell (r, c) is grid cell
// (c + 1, r + 1); its row and column headers are grid column 0 and grid row 0.
class ResultGridModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void reset(std::vector<std::vector<QString>> cells, std::vector<QString> names)
    {
        beginResetModel();
        cells_ = std::move(cells);
        names_ = std::move(names);
        endResetModel();
    }

    int gridColumns() const { return static_cast<int>(cells_.size()); }
    int gridRows() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }

    QString cell(int column, int row) const
    {
        if (column < 0 || column >= gridColumns() || row < 0 || row >= gridRows())
            return {};
        return cells_[std::size_t(column)][std::size_t(row)];
    }

    void setCell(int column, int row, const QString& text)
    {
        if (column < 0 || column >= gridColumns() || row < 0 || row >= gridRows())
            return;
        cells_[std::size_t(column)][std::size_t(row)] = text;
        if (column == 0 && row > 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else if (row == 0 && column > 0)
            emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
        else if (row > 0)
            emit dataChanged(index(row - 1, column - 1), index(row - 1, column - 1));
    }

    // A header cell for screen readers: the parameter's name and its unit.
    QString accessibleHeader(int column) const
    {
        QString text = column < static_cast<int>(names_.size()) ? names_[std::size_t(column)] : QString();
        const QString unit = cell(column, 0).trimmed();
        if (!unit.isEmpty())
            text += QStringLiteral(", ") + unit;
        return text;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, gridRows() - 1);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, gridColumns() - 1);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // A number wider than its column shows whole when pointed at.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return cell(index.column() + 1, index.row() + 1);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole)
                return cell(section + 1, 0);
            if (role == Qt::AccessibleTextRole)
                return accessibleHeader(section + 1);
            return {};
        }
        if (role == Qt::DisplayRole)
            return cell(0, section + 1);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<std::vector<QString>> cells_;
    std::vector<QString> names_;  // the parameter names, for screen readers
};

ResultGrid::ResultGrid(QWidget* parent) : QTableView(parent), model_(new ResultGridModel(this))
{
    setModel(model_);
    setHorizontalHeader(new CaptionHeader(this, captions_));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setTabKeyNavigation(false);
    setFont(SansFont(11));
    horizontalHeader()->setFont(SansFont(12));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setFont(SansFont(11));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionsClickable(false);
    // The corner shows the caption of the fixed column; it selects nothing.
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->setEnabled(false);
        corner->installEventFilter(this);
    }
}

void ResultGrid::fill(const ResultTable& table, int shownColumns, const CaptionPictures& pictures)
{
    const GridTexts texts = FillResultGrid(table, shownColumns);
    if (!texts.filled)
        return;
    std::vector<std::vector<QString>> cells(std::size_t(texts.columnCount));
    std::vector<QString> names;
    captions_.clear();
    int widest = 0;
    int tallest = 0;
    for (int c = 0; c < texts.columnCount; ++c) {
        auto& column = cells[std::size_t(c)];
        for (int r = 0; r < texts.rowCount; ++r)
            column.push_back(QString::fromStdString(texts.Cell(c, r)));
        names.push_back(QString::fromStdString(table.columns[std::size_t(c)].Name()));
        const CaptionPicture& picture = pictures.at(table.number, c);
        captions_.push_back(&picture);
        widest = std::max(widest, picture.size().width());
        tallest = std::max(tallest, picture.size().height());
    }
    model_->reset(std::move(cells), std::move(names));

    columnWidth_ = DefaultColumnWidth < widest ? widest + 2 : DefaultColumnWidth;
    horizontalHeader()->setDefaultSectionSize(columnWidth_);
    verticalHeader()->setFixedWidth(columnWidth_);
    horizontalHeader()->setFixedHeight(tallest + QFontMetrics(font()).boundingRect(QStringLiteral("M")).height() + 5);
    if (auto* corner = findChild<QAbstractButton*>())
        corner->setAccessibleName(model_->accessibleHeader(0));
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

int ResultGrid::columnCount() const
{
    return model_->gridColumns();
}

int ResultGrid::rowCount() const
{
    return model_->gridRows();
}

QString ResultGrid::cellText(int column, int row) const
{
    return model_->cell(column, row);
}

void ResultGrid::setCellText(int column, int row, const QString& text)
{
    model_->setCell(column, row, text);
}

int ResultGrid::headerRowHeight() const
{
    return horizontalHeader()->height();
}

const CaptionPicture& ResultGrid::caption(int column) const
{
    return column >= 0 && column < static_cast<int>(captions_.size()) && captions_[std::size_t(column)]
               ? *captions_[std::size_t(column)]
               : NoCaption();
}

QRect ResultGrid::captionRect(int column) const
{
    const CaptionPicture& picture = caption(column);
    QRect cell;
    if (column == 0) {
        cell = QRect(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                     horizontalHeader()->height());
    } else {
        const int left = horizontalHeader()->sectionViewportPosition(column - 1);
        const int width = horizontalHeader()->sectionSize(column - 1);
        const QRect header = horizontalHeader()->geometry();
        if (left + width <= 0 || left >= header.width())
            return {};
        cell = QRect(header.left() + left, header.top(), width, header.height());
    }
    return QRect(CaptionOrigin(cell, picture), picture.size());
}

bool ResultGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint) {
        paintCorner(corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void ResultGrid::paintCorner(QAbstractButton* corner)
{
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.state |= QStyle::State_Enabled;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = model_->cell(0, 0);
    option.textAlignment = Qt::AlignLeft | Qt::AlignTop;
    painter.setFont(horizontalHeader()->font());
    painter.save();
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    painter.restore();
    const CaptionPicture& picture = caption(0);
    picture.paint(painter, CaptionOrigin(corner->rect(), picture));
}

}  // namespace prm::gui
