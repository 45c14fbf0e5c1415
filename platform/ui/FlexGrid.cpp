#include "FlexGrid.h"
#include "FixedPitch.h"

#include "ComError.h"
#include "KeyCodes.h"
#include "Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace Platform {

namespace {

const QColor kFixedBack(0xd4, 0xd0, 0xc8);   // button face of the counter screens
// Mark a cell whose background, or alignment, is the fixed cells' own
// rather than one the screen gave it.
constexpr int kFixedFaceRole = Qt::UserRole + 1;
constexpr int kFixedAlignRole = Qt::UserRole + 2;

// Cells of one line of text draw it FlexGrid::kTextMargin from their edges;
// the style's own margin is wider by two pixels on each side, which cuts a
// phone number or a caption that fills its designed width. Background,
// selection and focus are the style's. A cell without a colour of its own
// is painted in the grid's cell colour, not left to the area behind it.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QColor cellBack;  // invalid: the window background of the grid's state

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->backgroundBrush.style() != Qt::NoBrush)
            return;
        if (cellBack.isValid()) {
            option->backgroundBrush = cellBack;
            return;
        }
        const QPalette::ColorGroup group = !(option->state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option->state & QStyle::State_Active) ? QPalette::Normal
                                                                                    : QPalette::Inactive;
        option->backgroundBrush = option->palette.brush(group, QPalette::Base);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (opt.text.isEmpty() || (opt.features & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration |
                                                   QStyleOptionViewItem::HasCheckIndicator))
            || opt.text.contains(QChar::LineFeed)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect r = opt.rect.adjusted(FlexGrid::kTextMargin, 0, -FlexGrid::kTextMargin, 0);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        painter->setClipRect(opt.rect);
        painter->drawText(r, int(opt.displayAlignment) | Qt::TextSingleLine,
                          opt.fontMetrics.elidedText(text, opt.textElideMode, r.width()));
        painter->restore();
    }
};

} // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent)
    , m_backFixed(kFixedBack)
{
    MapWindowsFontNames();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(flexSelectionFree);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setItemDelegate(new CellDelegate(this));
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(11);
    setFont(f);
    setRowCount(2);
    setColumnCount(2);
    paintFixed();
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) {
                if (m_syncing || row < 0 || col < 0)
                    return;
                // The user's keys and clicks never make a fixed cell current.
                if (row < m_fixedRows && m_fixedRows < rowCount())
                    row = m_fixedRows;
                if (col < m_fixedCols && m_fixedCols < columnCount())
                    col = m_fixedCols;
                moveCurrent(row, col, row, col, true);
                applySelection();
            });
    m_detour.WhenLeftMeanwhile(this, [this] { emit LostFocus(); });
    applySelection();
}

void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        throw ComError(errSubscriptOutOfRange, QStringLiteral("Invalid Row value"), QStringLiteral("FlexGrid"));
    setRowCount(rows);
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    paintFixed();
    if (m_row >= rows || m_rowSel >= rows) {
        const int r = std::max(std::min(m_row, rows - 1), 0);
        moveCurrent(r, m_col, r, m_colSel, false);
    }
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        throw ComError(errSubscriptOutOfRange, QStringLiteral("Invalid Col value"), QStringLiteral("FlexGrid"));
    setColumnCount(cols);
    if (m_fixedCols > cols)
        m_fixedCols = cols;
    paintFixed();
    if (m_col >= cols || m_colSel >= cols) {
        const int c = std::max(std::min(m_col, cols - 1), 0);
        moveCurrent(m_row, c, m_rowSel, c, false);
    }
}

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > rowCount())
        throw ComError(errSubscriptOutOfRange, QStringLiteral("Invalid FixedRows value"), QStringLiteral("FlexGrid"));
    m_fixedRows = n;
    paintFixed();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > columnCount())
        throw ComError(errSubscriptOutOfRange, QStringLiteral("Invalid FixedCols value"), QStringLiteral("FlexGrid"));
    m_fixedCols = n;
    paintFixed();
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= columnCount())
        throw ComError(errSubscriptOutOfRange, SubscriptText(), QStringLiteral("FlexGrid"));
}

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        throw ComError(errSubscriptOutOfRange, SubscriptText(), QStringLiteral("FlexGrid"));
}

QTableWidgetItem* FlexGrid::cell(int row, int col) const
{
    checkCell(row, col);
    auto* self = const_cast<FlexGrid*>(this);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        const bool fixed = row < m_fixedRows || col < m_fixedCols;
        it->setFlags(fixed ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        if (fixed) {
            it->setBackground(m_backFixed);
            it->setData(kFixedFaceRole, true);
        }
        applyAlignment(it, fixed ? flexAlignCenterCenter : m_colAlign.value(col, flexAlignGeneral));
        if (fixed)
            it->setData(kFixedAlignRole, true);
        self->m_syncing = true;
        self->setItem(row, col, it);
        self->m_syncing = false;
    }
    return it;
}

void FlexGrid::paintFixed()
{
    m_syncing = true;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            QTableWidgetItem* it = item(r, c);
            if (!fixed && !it)
                continue;
            it = cell(r, c);
            it->setFlags(fixed ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            if (fixed) {
                it->setBackground(m_backFixed);
                it->setData(kFixedFaceRole, true);
            } else if (it->data(kFixedFaceRole).toBool()) {
                // A cell that is fixed no more (fewer fixed rows or columns)
                // shows as a data cell again.
                it->setBackground(QBrush());
                it->setData(kFixedFaceRole, QVariant());
            }
            if (!fixed && it->data(kFixedAlignRole).toBool()) {
                applyAlignment(it, m_colAlign.value(c, flexAlignGeneral));
                it->setData(kFixedAlignRole, QVariant());
            }
        }
    m_syncing = false;
}

void FlexGrid::applyAlignment(QTableWidgetItem* item, int alignment) const
{
    Qt::Alignment a;
    if (alignment >= flexAlignLeftTop && alignment <= flexAlignRightBottom) {
        // Three columns of three: the horizontal place, then the vertical.
        static const Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static const Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        a = across[alignment / 3] | down[alignment % 3];
    } else {
        // General: numbers right, text left.
        bool number = false;
        item->text().trimmed().remove(QLatin1Char(',')).toDouble(&number);
        a = Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
        alignment = flexAlignGeneral;
    }
    item->setTextAlignment(a);
    item->setData(Qt::UserRole, alignment);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    QTableWidgetItem* it = cell(row, col);
    it->setText(text);
    if (it->data(Qt::UserRole).toInt() == flexAlignGeneral)
        applyAlignment(it, flexAlignGeneral);
}

void FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel, bool)
{
    const bool cellMoved = row != m_row || col != m_col;
    const bool selMoved = cellMoved || rowSel != m_rowSel || colSel != m_colSel;
    if (cellMoved)
        emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    applySelection();
    if (cellMoved) {
        emit RowColChange();
        emit EnterCell();
    }
    if (selMoved)
        emit SelChange();
}

void FlexGrid::applySelection()
{
    if (rowCount() == 0 || columnCount() == 0)
        return;
    m_syncing = true;
    clearSelection();
    if (m_row >= 0 && m_row < rowCount() && m_col >= 0 && m_col < columnCount()) {
        setCurrentCell(m_row, m_col, QItemSelectionModel::NoUpdate);
        if (m_highLight != flexHighlightNever) {
            int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
            if (m_selMode == flexSelectionByRow) {
                c0 = m_fixedCols;
                c1 = columnCount() - 1;
            }
            const QTableWidgetSelectionRange range(std::min(m_row, m_rowSel), c0,
                                                   std::max(m_row, m_rowSel), c1);
            if (c0 <= c1)
                setRangeSelected(range, true);
        }
    }
    m_syncing = false;
}

void FlexGrid::setRow(int row)
{
    checkCell(row, std::max(m_col, 0));
    moveCurrent(row, m_col, row, m_col, false);
}

void FlexGrid::setCol(int col)
{
    checkCell(std::max(m_row, 0), col);
    moveCurrent(m_row, col, m_row, col, false);
}

void FlexGrid::setRowSel(int row)
{
    checkCell(row, std::max(m_col, 0));
    moveCurrent(m_row, m_col, row, m_colSel, false);
}

void FlexGrid::setColSel(int col)
{
    checkCell(std::max(m_row, 0), col);
    moveCurrent(m_row, m_col, m_rowSel, col, false);
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    return PixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips)
{
    // A grid without rows has its column widths set too.
    checkCol(col);
    setColumnWidth(col, twips < 0 ? horizontalHeader()->defaultSectionSize() : TwipsToPixels(twips));
}

int FlexGrid::RowHeight(int row) const
{
    checkCell(row, 0);
    return PixelsToTwips(rowHeight(row));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkCell(row, 0);
    const int px = std::max(TwipsToPixels(twips), TwipsToPixels(m_rowHeightMin));
    QTableWidget::setRowHeight(row, px);
}

void FlexGrid::setRowHeightMin(int twips)
{
    m_rowHeightMin = std::max(twips, 0);
    const int px = TwipsToPixels(m_rowHeightMin);
    verticalHeader()->setMinimumSectionSize(std::max(px, 1));
    if (verticalHeader()->defaultSectionSize() < px)
        verticalHeader()->setDefaultSectionSize(px);
    for (int r = 0; r < rowCount(); ++r)
        if (rowHeight(r) < px)
            QTableWidget::setRowHeight(r, px);
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    return r < 0 ? m_fixedRows : std::max(r, m_fixedRows);
}

void FlexGrid::setTopRow(int row)
{
    checkCell(row, 0);
    if (QTableWidgetItem* it = cell(row, std::max(m_fixedCols < columnCount() ? m_fixedCols : 0, 0)))
        scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void FlexGrid::AddItem(const QString& text, int index)
{
    const int at = index < 0 ? rowCount() : index;
    if (at > rowCount())
        throw ComError(errSubscriptOutOfRange, SubscriptText(), QStringLiteral("FlexGrid"));
    insertRow(at);
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int c = 0; c < parts.size() && c < columnCount(); ++c)
        setTextMatrix(at, c, parts.at(c));
    if (at < m_fixedRows)
        paintFixed();
    if (at <= m_row && m_row < rowCount() - 1 && index >= 0)
        moveCurrent(m_row + 1, m_col, m_rowSel + 1, m_colSel, false);
}

void FlexGrid::RemoveItem(int index)
{
    checkCell(index, 0);
    if (index >= m_fixedRows && rowCount() - m_fixedRows <= 1)
        throw ComError(errCannotRemoveLastRow, QStringLiteral("Cannot remove last non-fixed row"),
                       QStringLiteral("FlexGrid"));
    m_syncing = true;
    removeRow(index);
    m_syncing = false;
    if (index < m_fixedRows)
        m_fixedRows = std::max(m_fixedRows - 1, 0);
    int r = m_row;
    if (r >= rowCount())
        r = rowCount() - 1;
    moveCurrent(r, m_col, r, m_colSel, false);
}

void FlexGrid::Clear()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_colAlign.value(col, flexAlignGeneral);
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    m_colAlign[col] = alignment;
    for (int r = m_fixedRows; r < rowCount(); ++r) {
        QTableWidgetItem* it = cell(r, col);
        applyAlignment(it, alignment);
        it->setData(kFixedAlignRole, QVariant());
    }
}

int FlexGrid::CellAlignment() const
{
    return cell(m_row, m_col)->data(Qt::UserRole).toInt();
}

void FlexGrid::setCellAlignment(int alignment)
{
    QTableWidgetItem* it = cell(m_row, m_col);
    applyAlignment(it, alignment);
    it->setData(kFixedAlignRole, QVariant());
}

QColor FlexGrid::CellBackColor() const
{
    const QBrush b = cell(m_row, m_col)->background();
    if (b.style() != Qt::NoBrush)
        return b.color();
    return m_back.isValid() ? m_back : palette().color(QPalette::Base);
}

void FlexGrid::setCellBackColor(const QColor& color)
{
    QTableWidgetItem* it = cell(m_row, m_col);
    it->setBackground(color);
    it->setData(kFixedFaceRole, QVariant());
}

QColor FlexGrid::CellForeColor() const
{
    const QBrush b = cell(m_row, m_col)->foreground();
    return b.style() == Qt::NoBrush ? palette().color(QPalette::Text) : b.color();
}

void FlexGrid::setCellForeColor(const QColor& color)
{
    cell(m_row, m_col)->setForeground(color);
}

bool FlexGrid::CellFontBold() const
{
    return cell(m_row, m_col)->font().bold();
}

void FlexGrid::setCellFontBold(bool bold)
{
    QTableWidgetItem* it = cell(m_row, m_col);
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
}

int FlexGrid::CellLeft() const
{
    checkCell(m_row, m_col);
    return PixelsToTwips(columnViewportPosition(m_col) + viewport()->x());
}

int FlexGrid::CellTop() const
{
    checkCell(m_row, m_col);
    return PixelsToTwips(rowViewportPosition(m_row) + viewport()->y());
}

int FlexGrid::CellWidth() const
{
    checkCell(m_row, m_col);
    return PixelsToTwips(columnWidth(m_col));
}

int FlexGrid::CellHeight() const
{
    checkCell(m_row, m_col);
    return PixelsToTwips(rowHeight(m_row));
}

QColor FlexGrid::BackColor() const
{
    return m_back.isValid() ? m_back : palette().color(QPalette::Active, QPalette::Base);
}

void FlexGrid::setBackColor(const QColor& color)
{
    m_back = color;
    if (auto* d = dynamic_cast<CellDelegate*>(itemDelegate()))
        d->cellBack = color;
    viewport()->update();
}

QColor FlexGrid::BackColorBkg() const
{
    return viewport()->palette().color(QPalette::Base);
}

void FlexGrid::setBackColorBkg(const QColor& color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->update();
}

void FlexGrid::setBackColorFixed(const QColor& color)
{
    m_backFixed = color;
    paintFixed();
}

QColor FlexGrid::GridColor() const
{
    if (m_grid.isValid())
        return m_grid;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

void FlexGrid::setGridColor(const QColor& color)
{
    m_grid = color;
    viewport()->update();
}

QColor FlexGrid::GridColorFixed() const
{
    return m_gridFixed.isValid() ? m_gridFixed : GridColor();
}

void FlexGrid::setGridColorFixed(const QColor& color)
{
    m_gridFixed = color;
    viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (!showGrid() || (!m_grid.isValid() && !m_gridFixed.isValid()))
        return;
    // The lines drawn again in the colours set, on the pixels where the
    // table drew them in the style's: the last column and row of each cell.
    const QColor lines = GridColor();
    const QColor fixedLines = GridColorFixed();
    const QRect area = viewport()->rect();
    const int firstRow = std::max(rowAt(area.top()), 0);
    const int lastRow = rowAt(area.bottom()) < 0 ? rowCount() - 1 : rowAt(area.bottom());
    const int firstCol = std::max(columnAt(area.left()), 0);
    const int lastCol = columnAt(area.right()) < 0 ? columnCount() - 1 : columnAt(area.right());
    QPainter p(viewport());
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = rowViewportPosition(r);
        const int h = rowHeight(r);
        if (isRowHidden(r) || h <= 0)
            continue;
        for (int c = firstCol; c <= lastCol; ++c) {
            const int x = columnViewportPosition(c);
            const int w = columnWidth(c);
            if (isColumnHidden(c) || w <= 0)
                continue;
            p.setPen(r < m_fixedRows || c < m_fixedCols ? fixedLines : lines);
            p.drawLine(x + w - 1, y, x + w - 1, y + h - 1);
            p.drawLine(x, y + h - 1, x + w - 1, y + h - 1);
        }
    }
}

void FlexGrid::setRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void FlexGrid::pauseRedrawWhilePressed()
{
    connect(this, &FlexGrid::MouseDown, this, [this](int, int, int, int) { setRedraw(false); });
    connect(this, &FlexGrid::MouseUp, this, [this](int, int, int, int) { setRedraw(true); });
    connect(this, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == vkShift)
            setRedraw(false);
    });
    connect(this, &FlexGrid::KeyUp, this, [this](int&, int) { setRedraw(true); });
}

void FlexGrid::setHighLight(int mode)
{
    m_highLight = mode;
    applySelection();
}

void FlexGrid::setSelectionMode(int mode)
{
    m_selMode = mode;
    QTableWidget::setSelectionBehavior(mode == flexSelectionByRow ? SelectRows
                                       : mode == flexSelectionByColumn ? SelectColumns
                                                                       : SelectItems);
    QTableWidget::setSelectionMode(QAbstractItemView::SingleSelection);
    applySelection();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int keyCode = VirtualKeyOf(event);
    const int shift = ShiftStateOf(event);
    emit KeyDown(keyCode, shift);
    if (keyCode == 0) {
        event->accept();
        return;
    }
    const int typed = KeyAsciiOf(event);
    int ch = typed;
    if (ch != 0) {
        emit KeyPress(ch);
        if (ch == 0) {
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // A character means nothing to the grid itself. The item view would
    // select the current cell alone on Space (or deselect it with Ctrl),
    // undoing the selection the screen set while ColSel still reports it,
    // and would search the rows for a typed character and move there.
    if (typed >= 32 || event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::keyboardSearch(const QString&)
{
    // No search by typing: text an input method commits moves nothing.
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down repeats its press, not its release: KeyUp comes once,
    // when the key is let go.
    if (event->isAutoRepeat()) {
        QTableWidget::keyReleaseEvent(event);
        return;
    }
    int keyCode = VirtualKeyOf(event);
    emit KeyUp(keyCode, ShiftStateOf(event));
    QTableWidget::keyReleaseEvent(event);
}

static int buttonOf(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseDown(buttonOf(event->button()), ShiftStateOf(event->modifiers()),
                   PixelsToTwips(p.x()), PixelsToTwips(p.y()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseUp(buttonOf(event->button()), ShiftStateOf(event->modifiers()),
                 PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    if (!m_detour.IsDetour(event))
        emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    if (!m_detour.IsDetour(event))
        emit LostFocus();
}

} // namespace Platform
