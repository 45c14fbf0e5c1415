#pragma once
// A read-only flex grid with the members that the screens
// use: rows and columns counted with the fixed rows and columns, cell text
// by row and column, a current cell with a selection extent, column widths
// and cell geometry in twips, the top row, per-cell alignment and colours,
// and the key, click and selection events. Cells are never typed into;
// screens lay their own editors over a cell. A character key raises KeyDown
// and KeyPress and nothing more: it neither selects cells nor searches the
// rows.

#include "FocusMoves.h"

#include <QColor>
#include <QTableWidget>

namespace Platform {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Cell alignments: horizontal left, centre or right, each at the top,
    // centre or bottom of the cell; general puts numbers right and text
    // left, vertically centred.
    enum Alignment { flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
                     flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
                     flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
                     flexAlignGeneral = 9 };
    enum HighLight { flexHighlightNever = 0, flexHighlightAlways = 1,
                     flexHighlightWithFocus = 2 };
    enum SelMode { flexSelectionFree = 0, flexSelectionByRow = 1,
                   flexSelectionByColumn = 2 };
    // The grid's error when the last non-fixed row is removed.
    static constexpr long errCannotRemoveLastRow = 30015;
    static constexpr long errSubscriptOutOfRange = 381;
    // Pixels between a cell's text and the left and right edges of its cell
    // (the grid line not counted): as narrow as the old grid's, so that a
    // text as wide as its column's designed width shows whole.
    static constexpr int kTextMargin = 1;

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // Current cell; setting either one collapses the selection onto it.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);

    // Widths and heights in twips; -1 width restores the default.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);

    int TopRow() const;
    void setTopRow(int row);

    // Adds a row whose cells are the tab-separated parts of text, at index
    // or at the end.
    void AddItem(const QString& text, int index = -1);
    // Removes one row; the last non-fixed row cannot go (ComError 30015).
    void RemoveItem(int index);
    // Empties every cell (rows, columns and sizes stay).
    void Clear();

    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);

    // Geometry of the current cell in twips, relative to the grid.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Background of the cells that are not fixed and have no colour of
    // their own: the window background until it is set.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    // Colour of the grid's area outside the cells (the cells keep theirs).
    QColor BackColorBkg() const;
    void setBackColorBkg(const QColor& color);
    // Background of the fixed cells.
    QColor BackColorFixed() const { return m_backFixed; }
    void setBackColorFixed(const QColor& color);
    // Colour of the grid lines (the style's until set), and of those that
    // bound the fixed cells (the same as GridColor until set).
    QColor GridColor() const;
    void setGridColor(const QColor& color);
    QColor GridColorFixed() const;
    void setGridColorFixed(const QColor& color);

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    // Painting waits while a mouse button or Shift is held on the grid (a
    // drag, or Shift with an arrow, stretches the selection that the
    // screen then cuts back to one row) and resumes at mouse up or at the
    // release of any key.
    void pauseRedrawWhilePressed();
    int HighLight() const { return m_highLight; }
    void setHighLight(int mode);
    int SelectionMode() const { return m_selMode; }
    void setSelectionMode(int mode);

    // The rows are never searched by typed text.
    void keyboardSearch(const QString& search) override;

signals:
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void SelChange();
    void RowColChange();
    void EnterCell();
    void LeaveCell();
    // The focus came into or left the grid inside its window; a box over
    // the window, or another program in front, is no leaving
    // (FocusMoves.h). Focus put on another field while a box was up is:
    // LostFocus comes when the window has the focus back.
    void GotFocus();
    void LostFocus();
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col) const;
    void checkCell(int row, int col) const;
    void checkCol(int col) const;
    void moveCurrent(int row, int col, int rowSel, int colSel, bool fromUser);
    void applySelection();
    void paintFixed();
    void applyAlignment(QTableWidgetItem* item, int alignment) const;

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_rowHeightMin = 0;
    bool m_redraw = true;
    int m_highLight = flexHighlightAlways;
    int m_selMode = flexSelectionFree;
    bool m_syncing = false;
    FocusDetour m_detour;
    QHash<int, int> m_colAlign;
    QColor m_backFixed;
    QColor m_back;       // invalid: the window background
    QColor m_grid;       // invalid: the style's
    QColor m_gridFixed;  // invalid: as GridColor
};

} // namespace Platform
