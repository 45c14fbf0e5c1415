// The control's life, its fields and frames, the interface values, the
// small routines that open and lock the fields, the function keys and the
// roster call-up.
#include "SlipCustU1.h"

#include "SlipCustSeams.h"

#include "ChoiceList.h"
#include "ComError.h"
#include "FocusMoves.h"
#include "Format.h"
#include "FuncKeyBar.h"
#include "InputMethodOff.h"
#include "OleColor.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "TextGate.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

namespace SlipCustCtl {

namespace {

// Text colour of closed fields, for colour(). A function-local static is built at first use, so no
// call can come before it exists.
const QColor& LockedColour()
{
    static const QColor c(52, 102, 153);
    return c;
}

const QString kMale = QStringLiteral("男性");
const QString kFemale = QStringLiteral("女性");
const QString kUnknown = QStringLiteral("不明");

// One field in its frame: the caption, then the field (fieldWidth pixels
// wide, or as wide as the field asks for when 0), then an optional
// trailing caption.
QFrame* Frame(QWidget* parent, const QString& name, const QString& caption, QWidget* field, int fieldWidth,
              QLabel** trailing = nullptr, const QString& trailingText = {})
{
    auto* fra = new QFrame(parent);
    fra->setObjectName(name);
    auto* row = new QHBoxLayout(fra);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    auto* lbl = new QLabel(caption, fra);
    lbl->setObjectName(QStringLiteral("lbl") + name.mid(3));
    row->addWidget(lbl);
    // Once inside, the field follows the frame's enabled state, which is how prs_FrameEnabled()
    // opens and closes it.
    field->setParent(fra);
    if (fieldWidth > 0)
        field->setFixedWidth(fieldWidth);
    row->addWidget(field);
    if (trailing) {
        *trailing = new QLabel(trailingText, fra);
        (*trailing)->setObjectName(QStringLiteral("lblSama"));
        row->addWidget(*trailing);
    }
    row->addStretch(1);
    return fra;
}

// A text box as wide as the longest text it takes, in whatever font it
// shows (the slip form's, which it gets only once placed).
class SizedBox : public QLineEdit {
public:
    explicit SizedBox(const QString& longest) : m_longest(longest) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override
    {
        // The style adds its frame around the text width, and the style option tells it how this
        // box is drawn. The font is asked for at each call, so the width follows a font set later.
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        const QMargins text = textMargins();
        // The box's own margin of two pixels a side, and room for the caret
        // after the last character, so that the text never scrolls.
        const int w = fontMetrics().horizontalAdvance(m_longest) + 2 * 2 + 1 + text.left() + text.right();
        return {style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, 0), this).width(),
                QLineEdit::sizeHint().height()};
    }
    // The same as sizeHint(), so a narrow window cannot squeeze the box below its longest text.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString m_longest;
};

// A text box; longest, when given, is the longest text it takes, and the
// box is as wide as that text.
QLineEdit* TextBox(const QString& name, const QString& guide, const QString& longest = {})
{
    // longest sets only the width; no length limit comes from it here. The guide text is kept as a
    // property, which gotFocus() reads to show in the key bar.
    QLineEdit* t = longest.isEmpty() ? new QLineEdit : new SizedBox(longest);
    t->setObjectName(name);
    t->setProperty("guide", guide);
    return t;
}

} // namespace

// The state comes first, then the reads bound to it, then the connection stored in it. Fields
// start locked except the number, and the focus watch is set up last, once all the fields exist.
SlipCustU1::SlipCustU1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SlipCustU1"));
    buildControls();

    // Start: the sex list, the kana field's link to the kanji field (the
    // event filter), the shop codes, the connection, the business date.
    m_b1 = std::make_unique<SlipCustB1>();
    // Holds a reference into *m_b1, so the state must not be replaced while these reads live;
    // setReads() takes only reads bound to the same object.
    m_reads = std::make_unique<SlipCustReads>(*m_b1);
    m_rosterMaker = [] { return MakeSlipRosterCall(); };
    m_b1->pust_ShopCd = Platform::Settings::Common(QStringLiteral("termcd"));
    // The terminal's code stays as the one to return to: reset() and Screen_Init() copy it back to
    // pust_ShopCd.
    m_b1->pust_TermShopCd = m_b1->pust_ShopCd;
    prs_DBconnect();
    SysCommon::SysCommonC3 day;
    if (day.funcKihyobi() == 0)
        m_b1->pust_Kihyobi = day.KIHYOBI();

    prs_FrameEnabled(false, QStringLiteral("ALL"));
    fraInqNo->setEnabled(true);
    colour(txtInqNo, true);
    m_tantou.clear();
    m_gaitouNashi = false;
    emit PropertyChanged(QStringLiteral("Gaitou"));

    // The fields' rules run for the focus moving inside the window: a box
    // over the header (a refusal, the roster) is no leaving.
    m_focusMoves = new Platform::FocusMoves(this);
    connect(m_focusMoves, &Platform::FocusMoves::moved, this, &SlipCustU1::onFocusChanged);
}

SlipCustU1::~SlipCustU1()
{
    // The fields go after this part of the control: their focus leaving
    // reaches it no more.
    disconnect(m_focusMoves, nullptr, this, nullptr);
    prs_DBclose();
}

void SlipCustU1::buildControls()
{
    // The boxes of a limited length are as wide as their longest text:
    // half-width digits, or for the name 24 bytes of full-width characters.
    const auto digits = [](int n) { return QString(n, QLatin1Char('0')); };
    txtInqNo = TextBox(QStringLiteral("txtInqNo"), QStringLiteral("伝票番号を入力してください。"), digits(13));
    txtKanaNm = TextBox(QStringLiteral("txtKanaNm"), QStringLiteral("カナ氏名を入力してください。"));
    txtKanjiNm = TextBox(QStringLiteral("txtKanjiNm"), QStringLiteral("氏名を入力してください。"),
                         QString(12, QChar(0x3000)));
    txtTel = TextBox(QStringLiteral("txtTel"), QStringLiteral("電話番号を入力してください。"), digits(14));
    txtCntTel = TextBox(QStringLiteral("txtCntTel"), QStringLiteral("連絡先電話番号を入力してください。"),
                        digits(14));
    txtAge = TextBox(QStringLiteral("txtAge"), QStringLiteral("年齢を入力してください。"), digits(3));
    cmbSex = new Platform::ChoiceList;
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->setProperty("guide", QStringLiteral("性別を選択してください。"));
    // A list whose text may also show "不明", an entry it does not offer.
    cmbSex->setEditable(true);
    cmbSex->setInsertPolicy(QComboBox::NoInsert);
    // The order carries meaning: sex code 1 is entry 0 and code 2 is entry 1, and sex() and
    // setSex() convert by that one step.
    cmbSex->addItems({kMale, kFemale});
    cmbSex->setCurrentIndex(0);

    fraInqNo = Frame(this, QStringLiteral("fraInqNo"), QStringLiteral("伝票番号"), txtInqNo, 0);
    fraKanaNm = Frame(this, QStringLiteral("fraKanaNm"), QStringLiteral("フリガナ"), txtKanaNm, 200);
    fraKanjiNm = Frame(this, QStringLiteral("fraKanjiNm"), QStringLiteral("氏名"), txtKanjiNm, 0, &lblSama,
                       QStringLiteral("様"));
    fraTel = Frame(this, QStringLiteral("fraTel"), QStringLiteral("TEL"), txtTel, 0);
    fraCntTel = Frame(this, QStringLiteral("fraCntTel"), QStringLiteral("連絡先"), txtCntTel, 0);
    fraSex = Frame(this, QStringLiteral("fraSex"), QStringLiteral("性別"), cmbSex, 80);
    fraAge = Frame(this, QStringLiteral("fraAge"), QStringLiteral("年齢"), txtAge, 0);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(fraInqNo, 0, 0);
    grid->addWidget(fraKanaNm, 0, 1, 1, 2);
    grid->addWidget(fraKanjiNm, 1, 0, 1, 1);
    auto* rest = new QWidget(this);
    auto* restRow = new QHBoxLayout(rest);
    restRow->setContentsMargins(0, 0, 0, 0);
    restRow->setSpacing(6);
    for (QFrame* f : {fraTel, fraCntTel, fraSex, fraAge})
        restRow->addWidget(f);
    restRow->addStretch(1);
    grid->addWidget(rest, 1, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    // The empty pop-up menu shown in place of the edit menu.
    mnuDmy = new QMenu(this);
    mnuDmy->setObjectName(QStringLiteral("mnuDmy"));
    mnuDmy->addAction(QString())->setObjectName(QStringLiteral("mnuDmySub"));
    for (QLineEdit* t : {txtInqNo, txtAge}) {
        // Qt then shows no edit menu of its own and only signals the click, and the signal pops up
        // mnuDmy at that point.
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(t, &QWidget::customContextMenuRequested, this,
                [this, t](const QPoint& at) { mnuDmy->popup(t->mapToGlobal(at)); });
    }

    for (QWidget* w : std::initializer_list<QWidget*>{txtInqNo, txtKanjiNm, txtKanaNm, txtTel, txtCntTel, cmbSex,
                                                      txtAge})
        w->installEventFilter(this);
    // Text that arrives other than by a typed key meets the same key filter:
    // the slip number, the telephones and the age take a paste only when all
    // of it passes and fits; the names take it as far as typing would.
    using InputFieldCtl::PasteRule;
    using InputFieldCtl::TextGate;
    for (QLineEdit* t : {txtInqNo, txtTel, txtCntTel, txtAge})
        TextGate::Put(t, PasteRule::whole);
    for (QLineEdit* t : {txtKanjiNm, txtKanaNm})
        TextGate::Put(t, PasteRule::asTyped);
    connect(TextGate::Of(txtKanjiNm), &TextGate::committed, this,
            [this](const QString&, const QString& reading) { kanjiCommitted(reading); });
    // The number, the telephones and the age take no input method; text one
    // commits all the same is dropped before the gate would offer it.
    for (QLineEdit* t : {txtInqNo, txtTel, txtCntTel, txtAge})
        Platform::SwitchInputMethodOff(t);
    // Tabbing goes from the number to the kanji name and only then to the kana name, although the
    // kana frame stands in the row above.
    setTabOrder(txtInqNo, txtKanjiNm);
    setTabOrder(txtKanjiNm, txtKanaNm);
    setTabOrder(txtKanaNm, txtTel);
    setTabOrder(txtTel, txtCntTel);
    setTabOrder(txtCntTel, cmbSex);
    setTabOrder(cmbSex, txtAge);
}

// ---- interface values ----------------------------------------------------

QString SlipCustU1::Gyoumu_cd() const
{
    // Business 4 splits by the payment kind that newSlip() sets: "04" for 0, "07" for any other.
    // Kinds 23 and 24 have no case and come out of the default as "23" and "24".
    switch (m_gyoumu) {
    case 1: return QStringLiteral("01");
    case 2: return QStringLiteral("02");
    case 3: return QStringLiteral("03");
    case 4: return m_nyukinKind != 0 ? QStringLiteral("07") : QStringLiteral("04");
    case 5: return QStringLiteral("05");
    case 6: return QStringLiteral("06");
    default: return QString::number(m_gyoumu);
    }
}

// Each setter stores and then emits PropertyChanged, also when the value is the same as before.
// reset() and the branches for another shop's slips write m_gyoumu directly, and then no such
// event goes out.
#define SLIPCUST_LET(member, field, name)          \
    void SlipCustU1::set##member(qint16 value)     \
    {                                              \
        field = value;                             \
        emit PropertyChanged(QStringLiteral(name)); \
    }
SLIPCUST_LET(Gyoumu, m_gyoumu, "Gyoumu")
SLIPCUST_LET(Syori_kbn, m_syoriKbn, "Syori_kbn")
SLIPCUST_LET(UpdateFlag, m_updateFlag, "UpdateFlag")
SLIPCUST_LET(DeleteFlag, m_deleteFlag, "DeleteFlag")
SLIPCUST_LET(Recept, m_recept, "Recept")
SLIPCUST_LET(SinkiSairai, m_sinkiSairai, "SinkiSairai")
SLIPCUST_LET(Inq_no_Saiban, m_inqNoSaiban, "Inq_no_Saiban")
SLIPCUST_LET(Nyukin_Kind, m_nyukinKind, "Nyukin_Kind")
#undef SLIPCUST_LET

qint16 SlipCustU1::sex() const
{
    // The text is looked at first: setting "不明" leaves the current index where it was, so the
    // index alone would still say male or female.
    if (cmbSex->currentText() == kUnknown)
        return 0;
    return qint16(cmbSex->currentIndex() + 1);
}

void SlipCustU1::setSex(qint16 value)
{
    if (value == 0)
        setSexText(kUnknown);
    else
        setSexIndex(value - 1);
    emit PropertyChanged(QStringLiteral("Sex"));
}

void SlipCustU1::setSexIndex(int index)
{
    // Codes outside the list are an error: setSex(3) arrives here as index 2, and with two entries
    // that throws ComError 380. The exception leaves the field unchanged.
    if (index < 0 || index >= cmbSex->count())
        throw Platform::ComError(380, QStringLiteral("プロパティの値が不正です。"), QStringLiteral("SlipCustU1"));
    cmbSex->setCurrentIndex(index);
    cmbSex->setEditText(cmbSex->itemText(index));
}

void SlipCustU1::setSexText(const QString& text)
{
    // "不明" is not in the list, so findText() gives -1 and only the shown text changes; "男性" is
    // found and moves the index as well.
    const int i = cmbSex->findText(text);
    if (i >= 0)
        cmbSex->setCurrentIndex(i);
    cmbSex->setEditText(text);
}

#define SLIPCUST_TEXT(member, field, name)                  \
    QString SlipCustU1::member() const { return field->text(); } \
    void SlipCustU1::set##member(const QString& value)      \
    {                                                       \
        field->setText(value);                              \
        emit PropertyChanged(QStringLiteral(name));         \
    }
SLIPCUST_TEXT(Inq_no, txtInqNo, "Inq_no")
SLIPCUST_TEXT(Kanji_name, txtKanjiNm, "Kanji_name")
SLIPCUST_TEXT(Kana_name, txtKanaNm, "Kana_name")
SLIPCUST_TEXT(Tel_no, txtTel, "Tel_no")
SLIPCUST_TEXT(Renraku_tel_no, txtCntTel, "Renraku_tel_no")
SLIPCUST_TEXT(Age, txtAge, "Age")
#undef SLIPCUST_TEXT

void SlipCustU1::setEnabled(bool value)
{
    // QWidget::setEnabled() is not virtual, so the event goes out only for calls made through
    // SlipCustU1 itself, not through a QWidget pointer.
    QWidget::setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

double SlipCustU1::CubsUniqKey() const { return m_cubsUniqKey; }

void SlipCustU1::setButtonEnabled(Platform::FuncKeyBar* bar)
{
    Platform::FollowKeyBar(ProbToolBar, bar, this, &SlipCustU1::ProbToolBar_KeyClick);
}

// The lists are shared with the host, so what the reads and setFirstInqNo() write shows there too.
// A null header list is made anew at the next number, and prs_ClearTranM() accepts a null line
// list.
void SlipCustU1::setTranH(std::shared_ptr<SaleTranLib::SaleTranC1> tranH) { m_b1->puob_TranH = std::move(tranH); }
void SlipCustU1::setTranM(std::shared_ptr<SaleTranLib::SaleTranC3> tranM) { m_b1->puob_TranM = std::move(tranM); }
void SlipCustU1::setNyukinHist(std::shared_ptr<SaleTranLib::SaleTranC5> hist)
{
    m_b1->puob_NyukinHist = std::move(hist);
}

// Null, or reads bound to another state, leave the present reads in place; a rejected object is
// destroyed with the parameter.
void SlipCustU1::setReads(std::unique_ptr<SlipCustReads> reads)
{
    // Reads of another state would not see what the control sets.
    if (reads && &reads->b1 == m_b1.get())
        m_reads = std::move(reads);
}

// ---- public methods ------------------------------------------------------

void SlipCustU1::Screen_Init(bool All)
{
    // With All the header is emptied as for a new customer; without it the typed texts, the sex
    // and the customer's key survive. Either way only the number is left open.
    if (All) {
        for (QLineEdit* t : {txtInqNo, txtKanaNm, txtKanjiNm, txtTel, txtCntTel, txtAge})
            t->clear();
        setSexText(kMale);
        m_gaitouNashi = false;
        if (m_gyoumu == 5)
            enableKey(m_gaitouFncNo, true);
        m_cstmNo.clear();
        m_cubsUniqKey = 0;
    }
    // Locks everything, then the number alone is opened. The control must be enabled again before
    // setFocus(), because prs_NextTantou() and prs_NextGoods() may have disabled it and Qt gives
    // no focus to a disabled field.
    prs_FrameEnabled(false, QStringLiteral("ALL"));
    m_tantou.clear();
    prbo_CustFixed = false;
    setEnabled(true);
    fraInqNo->setEnabled(true);
    colour(txtInqNo, true);
    txtInqNo->setFocus();
    m_b1->pust_ShopCd = m_b1->pust_TermShopCd;
}

// Only the field is filled; prst_InqNo and the shared header take the number when Enter runs
// through txtInqNo_Enter().
void SlipCustU1::AutoNo()
{
    Outside::SysValues values;
    QString inqNo;
    values.NewInqNo(inqNo);
    txtInqNo->setText(inqNo);
}

void SlipCustU1::prob_event()
{
    // Leaves the header as openAll() does: number locked, all other fields open, focus in the
    // name.
    fraInqNo->setEnabled(false);
    colour(txtInqNo, false);
    for (QFrame* f : {fraKanaNm, fraTel, fraCntTel, fraSex, fraAge, fraKanjiNm})
        f->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtKanaNm, txtTel, txtCntTel, cmbSex, txtAge, txtKanjiNm})
        colour(w, true);
    txtKanjiNm->setFocus();
}

qint32 SlipCustU1::UpdInqNo() { return 0; }

// ---- design data ---------------------------------------------------------

void SlipCustU1::ReadProperties(const Platform::PropertyBag& bag)
{
    // The fields and members are set directly and QWidget::setEnabled() is called by name, so
    // loading the stored values does not emit the events of the setters.
    txtInqNo->setText(bag.ReadProperty(QStringLiteral("Inq_no"), QString()).toString());
    txtKanaNm->setText(bag.ReadProperty(QStringLiteral("Kana_name"), QString()).toString());
    txtKanjiNm->setText(bag.ReadProperty(QStringLiteral("Kanji_name"), QString()).toString());
    txtTel->setText(bag.ReadProperty(QStringLiteral("Tel_no"), QString()).toString());
    txtCntTel->setText(bag.ReadProperty(QStringLiteral("Renraku_Tel_no"), QString()).toString());
    // Stored is the list index, not the code of sex(): 0 is male here, while sex() gives 1 for it.
    // An index outside the list is ignored, so it never reaches the throw in setSexIndex().
    const int sexIndex = bag.ReadProperty(QStringLiteral("Sex"), 0).toInt();
    if (sexIndex >= 0 && sexIndex < cmbSex->count())
        setSexIndex(sexIndex);
    txtAge->setText(bag.ReadProperty(QStringLiteral("Age"), QString()).toString());
    m_gyoumu = qint16(bag.ReadProperty(QStringLiteral("Gyoumu"), 1).toInt());
    m_syoriKbn = qint16(bag.ReadProperty(QStringLiteral("Syori_kbn"), 0).toInt());
    m_updateFlag = qint16(bag.ReadProperty(QStringLiteral("UpdateFlag"), 0).toInt());
    m_deleteFlag = qint16(bag.ReadProperty(QStringLiteral("DeleteFlag"), 0).toInt());
    m_recept = qint16(bag.ReadProperty(QStringLiteral("Recept"), 0).toInt());
    m_sinkiSairai = qint16(bag.ReadProperty(QStringLiteral("SinkiSairai"), 0).toInt());
    m_inqNoSaiban = qint16(bag.ReadProperty(QStringLiteral("Inq_no_Saiban"), 0).toInt());
    m_nyukinKind = qint16(bag.ReadProperty(QStringLiteral("Nyukin_Kind"), 0).toInt());
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    m_gaitouFncNo = qint16(bag.ReadProperty(QStringLiteral("GaitouFncNo"), 2).toInt());
    m_sansyoFncNo = qint16(bag.ReadProperty(QStringLiteral("SansyoFncNo"), 4).toInt());
    m_gaitouNashi = bag.ReadProperty(QStringLiteral("Gaitou"), false).toBool();
}

void SlipCustU1::WriteProperties(Platform::PropertyBag& bag) const
{
    // The third argument repeats the default that ReadProperties() uses for the same name; the two
    // must stay alike, or a value equal to one default could come back as the other.
    bag.WriteProperty(QStringLiteral("Inq_no"), txtInqNo->text(), QString());
    bag.WriteProperty(QStringLiteral("Kana_name"), txtKanaNm->text(), QString());
    bag.WriteProperty(QStringLiteral("Kanji_name"), txtKanjiNm->text(), QString());
    bag.WriteProperty(QStringLiteral("Tel_no"), txtTel->text(), QString());
    bag.WriteProperty(QStringLiteral("Renraku_Tel_no"), txtCntTel->text(), QString());
    bag.WriteProperty(QStringLiteral("Sex"), qint16(cmbSex->currentIndex()), qint16(0));
    bag.WriteProperty(QStringLiteral("Age"), txtAge->text(), QString());
    bag.WriteProperty(QStringLiteral("Gyoumu"), m_gyoumu, qint16(1));
    bag.WriteProperty(QStringLiteral("Syori_kbn"), m_syoriKbn, qint16(0));
    bag.WriteProperty(QStringLiteral("UpdateFlag"), m_updateFlag, qint16(0));
    bag.WriteProperty(QStringLiteral("DeleteFlag"), m_deleteFlag, qint16(0));
    bag.WriteProperty(QStringLiteral("Recept"), m_recept, qint16(0));
    bag.WriteProperty(QStringLiteral("SinkiSairai"), m_sinkiSairai, qint16(0));
    bag.WriteProperty(QStringLiteral("Inq_no_Saiban"), m_inqNoSaiban, qint16(0));
    bag.WriteProperty(QStringLiteral("Nyukin_Kind"), m_nyukinKind, qint16(0));
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("GaitouFncNo"), m_gaitouFncNo, qint16(2));
    bag.WriteProperty(QStringLiteral("SansyoFncNo"), m_sansyoFncNo, qint16(4));
    bag.WriteProperty(QStringLiteral("Gaitou"), m_gaitouNashi, false);
}

// ---- field states and small routines -------------------------------------

void SlipCustU1::colour(QWidget* field, bool open)
{
    // The disabled group gets the colour too, so a closed field shows the locked colour and not
    // the style's grey.
    QPalette p = field->palette();
    const QColor c = open ? Platform::OleColor(Platform::vbWindowText) : LockedColour();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::Disabled, QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c);
    field->setPalette(p);
    // An editable list shows its text in an inner line edit, which is given the palette as well.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->setPalette(p);
}

void SlipCustU1::prs_FrameEnabled(bool open, const QString& target)
{
    // Number and kana name move only with "ALL"; any other target changes just the five fields
    // below. closeAndOpenKana() relies on this to shut those five and leave the number open.
    if (target == QLatin1String("ALL")) {
        fraInqNo->setEnabled(open);
        colour(txtInqNo, open);
        fraKanaNm->setEnabled(open);
        colour(txtKanaNm, open);
    }
    fraKanjiNm->setEnabled(open);
    colour(txtKanjiNm, open);
    fraTel->setEnabled(open);
    colour(txtTel, open);
    fraCntTel->setEnabled(open);
    colour(txtCntTel, open);
    fraSex->setEnabled(open);
    colour(cmbSex, open);
    fraAge->setEnabled(open);
    colour(txtAge, open);
}

void SlipCustU1::prs_SetInqData()
{
    const SlipCustB1& c = *m_b1;
    txtKanaNm->setText(c.pust_KanaName);
    txtKanjiNm->setText(c.pust_KanjiName);
    txtTel->setText(c.pust_HomeTelNo);
    txtCntTel->setText(c.pust_RenrakuTelNo);
    // Codes 1 and 2 are entries 0 and 1; any other code shows "不明" and so avoids the throw in
    // setSexIndex().
    if (c.puin_Sex == 1 || c.puin_Sex == 2)
        setSexIndex(c.puin_Sex - 1);
    else
        setSexText(kUnknown);
    txtAge->setText(Common::Format(c.puin_Age, QStringLiteral("###")));
}

void SlipCustU1::prs_SelAll(QLineEdit* field)
{
    field->setSelection(0, int(field->text().size()));
}

void SlipCustU1::prs_DBconnect()
{
    try {
        auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
        // A connection that could not be opened is thrown as an error, so it ends in the same
        // catch and message as a failing open.
        if (!own)
            throw Platform::ComError(-1, own.status, QStringLiteral("SlipCust.prs_DBconnect"));
        m_b1->puob_Conn = std::shared_ptr<Ado::Connection>(std::move(own.connection));
    } catch (const std::exception&) {
        // After a failure the control lives on with a null connection, which prs_DBclose() allows
        // for.
        m_b1->puob_Conn.reset();
        SysCommon::SysCommonC1 sys;
        sys.MSGDSP(QStringLiteral("11004"), 0, QStringLiteral("SlipCust.prs_DBconnect"));
    }
}

void SlipCustU1::prs_DBclose()
{
    if (!m_b1)
        return;
    if (m_b1->puob_Conn && m_b1->puob_Conn->State() == Ado::adStateOpen)
        m_b1->puob_Conn->Close();
    m_b1->puob_Conn.reset();
}

void SlipCustU1::endEntry()
{
    prs_FrameEnabled(true, QStringLiteral("ALL"));
    // "ALL" has just opened the number with the rest, so it is closed again afterwards; the other
    // order would leave it open.
    fraInqNo->setEnabled(false);
    colour(txtInqNo, false);
}

// For a fixed customer the whole control is disabled before the event goes out, so its fields take
// no more input while the host moves on.
void SlipCustU1::prs_NextTantou()
{
    endEntry();
    if (prbo_CustFixed)
        setEnabled(false);
    emit NextTantou();
}

void SlipCustU1::prs_NextGoods()
{
    endEntry();
    if (prbo_CustFixed)
        setEnabled(false);
    emit NextGoods();
}

// prbo_CustFixed plays no part in this step: the header stays enabled even for a fixed customer.
void SlipCustU1::prs_NextUpdate()
{
    endEntry();
    emit NextUpdate();
}

void SlipCustU1::prs_Guide(const QString& text)
{
    if (ProbToolBar)
        ProbToolBar->setGuideText(text);
}

// ---- focus ----------------------------------------------------------------

namespace {
// The editable sex list has an inner line edit that can be reported as the focus. Treating it as
// the list makes a move between the two no move at all.
QWidget* FieldOf(QWidget* w, QComboBox* combo)
{
    if (w && combo && w == combo->lineEdit())
        return combo;
    return w;
}
} // namespace

void SlipCustU1::onFocusChanged(QWidget* old, QWidget* now)
{
    old = FieldOf(old, cmbSex);
    now = FieldOf(now, cmbSex);
    if (old == now)
        return;
    // Leaving is handled before entering, so that keys switched off for the old field can be
    // switched on again for the new one.
    if (old && isAncestorOf(old))
        lostFocus(old);
    if (now && isAncestorOf(now)) {
        // Leaving the sex list: only a text of the list's own.
        if (old == cmbSex) {
            // A typed text outside the three known ones sends the focus back. The return skips
            // gotFocus() for the field that was about to be entered; the move back comes in as a
            // change of its own.
            const QString t = cmbSex->currentText();
            if (t != kUnknown && t != kFemale && t != kMale) {
                cmbSex->setFocus();
                return;
            }
        }
        gotFocus(now);
    }
}

// Function keys count only while a field of this header has the focus; with the focus elsewhere
// ProbToolBar_KeyClick() does nothing.
bool SlipCustU1::hasActiveField() const
{
    QWidget* f = QApplication::focusWidget();
    return f && isAncestorOf(f) && f->window() == window();
}

void SlipCustU1::enableKey(int key, bool on)
{
    if (ProbToolBar)
        ProbToolBar->setButtonEnabled(key, on);
}

void SlipCustU1::gotFocus(QWidget* w)
{
    prs_Guide(w->property("guide").toString());
    if (auto* t = qobject_cast<QLineEdit*>(w))
        Platform::SelectOnEntry(t);
    if (w == txtKanjiNm)
        enableKey(m_sansyoFncNo, true);
    if (w == txtInqNo) {
        // The key is offered only for a new return (kind 0, business 5) with an empty number, and
        // not once it has been pressed.
        enableKey(m_gaitouFncNo, m_syoriKbn == 0 && m_gyoumu == 5 && txtInqNo->text().isEmpty() && !m_gaitouNashi);
        if (ProbToolBar)
            enableKey(8, !ProbToolBar->ButtonName(8).isEmpty());
    }
}

void SlipCustU1::lostFocus(QWidget* w)
{
    if (w == txtKanjiNm)
        enableKey(m_sansyoFncNo, false);
    if (w == txtInqNo) {
        enableKey(m_gaitouFncNo, false);
        enableKey(8, false);
    }
}

// ---- function keys and the roster -----------------------------------------

void SlipCustU1::ProbToolBar_KeyClick(int key)
{
    if (!hasActiveField())
        return;
    if (key == 2) {
        // newSlip() reads the flag at the next Enter and then gives the return a number of its own
        // instead of looking for the earlier sale.
        m_gaitouNashi = true;
        emit PropertyChanged(QStringLiteral("Gaitou"));
        enableKey(m_gaitouFncNo, false);
        emit NashiRequery();
    } else if (key == 4) {
        auto call = m_rosterMaker ? m_rosterMaker() : nullptr;
        if (!call)
            return;
        prob_SlipRosterC1 = std::move(call);
        SlipRosterCall* c = prob_SlipRosterC1.get();
        // c is compared, not followed: after the first end event the handler has moved the call-up
        // out of prob_SlipRosterC1, so a second event finds no match and is ignored.
        connect(c, &SlipRosterCall::MainMeiboEnd, this, [this, c](qint32 ret) {
            if (prob_SlipRosterC1.get() == c)
                prob_SlipRosterC1_MainMeiboEnd(ret);
        });
        c->setBusinesCd(m_businesCd);
        c->Main_Meibo2();
    }
}

void SlipCustU1::prob_SlipRosterC1_MainMeiboEnd(qint32 RetValue)
{
    // The call-up object is released once this handler has run (it is the
    // sender of the event).
    std::unique_ptr<SlipRosterCall> call = std::move(prob_SlipRosterC1);
    // Any other result closes the roster with the header untouched. The values are read from the
    // call-up itself, so it must outlive this block.
    if (RetValue == 0) {
        txtKanjiNm->setText(call->CUSTOM_MEI());
        txtKanaNm->setText(call->KANA_MEI());
        txtTel->setText(call->HOME_TEL());
        txtCntTel->setText(call->CONNECT_TEL());
        setSex(call->SEX() == QLatin1String("1") ? 1 : 2);
        txtAge->setText(QString::number(call->AGE()));
        m_cubsUniqKey = call->UniqKey();
        m_cstmNo = call->CUSTOMER_NO();
        emit NextTantou();
    }
    // deleteLater() waits for the event loop, so the emit that led here can still return into a
    // living object.
    call.release()->deleteLater();
}

} // namespace SlipCustCtl
