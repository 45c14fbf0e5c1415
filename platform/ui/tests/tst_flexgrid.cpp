#include "FlexGrid.h"

#include "ComError.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

using Platform::FlexGrid;

class FlexGridTest : public QObject {
    Q_OBJECT
private slots:
    void heldKeyIsReleasedOnce();
    void startsAsTheOldGrid();
    void cellsByRowAndColumn();
    void addAndRemoveRows();
    void lastRowCannotBeRemoved();
    void widthsInTwips();
    void currentCellAndSelection();
    void alignmentAndColours();
    void keysReachTheHostByReference();
    void charactersLeaveTheSelectionAndTheRow_data();
    void charactersLeaveTheSelectionAndTheRow();
    void fixedRowsAndColumns();
    void cellsNoLongerFixedShowAsDataCells();
    void fixedCellsAndGridLinesTakeTheirColours();
};

// A key held down repeats its press, not its release: one KeyUp.
void FlexGridTest::heldKeyIsReleasedOnce()
{
    Platform::FlexGrid g;
    int ups = 0;
    QObject::connect(&g, &Platform::FlexGrid::KeyUp, &g, [&ups](int&, int) { ++ups; });
    for (bool repeat : {true, true, false}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&g, &release);
    }
    QCOMPARE(ups, 1);
}

void FlexGridTest::startsAsTheOldGrid()
{
    FlexGrid g;
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.Cols(), 2);
    QCOMPARE(g.FixedRows(), 1);
    QCOMPARE(g.FixedCols(), 1);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 1);
}

void FlexGridTest::cellsByRowAndColumn()
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(5);
    g.setTextMatrix(0, 1, QStringLiteral("商品名"));
    g.setTextMatrix(3, 2, QStringLiteral("1,200"));
    QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("1,200"));
    g.setRow(3);
    g.setCol(2);
    QCOMPARE(g.Text(), QStringLiteral("1,200"));
    g.setText(QStringLiteral("980"));
    QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("980"));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, g.TextMatrix(5, 0));
    g.Clear();
    QCOMPARE(g.TextMatrix(0, 1), QString());
    QCOMPARE(g.Rows(), 5);
}

void FlexGridTest::addAndRemoveRows()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(1);
    g.AddItem(QStringLiteral("\tA\t1"));
    g.AddItem(QStringLiteral("\tB\t2"));
    g.AddItem(QStringLiteral("\tC"), 1);
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("C"));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("A"));
    QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("2"));
    g.RemoveItem(2);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("B"));
}

void FlexGridTest::lastRowCannotBeRemoved()
{
    FlexGrid g;
    QCOMPARE(g.Rows(), 2);
    try {
        g.RemoveItem(1);
        QFAIL("removed the last row");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), FlexGrid::errCannotRemoveLastRow);
    }
    QCOMPARE(g.Rows(), 2);
}

void FlexGridTest::widthsInTwips()
{
    FlexGrid g;
    g.setColWidth(1, 1500);
    QCOMPARE(g.columnWidth(1), 100);
    QCOMPARE(g.ColWidth(1), 1500);
    g.setRowHeightMin(300);
    QVERIFY(g.RowHeight(1) >= 300);
    g.setRow(1);
    g.setCol(1);
    QCOMPARE(g.CellWidth(), 1500);
}

void FlexGridTest::currentCellAndSelection()
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(30);
    QSignalSpy rc(&g, &FlexGrid::RowColChange);
    QSignalSpy sel(&g, &FlexGrid::SelChange);
    g.setRow(5);
    QCOMPARE(rc.count(), 1);
    QCOMPARE(sel.count(), 1);
    g.setColSel(3);
    QCOMPARE(g.ColSel(), 3);
    QCOMPARE(g.RowSel(), 5);
    QCOMPARE(sel.count(), 2);
    g.resize(300, 200);
    g.show();
    g.setTopRow(20);
    QCOMPARE(g.TopRow(), 20);
}

void FlexGridTest::alignmentAndColours()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(3);
    g.setColAlignment(2, FlexGrid::flexAlignRightCenter);
    g.setTextMatrix(1, 2, QStringLiteral("x"));
    QCOMPARE(g.item(1, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    g.setRow(2);
    g.setCol(1);
    g.setCellBackColor(QColor(Qt::yellow));
    g.setCellAlignment(FlexGrid::flexAlignCenterCenter);
    QCOMPARE(g.CellBackColor(), QColor(Qt::yellow));
    QCOMPARE(g.CellAlignment(), int(FlexGrid::flexAlignCenterCenter));
    // Every cell alignment: left, centre, right, each at the top, centre and
    // bottom; general puts a number right.
    const Qt::Alignment expected[] = {
        Qt::AlignLeft | Qt::AlignTop,     Qt::AlignLeft | Qt::AlignVCenter,     Qt::AlignLeft | Qt::AlignBottom,
        Qt::AlignHCenter | Qt::AlignTop,  Qt::AlignHCenter | Qt::AlignVCenter,  Qt::AlignHCenter | Qt::AlignBottom,
        Qt::AlignRight | Qt::AlignTop,    Qt::AlignRight | Qt::AlignVCenter,    Qt::AlignRight | Qt::AlignBottom,
        Qt::AlignRight | Qt::AlignVCenter};
    g.setTextMatrix(2, 1, QStringLiteral("12"));
    for (int a = 0; a <= 9; ++a) {
        g.setCellAlignment(a);
        QCOMPARE(g.CellAlignment(), a);
        QCOMPARE(g.item(2, 1)->textAlignment(), int(expected[a]));
    }
}

void FlexGridTest::keysReachTheHostByReference()
{
    FlexGrid g;
    g.setRows(5);
    int seenDown = 0, seenPress = 0;
    connect(&g, &FlexGrid::KeyDown, [&](int& k, int) { seenDown = k; if (k == 40) k = 0; });
    connect(&g, &FlexGrid::KeyPress, [&](int& c) { seenPress = c; });
    g.show();
    g.setFocus();
    g.setRow(1);
    QTest::keyClick(&g, Qt::Key_Down);   // zeroed by the host: no move
    QCOMPARE(seenDown, 40);
    QCOMPARE(g.Row(), 1);
    QTest::keyClick(&g, '7');
    QCOMPARE(seenPress, int('7'));
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(seenDown, 13);
}

// What the view shows selected, as "top-bottom:left-right" per range.
static QString shownSelection(const FlexGrid& g)
{
    QStringList ranges;
    for (const QTableWidgetSelectionRange& r : g.selectedRanges())
        ranges << QStringLiteral("%1-%2:%3-%4").arg(r.topRow()).arg(r.bottomRow()).arg(r.leftColumn()).arg(r.rightColumn());
    return ranges.join(QLatin1Char(','));
}

// A character has no meaning of the grid's own: Space (with Shift or Ctrl
// too) does not select the current cell alone, and neither a typed
// character nor text from the input method searches the rows for one that
// begins with it. The cells the host selected stay selected on the screen,
// as RowSel and ColSel report them, and the current row stays. The host
// still sees the key; the arrows still move.
void FlexGridTest::charactersLeaveTheSelectionAndTheRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("committed");  // by the input method instead of a key
    QTest::addColumn<int>("keyPress");       // the KeyAscii the host saw, -1 none
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("selected");
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << QString() << 32 << 2 << "2-2:0-2";
    QTest::newRow("shift space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << QString() << 32 << 2 << "2-2:0-2";
    QTest::newRow("ctrl space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << QString() << -1 << 2 << "2-2:0-2";
    QTest::newRow("digit") << int(Qt::Key_0) << 0 << QString() << int('0') << 2 << "2-2:0-2";
    QTest::newRow("letter") << int(Qt::Key_B) << 0 << QString() << int('b') << 2 << "2-2:0-2";
    QTest::newRow("input method") << 0 << 0 << QStringLiteral("B") << -1 << 2 << "2-2:0-2";
    QTest::newRow("down moves") << int(Qt::Key_Down) << 0 << QString() << -1 << 3 << "3-3:0-0";
}

void FlexGridTest::charactersLeaveTheSelectionAndTheRow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, committed);
    QFETCH(int, keyPress);
    QFETCH(int, row);
    QFETCH(QString, selected);
    FlexGrid g;
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setCols(4);
    g.setRows(6);
    // Below the current row both a digit and a letter begin a row.
    const char* numbers[] = {"0001", "B002", "0003", "B004", "0005", "B006"};
    for (int r = 0; r < 6; ++r) {
        g.setTextMatrix(r, 0, QString::fromLatin1(numbers[r]));
        g.setTextMatrix(r, 1, QStringLiteral("B名%1").arg(r));
    }
    int seen = -1;
    connect(&g, &FlexGrid::KeyPress, [&](int& c) { seen = c; });
    g.show();
    g.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.setRow(2);
    g.setCol(0);
    g.setColSel(2);
    QCOMPARE(shownSelection(g), QStringLiteral("2-2:0-2"));
    if (committed.isEmpty()) {
        QTest::keyClick(&g, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QApplication::sendEvent(&g, &commit);
    }
    QCOMPARE(seen, keyPress);
    QCOMPARE(g.Row(), row);
    QCOMPARE(shownSelection(g), selected);
    QCOMPARE(QStringLiteral("%1-%2:%3-%4").arg(std::min(g.Row(), g.RowSel())).arg(std::max(g.Row(), g.RowSel()))
                 .arg(std::min(g.Col(), g.ColSel())).arg(std::max(g.Col(), g.ColSel())),
             selected);
}

void FlexGridTest::fixedRowsAndColumns()
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(6);
    g.setFixedRows(2);
    g.setFixedCols(0);
    QCOMPARE(g.FixedRows(), 2);
    QCOMPARE(g.FixedCols(), 0);
    g.setTextMatrix(0, 1, QStringLiteral("度数"));
    QVERIFY(!(g.item(0, 1)->flags() & Qt::ItemIsSelectable));
    try {
        g.setFixedRows(7);
        QFAIL("more fixed rows than rows");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), FlexGrid::errSubscriptOutOfRange);
    }
    // The user cannot move into the fixed rows; the program can still
    // address them.
    g.show();
    g.setFocus();
    g.setRow(2);
    g.setCol(0);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("度数"));
    // Removing a row keeps at least one below the fixed ones.
    g.setRows(3);
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, g.RemoveItem(2));
}

// A grid laid out with every row and column a data row (no fixed row or
// column): the cells that were fixed before show as data cells, with the
// window's background, the column's alignment and the user able to reach
// them; a colour or alignment the screen gave a cell stays.
void FlexGridTest::cellsNoLongerFixedShowAsDataCells()
{
    FlexGrid g;
    g.setRows(8);
    g.setCols(5);
    g.setColAlignment(3, FlexGrid::flexAlignRightCenter);
    g.setRow(0);
    g.setCol(2);
    g.setCellBackColor(QColor(218, 218, 218));
    g.setRow(0);
    g.setCol(4);
    g.setCellAlignment(FlexGrid::flexAlignLeftCenter);
    g.setFixedRows(0);
    g.setFixedCols(0);
    const QColor window = g.palette().color(QPalette::Base);
    struct Cell { int row, col; QColor back; int alignment; };
    const Cell cells[] = {
        {0, 0, window, FlexGrid::flexAlignGeneral},
        {0, 1, window, FlexGrid::flexAlignGeneral},
        {0, 2, QColor(218, 218, 218), FlexGrid::flexAlignGeneral},
        {0, 3, window, FlexGrid::flexAlignRightCenter},
        {0, 4, window, FlexGrid::flexAlignLeftCenter},
        {5, 0, window, FlexGrid::flexAlignGeneral},
    };
    for (const Cell& c : cells) {
        g.setRow(c.row);
        g.setCol(c.col);
        const QByteArray at = QByteArray::number(c.row) + ',' + QByteArray::number(c.col);
        QVERIFY2(g.CellBackColor() == c.back, at.constData());
        QVERIFY2(g.CellAlignment() == c.alignment, at.constData());
        QVERIFY2(g.item(c.row, c.col)->flags() & Qt::ItemIsSelectable, at.constData());
    }
    // The user's keys reach row 0 and column 0.
    g.show();
    g.setFocus();
    g.setRow(1);
    g.setCol(0);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.Row(), 0);
    QCOMPARE(g.Col(), 0);
}

// The fixed cells' background, the grid lines, and the lines round the
// fixed cells in a colour of their own, as drawn.
void FlexGridTest::fixedCellsAndGridLinesTakeTheirColours()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(3);
    g.resize(300, 200);
    const QColor back(0xE0, 0xE0, 0xE0), lines(0xC0, 0xC0, 0xC0), fixedLines(Qt::white);
    g.setBackColorFixed(back);
    g.setGridColor(lines);
    QCOMPARE(g.GridColorFixed(), lines);
    g.setRow(0);
    g.setCol(1);
    QCOMPARE(g.CellBackColor(), back);
    g.setRows(4);  // a fixed cell made later takes it too
    g.setRow(3);
    g.setCol(0);
    QCOMPARE(g.CellBackColor(), back);
    g.setGridColorFixed(fixedLines);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage shot = g.viewport()->grab().toImage();
    const int x1 = g.columnWidth(0) - 1;                 // right line of column 0
    const int x2 = g.columnWidth(0) + g.columnWidth(1) - 1;
    const int y0 = g.rowHeight(0) / 2;                     // inside the fixed row
    const int y1 = g.rowHeight(0) + g.rowHeight(1) / 2;    // inside a row below it
    QCOMPARE(shot.pixelColor(x2, y0), fixedLines);         // between fixed cells
    QCOMPARE(shot.pixelColor(x1, y1), fixedLines);         // fixed column's right line
    QCOMPARE(shot.pixelColor(x2, y1), lines);              // between other cells
    QCOMPARE(shot.pixelColor(x2 - 5, y0), back);
}

QTEST_MAIN(FlexGridTest)
#include "tst_flexgrid.moc"
