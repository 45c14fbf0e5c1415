/*
 * Fills a modal list with one fixed-width line per customer found under the name in the thread's
 * pick state, and writes the chosen line back into that same state. A caller puts the names into
 * the pick state and sets the connection, then calls Load, which resets the rest and runs the
 * search. The result code stays 1 until a pick makes it 0 or a failed search makes it -1. ListLine
 * and prs_SetResult are two halves of one layout, so a width changed in one must be changed in the
 * other.
 */
#include "CustLookupF1.h"

#include "Ado.h"
#include "CentredDialog.h"
#include "CustLookupH01.h"
#include "FixedPitch.h"
#include "Settings.h"
#include "DuplicateNames.h"
#include "ErrorReport.h"
#include "Trim.h"

#include <QFont>
#include <cmath>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace CustLookupLib {

namespace {

// Widths in code page 932 bytes of the list line's fields and the blanks
// after each.
constexpr int wCustomerNo = 13, wKana = 24, wSex = 4, wTel = 14, wStore = 20;

// Codes 0 to 2 give captions of four code page 932 bytes, which fill wSex exactly. Another code
// raises; prs_SRCH catches it, so the search stops at that row with the earlier lines still
// listed.
QString sexCaption(int sex)
{
    switch (sex) {
    case 0: return QStringLiteral("  \u3000");
    case 1: return QStringLiteral("男姓");
    case 2: return QStringLiteral("女姓");
    default:
        throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText(),
                                 QStringLiteral("CustLookupF1.prs_SRCH"));
    }
}

} // namespace

CustLookupF1::CustLookupF1(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CustLookupF1"));
    setWindowTitle(QStringLiteral("顧客重複一覧"));
    setModal(true);

    // The list lines are laid out in bytes, so everything that stands over
    // them uses the same fixed-pitch font: a double-byte character is as wide
    // as two single-byte ones.
    const QFont fixed = Platform::FixedPitchFont(12);

    // The offsets below come to 0, 14, 39, 45 and 60, the running sums of the widths and blanks
    // that ListLine writes.
    const char* headings[5] = {"顧客番号", "カナ氏名", "性別", "電話番号", "地区名"};
    // Each heading starts over its column: offsets in bytes of the line.
    const int offsets[5] = {0, wCustomerNo + 1, wCustomerNo + 1 + wKana + 1,
                            wCustomerNo + 1 + wKana + 1 + wSex + 2,
                            wCustomerNo + 1 + wKana + 1 + wSex + 2 + wTel + 1};
    // The sixth label is the notice above the list, so it stays out of the heading row and its
    // loop.
    xLabel1[5] = new QLabel(QStringLiteral("同姓同名のお客様がいらっしゃいます。"), this);
    xLabel1[5]->setObjectName(QStringLiteral("xLabel1_5"));

    auto* headingRow = new QWidget(this);
    const double cell = Platform::CellWidth(fixed);
    for (int i = 0; i < 5; ++i) {
        xLabel1[i] = new QLabel(QString::fromUtf8(headings[i]), headingRow);
        xLabel1[i]->setObjectName(QStringLiteral("xLabel1_%1").arg(i));
        xLabel1[i]->setFont(fixed);
        xLabel1[i]->move(int(std::lround(offsets[i] * cell)) + 4, 0);
    }
    // The headings are placed by move and not by a layout, so the row has no height of its own to
    // offer and would collapse without this minimum.
    headingRow->setMinimumHeight(QFontMetrics(fixed).height() + 4);

    lst_Daburi = new QListWidget(this);
    lst_Daburi->setObjectName(QStringLiteral("lst_Daburi"));
    lst_Daburi->setFont(fixed);
    lst_Daburi->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sees a key before the list does. Escape is not handled there and reaches QDialog,
    // which rejects and so leaves the result code as it is.
    lst_Daburi->installEventFilter(this);
    connect(lst_Daburi, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { prs_SetResult(); });

    lbl_MSG2 = new QLabel(QStringLiteral("同一顧客（↑↓キーで選択後Ｅｎｔｅｒキー押下）　　　新規顧客（ＥＳＣキー押下）"), this);
    lbl_MSG2->setObjectName(QStringLiteral("lbl_MSG2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(xLabel1[5]);
    layout->addWidget(headingRow);
    layout->addWidget(lst_Daburi, 1);
    layout->addWidget(lbl_MSG2);

    // The whole line (about 104 bytes) fits without scrolling.
    resize(cell * 112 + 40, 420);
}

CustLookupF1::~CustLookupF1() = default;

void CustLookupF1::setADOConnect(Ado::Connection* connection)
{
    m_connection = connection;
}

Ado::Connection* CustLookupF1::ADOConnect() const
{
    return m_connection;
}

// The call names the namespace because the bare name would find this member again and recurse
// without end.
QString CustLookupF1::StrCompress_2(const QString& OrgStr, const QString& CompChar)
{
    return CustLookupLib::StrCompress_2(OrgStr, CompChar);
}

QString CustLookupF1::SearchStatement(const QString& kanaMei, const QString& customMei, bool atShop)
{
    return DuplicateNameStatement(kanaMei, customMei, atShop);
}

QString CustLookupF1::ListLine(const QString& customerNo, const QString& kana, int sex, const QString& homeTel,
                               const QString& storeNm, const QString& uniqueKey)
{
    using namespace CustLookupH01;
    // The fields before the key take 14 + 25 + 6 + 15 + 24 = 84 bytes with their blanks. The key
    // stands last and unpadded, so its length shifts no column.
    return puf_AnsiPad(customerNo, wCustomerNo) + QStringLiteral(" ")
        + puf_AnsiPad(kana, wKana) + QStringLiteral(" ")
        + puf_AnsiPad(sexCaption(sex), wSex) + QStringLiteral("  ")
        + puf_AnsiPad(homeTel, wTel) + QStringLiteral(" ")
        + puf_AnsiPad(storeNm, wStore) + QStringLiteral("    ")
        + uniqueKey;
}

// The two names are saved before the whole state is replaced, so nothing of an earlier pick
// survives but the search input does. The count may be above zero after a failed search, so
// success is told by the result code.
int CustLookupF1::Load()
{
    CustLookupH01::PickState& state = CustLookupH01::pickState();
    const QString kanaMei = state.kanaMei, customMei = state.customMei;
    state = CustLookupH01::PickState();
    state.kanaMei = kanaMei;
    state.customMei = customMei;
    state.result = 1;
    lst_Daburi->clear();
    prs_SRCH();
    return lst_Daburi->count();
}

// A name of blanks alone returns without a query and leaves result 1. A missing connection is
// raised inside the try, so it is reported in the same way as a provider error.
void CustLookupF1::prs_SRCH()
{
    CustLookupH01::PickState& state = CustLookupH01::pickState();
    if (Common::Trim(state.kanaMei).isEmpty())
        return;
    try {
        if (!m_connection)
            throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(),
                                     QStringLiteral("CustLookupF1.prs_SRCH"));
        const bool atShop = Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("1");
        ReadDuplicateNames(*m_connection, state.kanaMei, state.customMei, atShop, [this](const DuplicateName& d) {
            const QString line = ListLine(d.customerNo, d.kana, static_cast<int>(d.sex), d.homeTel, d.storeNm,
                                          d.uniqueKey);
            auto* item = new QListWidgetItem(line);
            // The store number, and the whole unique key: a key too long for
            // its column of the line must not come back cut.
            item->setData(Qt::UserRole, d.storeNo);
            item->setData(Qt::UserRole + 1, d.uniqueKey);
            lst_Daburi->addItem(item);
        });
    } catch (const Platform::ComError& e) {
        // Without a connection there is no error list to pass on, so an empty one takes its place.
        static const Ado::Errors none;
        Runtime::ReportDbError(QStringLiteral("11001"), QStringLiteral("CustLookupF1.prs_SRCH"),
                               m_connection ? m_connection->errors() : none, e);
        state.result = -1;
    }
    lst_Daburi->setFocus();
}

void CustLookupF1::prs_SetResult()
{
    QListWidgetItem* item = lst_Daburi->currentItem();
    // A current item need not be selected, for example when the list has only received the focus.
    // Enter then picks nothing and the window stays open.
    if (!item || !item->isSelected())
        return;
    using namespace CustLookupH01;
    CustLookupH01::PickState& state = pickState();
    state.result = 0;
    QString rest = item->text();
    // Each call cuts one field off the front: take(14) returns bytes 1 to 14 trimmed and leaves
    // the text from byte 15. The calls must therefore follow the order of the line, and their
    // counts include the blanks after each field.
    auto take = [&rest](int bytes) {
        const QString value = Common::Trim(puf_AnsiLeftB(rest, bytes));
        rest = puf_AnsiMidB(rest, bytes + 1);
        return value;
    };
    state.customerNo = take(14);
    state.kana = take(25);
    state.sex = take(6);
    state.homeTel = take(15);
    state.storeNm = take(24);
    state.uniqueKey = Common::CustomerKey::fromText(item->data(Qt::UserRole + 1).toString());
    // At least three digits, filled with zeros: 7 gives "007" and 1234 stays "1234".
    state.storeCd = QStringLiteral("%1").arg(item->data(Qt::UserRole).toLongLong(), 3, 10, QLatin1Char('0'));
    accept();
}

void CustLookupF1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from minimised, and must
    // not move the window again.
    if (event->spontaneous())
        return;
    // Opened without a parent: over the program's window in front of it.
    Platform::CentreOver(this, Platform::OwnerOf(this));
}

bool CustLookupF1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lst_Daburi && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            prs_SetResult();
            return true;
        }
        // Nothing is selected when the list opens: the first arrow key
        // selects the first line, as the user expects.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && lst_Daburi->selectedItems().isEmpty()
            && lst_Daburi->count() > 0) {
            // The row must be selected as well as current, because prs_SetResult refuses an
            // unselected one.
            lst_Daburi->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace CustLookupLib
