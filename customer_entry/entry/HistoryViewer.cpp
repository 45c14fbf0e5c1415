/*
 * Shows one customer's history in a grid, either the examinations of a chosen kind or the sales
 * lines, laid out by the Design it is given. The first Open runs formLoad, which sets up the keys
 * and calls runLoad; a view key changes m_kind and calls runLoad again. Each load opens the
 * connection if m_cn is still empty, clears and sizes the grid in prepareGrid, fills it from a
 * cursor and ends in finishGrid. m_kind ties it together: 0 to 3 are the examination kinds on keys
 * 3 to 6, and 6 is sales on key 9, so the key is m_kind + 3. Hiding the window ends a modal
 * showing.
 */
#include "HistoryViewer.h"

#include "Ado.h"
#include "FlexGrid.h"
#include "Format.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "OleColor.h"
#include "OwnConnection.h"
#include "Report.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "MasterRecords.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>

#include <cmath>

namespace CustEntryLib {

namespace {

const QString kTitle = QStringLiteral("顧客登録");
constexpr int kGridHeight = 7095;
constexpr int kSalesGridLeft = 80;
constexpr int kSalesGridWidth = 14720;
// Fourteen rows or more bring the vertical scroll bar.
constexpr int kScrollRows = 14;
// Added to the grid's width when the scroll bar is expected, so that the bar takes no room from
// the columns.
constexpr int kScrollWidth = 240;

// One column of the sales view: its width, and the grid's alignment number, where 0 means that
// none is set.
struct SalesColumn {
    int width;
    int alignment;
};
// Indexed by grid column up to the design's cols, so a design may have at most 17 columns. The
// last five have width 0.
const SalesColumn kSalesColumns[17] = {{1350, 4}, {450, 1}, {2000, 1}, {1650, 1}, {2950, 1}, {400, 4},
                                       {600, 7},  {1300, 7}, {1500, 7}, {1300, 7}, {550, 1}, {550, 1},
                                       {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0}};

QColor windowColour() { return Platform::OleColor(Platform::vbWindowBackground); }
QColor buttonFace() { return Platform::OleColor(Platform::vbButtonFace); }

// A date column's value as "YYYY/MM/DD"; empty when it is no date.
QString dateText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("yyyy/MM/dd"));
    // Any other type is read as text; what does not parse as a date ends as an empty string.
    if (const auto d = Common::ParseDateText(v.toString().trimmed()))
        return d->toString(QStringLiteral("yyyy/MM/dd"));
    return {};
}

// The numeric text of a column, or empty when it holds no number.
QString numberOf(const Ado::Field& f)
{
    if (f.IsNull())
        return {};
    const QString t = f.Text().trimmed();
    // The trimmed text is returned as it stands, so callers can tell an empty column from a zero.
    return Common::IsNumeric(t) ? t : QString();
}

// Turns a direction code into its label: 6 to 9 give IN, OT, UP and DN. For 7, 7 - 5 = 2 picks
// names[1], "OT". A fraction is cut off first, and codes outside the range give an empty text.
QString directionText(const QString& number)
{
    static const QString names[4] = {QStringLiteral("IN"), QStringLiteral("OT"), QStringLiteral("UP"),
                                     QStringLiteral("DN")};
    if (number.isEmpty())
        return {};
    const double i = std::trunc(number.toDouble()) - 5;
    return i >= 1 && i <= 4 ? names[int(i) - 1] : QString();
}

QString money(const Ado::Field& f)
{
    // A column without a number is shown as a zero amount. The backslash is the character that
    // Japanese fonts draw as a yen sign.
    const QString n = numberOf(f);
    return n.isEmpty() ? QStringLiteral("\\0") : Common::Format(n, QStringLiteral("Currency"));
}

} // namespace

// The base class is built first and reads design.height before design is moved into d. From then
// on the body has to use d, not design.
HistoryViewer::HistoryViewer(const QString& name, CustEntryH1& module, Design design)
    : Platform::Screen(name, Platform::ClientArea{15225, design.height})
    , m(module)
    , d(std::move(design))
{
    setWindowTitle(kTitle);
    keyBar()->setObjectName(QStringLiteral("FuncKeyBarU11"));
    setKeyHandlerName(QStringLiteral("FuncKeyBarU11_KeyClick"));
    lbl_KanaMei = place(new QLabel, this, QStringLiteral("lbl_KanaMei"), 11745, 1155, 3465, 255);
    lbl_KanjiMei = place(new QLabel, this, QStringLiteral("lbl_KanjiMei"), 11745, 1410, 3465, 300);
    Label1 = place(new QLabel, this, QStringLiteral("Label1"), 5160, 1440, 2500, 300);
    lbl_KenganSyu = place(new QLabel, this, QStringLiteral("lbl_KenganSyu"), 7800, 1440, 2415, 300);
    // One label for each heading, in the same order: placeLayout pairs m_headings with d.headings
    // by index. A heading without an examination caption starts hidden but still gets its label,
    // because the sales view may name it.
    for (const Heading& h : d.headings) {
        auto* l = place(new QLabel(h.examCaption), this, h.name, h.examLeft, h.top, h.examWidth, 330);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setVisible(!h.examCaption.isEmpty());
        m_headings.push_back(l);
    }
    MSFlexGrid1 = place(new Platform::FlexGrid, this, QStringLiteral("MSFlexGrid1"), d.examGridLeft, d.gridTop,
                        d.examGridWidth, kGridHeight);
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(0);
    MSFlexGrid1->setCols(d.cols);
    MSFlexGrid1->setHighLight(Platform::FlexGrid::flexHighlightNever);
    MSFlexGrid1->setBackColorBkg(buttonFace());
    const std::vector<int>& lines = d.examLines;
    // The column rules are thin black frames laid over the grid. They stay hidden until finishGrid
    // finds rows to divide. Their number follows the examination lines, and the sales view moves
    // these same frames.
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* line = place(new QFrame, this, QStringLiteral("pic_L%1").arg(i + 1), lines[i], d.lineTop, 15, 7030);
        // A plain QFrame paints no background of its own; without this the black set in the
        // palette would not show.
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, Qt::black);
        line->setPalette(p);
        line->hide();
        pic_L.push_back(line);
    }
    keyBar()->setGyoumu(kTitle);
    keyBar()->setSyori(d.examTitle);
    // Each caption starts with a two-digit key number and a space. prsb_FuncKeySet takes the
    // number from the first two characters, and labelsOfView skips three to reach the name.
    setKeys({{2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ")},
             {3, QStringLiteral("03 ")},
             {4, QStringLiteral("04 ")},
             {5, QStringLiteral("05 ")},
             {6, QStringLiteral("06 ")},
             {12, QStringLiteral("12 戻る")}});
}

HistoryViewer::~HistoryViewer() = default;

// Shows the viewer and returns once it is hidden again. m_loop is set just while the local event
// loop runs, which is how hideEvent knows whether there is a loop to end.
void HistoryViewer::ShowModal()
{
    // Qt applies a change of modality when a window is shown, so it is set before Open and left
    // alone on a visible window.
    if (!isVisible())
        setWindowModality(Qt::ApplicationModal);
    Open();
    // If the window did not stay visible, no hide event would come to end the loop, so it is not
    // started.
    if (!isVisible())
        return;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void HistoryViewer::Open()
{
    // Loads on the first opening only; later ones show the grid as it was left. The flag is set
    // before the load, so an Open that arrives during formLoad does not start a second one.
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
    }
    show();
    raise();
    activateWindow();
}

void HistoryViewer::formLoad()
{
    prsb_FuncKeySet();
    keyBar()->setTenpoName(m.pust_StoreName);
    // Comes after prsb_FuncKeySet, which enables keys without regard to the current view. The key
    // of the view on show is turned off: key 3 for kind 0, key 9 for kind 6.
    enableKey(m_kind + 3, false);
    openingLayout();
    runLoad();
    lbl_KanaMei->setText(m_kanaMei);
    lbl_KanjiMei->setText(kanjiCaption(m_customMei));
}

QString HistoryViewer::kanjiCaption(const QString& name) const
{
    return name + QStringLiteral("  様");
}

// Pads the class to three digits, so 7 becomes "007"; a null column stays empty.
QString HistoryViewer::classText(const Ado::Field& cls) const
{
    return cls.IsNull() ? QString() : Common::Format(cls.Text(), QStringLiteral("000"));
}

// Does nothing here; formLoad calls it after the keys are set and before the first load.
void HistoryViewer::openingLayout() {}

void HistoryViewer::runLoad()
{
    // An error ends the load where it stood; the grid draws again.
    Runtime::Guard(
        objectName(), QStringLiteral("prsb_Rereki"),
        [&] {
            if (m_kind == 6)
                prsb_UriageRereki();
            else
                prsb_Rereki();
        },
        Runtime::ProcKind::Function);
    // prepareGrid turns redrawing off and finishGrid turns it on again. A load that broke off
    // between the two would otherwise leave the grid frozen.
    if (!MSFlexGrid1->Redraw())
        MSFlexGrid1->setRedraw(true);
}

// Names keys 3 to 6 from the details of the design's code list, and blanks and disables those
// without an entry. It reads each key's number from its present caption, so it has to run while
// the captions set in the constructor are still there.
void HistoryViewer::prsb_FuncKeySet()
{
    Outside::MasterLibC6 define;
    const bool master = purposeKeys() && define.DBStatus() != -1;
    for (int n = 3; n <= 6; ++n) {
        // Key 3 asks for detail 1 and key 6 for detail 4, the same numbers prsb_Rereki passes as
        // m_kind + 1. A result of 0 means the detail was found.
        if (master && define.GetDETAIL(d.codeList, n - 2) == 0) {
            // Number and space use 3 of the 11 bytes, which leaves 8 for the name, or four
            // double-byte characters.
            keyBar()->setButtonCaption(n, Common::LeftB(keyBar()->ButtonCaption(n).left(2) + QLatin1Char(' ') +
                                                            define.D_DETAIL_NM().trimmed(),
                                                        11));
            enableKey(n, true);
        } else {
            keyBar()->setButtonCaption(n, QString());
            enableKey(n, false);
        }
    }
    keyBar()->setButtonCaption(9, QStringLiteral("09 売上"));
    enableKey(9, true);
    labelsOfView();
}

void HistoryViewer::labelsOfView()
{
    if (m_kind != 6) {
        // The examination kind is read back from its key's caption, from the fourth character on,
        // so the captions must be set before this runs.
        lbl_KenganSyu->setText(keyBar()->ButtonCaption(m_kind + 3).mid(3));
        Label1->setText(QStringLiteral("検眼種"));
        keyBar()->setSyori(d.examTitle);
    } else {
        lbl_KenganSyu->clear();
        Label1->clear();
        keyBar()->setSyori(salesTitle());
    }
}

// Opens the viewer's own connection into m_cn and returns 0. On failure it tells the user, leaves
// m_cn empty and returns -1.
int HistoryViewer::prsb_DBConnect()
{
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own) {
        // Nothing is kept of a connection that failed: the next load opens a
        // fresh one.
        if (m.puob_Message)
            m.puob_Message->MSGDSP(QStringLiteral("11004"), 0, kTitle);
        return -1;
    }
    // In ADO a command timeout of 0 waits without limit, so a long history query is not cut off.
    own.connection->CommandTimeout = 0;
    m_cn = std::move(own.connection);
    return 0;
}

// Moves the shared headings, grid and column rules to the places of one view. A heading with no
// caption in that view is hidden. The grid changes only its left edge here; its width is set in
// prepareGrid.
void HistoryViewer::placeLayout(bool exam, int gridLeft, const std::vector<int>& lines)
{
    for (size_t i = 0; i < d.headings.size(); ++i) {
        const Heading& h = d.headings[i];
        QLabel* l = m_headings[i];
        const QString caption = exam ? h.examCaption : h.salesCaption;
        l->setGeometry(Platform::TwipsToPixels(exam ? h.examLeft : h.salesLeft), Platform::TwipsToPixels(h.top),
                       Platform::TwipsToPixels(exam ? h.examWidth : h.salesWidth), Platform::TwipsToPixels(330));
        l->setText(caption);
        l->setVisible(!caption.isEmpty());
    }
    MSFlexGrid1->move(Platform::TwipsToPixels(gridLeft), MSFlexGrid1->y());
    // Stops at the shorter of the two lists, so a view with fewer lines leaves the remaining
    // frames where they were.
    for (size_t i = 0; i < pic_L.size() && i < lines.size(); ++i)
        pic_L[i]->move(Platform::TwipsToPixels(lines[i]), Platform::TwipsToPixels(d.lineTop));
}

void HistoryViewer::prsb_TitleSet()
{
    if (m_kind != 6)
        placeLayout(true, d.examGridLeft, d.examLines);
    else
        placeLayout(false, kSalesGridLeft, d.salesLines);
}

// Clears the grid and sizes it for count lines of one view. It returns false when there are none:
// the grid then stays empty on the button-face colour, with its rules hidden and redrawing still
// on, and the caller must not go on to fill it.
bool HistoryViewer::prepareGrid(qint32 count, bool exam)
{
    Platform::FlexGrid* g = MSFlexGrid1;
    // Nothing of an earlier view stays: its rows, texts and colours go.
    g->setRows(0);
    g->setBackColorBkg(buttonFace());
    for (QFrame* line : pic_L)
        line->hide();
    const int width = (exam ? d.examGridWidth : kSalesGridWidth) + (count >= kScrollRows ? kScrollWidth : 0);
    g->resize(Platform::TwipsToPixels(width), g->height());
    m_count = count;
    g->setRows(count);
    g->setCols(d.cols);
    QFont f = g->font();
    f.setPointSize(11);
    g->setFont(f);
    for (int c = 0; c < d.cols; ++c)
        g->setColWidth(c, exam ? examWidth(c) : kSalesColumns[c].width);
    // Done before the empty check, so a view without lines still carries its own titles.
    labelsOfView();
    if (count == 0)
        return false;
    g->setFixedRows(0);
    g->setFixedCols(0);
    // Stays off while the rows are filled; finishGrid has to follow.
    g->setRedraw(false);
    return true;
}

// The first six columns have widths of their own, and each later one is 820.
int HistoryViewer::examWidth(int col) const
{
    static const int firstColumns[6] = {1300, 300, 750, 300, 750, 300};
    return col < 6 ? firstColumns[col] : 820;
}

void HistoryViewer::finishGrid()
{
    if (MSFlexGrid1->Rows() > 0) {
        MSFlexGrid1->setBackColorBkg(windowColour());
        for (QFrame* line : pic_L) {
            line->show();
            // The rules and the grid are siblings on the form, so they must be raised or the grid
            // could cover them.
            line->raise();
        }
    }
    MSFlexGrid1->setRedraw(true);
    MSFlexGrid1->viewport()->update();
}

// Works through the grid's current cell, so it moves the current row and column and leaves them on
// the last cell of the row. A centredCol outside the grid, such as -1, means that no column is
// centred.
void HistoryViewer::paintRow(int row, const QColor& band)
{
    Platform::FlexGrid* g = MSFlexGrid1;
    g->setRow(row);
    if (d.centredCol >= 0 && d.centredCol < d.cols) {
        g->setCol(d.centredCol);
        g->setCellAlignment(Platform::FlexGrid::flexAlignCenterCenter);
    }
    for (int c = 0; c < d.cols; ++c) {
        g->setCol(c);
        g->setCellBackColor(band);
    }
}

CustEntryRecords::ExamView HistoryViewer::examView() const
{
    return {d.detailTable, d.examTable, d.prefix, d.filterColumns, d.directionColumns};
}

// Needs an open m_cn. An empty result covers both an examination without a date and a value that
// is no date; prsb_Rereki then keeps the date it had.
QString HistoryViewer::examDate(const QVariant& historyNo)
{
    const auto date = CustEntryRecords::ExamDate(*m_cn, examView(), m_uniqueKey, historyNo);
    if (!date)
        return {};
    return dateText(*date);
}

void HistoryViewer::prsb_Rereki()
{
    if (d.loadsPlaceFirst)
        prsb_TitleSet();
    // The connection is kept for later loads. When it cannot be opened, the grid is left as it
    // was.
    if (!m_cn && prsb_DBConnect() == -1)
        return;
    const QString p = d.prefix;
    const CustEntryRecords::ExamView view = examView();
    const qint32 count = CustEntryRecords::ExamLineCount(*m_cn, view, m_uniqueKey, m_kind + 1);
    if (!prepareGrid(count, true))
        return;

    CustEntryRecords::RowCursor rs = CustEntryRecords::ExamLines(*m_cn, view, m_uniqueKey, m_kind + 1);

    Platform::FlexGrid* g = MSFlexGrid1;
    QString date;
    QColor band = windowColour();
    bool first = true;
    int row = 0;
    const QString right = QStringLiteral("Ｒ"), left = QStringLiteral("Ｌ");
    // Formats one column of the cursor's current record. An empty column name marks a cell the
    // design leaves blank, and kind 0 is a direction code instead of a measured value.
    auto value = [&](const QString& column, int kind) -> QString {
        if (column.isEmpty())
            return {};
        const QString n = numberOf(rs.Fields(column));
        if (n.isEmpty())
            return {};
        return kind == 0 ? directionText(n) : prfn_DosuFormat(kind, n);
    };
    while (!rs.Eof()) {
        // Each record fills two rows. The grid starts with count rows and gains one per record:
        // with three records it grows to 4, 5 and 6, so the third one's rows 4 and 5 exist when
        // they are written.
        g->setRows(g->Rows() + 1);
        const QString refreshed = examDate(rs.Value(p + QStringLiteral("_HISTORY_NO")));
        if (!refreshed.isEmpty())
            date = refreshed;
        // Both rows of an examination share a band, and the colour changes from record to record.
        // The first keeps the window colour.
        if (!first)
            band = band == windowColour() ? cream() : windowColour();
        first = false;
        g->setTextMatrix(row, 0, date);
        g->setTextMatrix(row, 1, right);
        g->setTextMatrix(row, 5, right);
        g->setTextMatrix(row + 1, 1, left);
        g->setTextMatrix(row + 1, 3, QStringLiteral("両"));
        g->setTextMatrix(row + 1, 5, left);
        for (const ValueCell& c : d.cells) {
            // The right side goes on the upper row and the left side on the row below, in the same
            // column.
            g->setTextMatrix(row, c.col, value(c.right, c.kind));
            g->setTextMatrix(row + 1, c.col, value(c.left, c.kind));
        }
        paintRow(row, band);
        paintRow(row + 1, band);
        row += 2;
        rs.MoveNext();
    }
    finishGrid();
}

void HistoryViewer::prsb_UriageRereki()
{
    // A view that cannot be read still shows whose columns it would list.
    if (d.loadsPlaceFirst)
        prsb_TitleSet();
    if (!m_cn && prsb_DBConnect() == -1)
        return;
    if (!d.loadsPlaceFirst)
        prsb_TitleSet();
    const qint32 count = CustEntryRecords::SalesLineCount(*m_cn, m_uniqueKey, salesKind());
    CustEntryRecords::RowCursor rs = CustEntryRecords::SalesLines(*m_cn, m_uniqueKey, salesKind());
    if (!prepareGrid(count, false))
        return;

    Platform::FlexGrid* g = MSFlexGrid1;
    QString previousDate;
    double previousHistory = 0;
    // Starts on cream because a new group switches the colour before it is used, which gives the
    // first group the window colour.
    QColor band = cream();
    int row = 0;
    while (!rs.Eof()) {
        g->setRows(g->Rows() + 1);
        const QString date = dateText(rs.Value(QStringLiteral("CSALE_SALE_DT")));
        const double history = numberOf(rs.Fields(QStringLiteral("CSALE_HISTORY_NO"))).toDouble();
        // Lines of one date form a group with one band, and the date is printed on its first line
        // only. Two lines of one day followed by one of the next give window, window, cream. With
        // groupByHistory a change of history number starts a group too, even within the same day;
        // a missing number counts as 0.
        const bool newGroup = date != previousDate || (groupByHistory() && history != previousHistory);
        if (newGroup) {
            previousDate = date;
            previousHistory = history;
            band = band == cream() ? windowColour() : cream();
        }
        g->setTextMatrix(row, 0, newGroup ? date : QString());
        const QString kbn = numberOf(rs.Fields(QStringLiteral("CSALE_GOODS_KBN")));
        const QString itemCode = kbn.isEmpty() ? QString() : Common::Format(kbn, QStringLiteral("000"));
        g->setTextMatrix(row, 1, itemCode);
        {
            // The name is looked up for each line by its three-digit code, such as "005" for 5.
            // The block closes this lookup's rows before the line goes on.
            MasterRecords::Rows names = MasterRecords::HistoryItem(*m_cn, itemCode);
            g->setTextMatrix(row, 2, names.Eof() ? QString() : names.Text(QStringLiteral("ITEM_NM")));
        }
        const QString goods = numberOf(rs.Fields(QStringLiteral("CSALE_GOODS_CD")));
        // Goods codes are padded with zeros to 13 digits; a code that is not numeric is left
        // blank.
        g->setTextMatrix(row, 3, goods.isEmpty() ? QString() : Common::Format(goods, QStringLiteral("0000000000000")));
        g->setTextMatrix(row, 4, rs.Fields(QStringLiteral("CSALE_GOODS_NM")).Text());
        const QString rl = numberOf(rs.Fields(QStringLiteral("CSALE_RL_KBN")));
        // A missing side counts as 0 and so falls through to the full-width space below.
        const double rlCode = rl.isEmpty() ? 0 : rl.toDouble();
        g->setTextMatrix(row, 5, rlCode == 1   ? QStringLiteral("Ｒ")
                                 : rlCode == 2 ? QStringLiteral("Ｌ")
                                 : rlCode == 3 ? QStringLiteral("両")
                                               : QStringLiteral("　"));
        const QString qty = numberOf(rs.Fields(QStringLiteral("CSALE_GOODS_QTY")));
        g->setTextMatrix(row, 6, qty.isEmpty() ? QStringLiteral("0") : qty);
        g->setTextMatrix(row, 7, money(rs.Fields(QStringLiteral("CSALE_TANKA"))));
        g->setTextMatrix(row, 8, money(rs.Fields(QStringLiteral("CSALE_AMT"))));
        g->setTextMatrix(row, 9, money(rs.Fields(QStringLiteral("CSALE_SALE_DCNT"))));
        g->setTextMatrix(row, 10, classText(rs.Fields(QStringLiteral("CSALE_CLASS"))));
        g->setTextMatrix(row, 11, rs.Fields(QStringLiteral("CSALE_MAKER")).Text());
        for (int c = 0; c < d.cols; ++c)
            if (kSalesColumns[c].alignment)
                g->setColAlignment(c, kSalesColumns[c].alignment);
        paintRow(row, band);
        ++row;
        rs.MoveNext();
    }
    finishGrid();
}

void HistoryViewer::keyClick(int key)
{
    switch (key) {
    case 2:
        Platform::Reports::HardCopy(this);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // The key of the view being left is enabled while m_kind still names it; only then does
        // m_kind change. Going from sales to key 4 turns key 9 on and key 4 off, and sets m_kind
        // to 1. Choosing the present view again just reloads it.
        enableKey(m_kind + 3, true);
        enableKey(key, false);
        m_kind = qint16(key - 3);
        prsb_TitleSet();
        runLoad();
        break;
    case 9:
        enableKey(m_kind + 3, true);
        enableKey(9, false);
        m_kind = 6;
        // The layout is switched before the load, since prsb_TitleSet and runLoad both go by the
        // new m_kind.
        prsb_TitleSet();
        runLoad();
        break;
    case 12:
        // Open does not load again after a hide, so with its key enabled the view left on show can
        // be reloaded at the next opening.
        enableKey(m_kind + 3, true);
        hide();
        break;
    default:
        break;
    }
}

void HistoryViewer::closeEvent(QCloseEvent* event)
{
    // Accepting the event lets Qt hide the window, so closing it ends in hideEvent just as key 12
    // does.
    event->accept();
    Platform::Screen::closeEvent(event);
}

void HistoryViewer::hideEvent(QHideEvent* event)
{
    Platform::Screen::hideEvent(event);
    // Null when the viewer was opened without ShowModal. quit only asks the loop to end, so hidden
    // is emitted before ShowModal returns to its caller.
    if (m_loop)
        m_loop->quit();
    emit hidden();
}

} // namespace CustEntryLib
