// The hearing-aid history window as a clerk uses it on a fixture customer:
// the audiogram typed cell by cell, records added, paged and deleted, a
// saved slip taken over, and the customer's save read back on the engine.
#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CustStoreC1.h"
#include "CustomerSave.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "HearingLogC1.h"
#include "InputFieldU3.h"
#include "MasterLib.h"
#include "Report.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace HearingLogLib;
using CustStoreLib::CustStoreC1;
using Platform::Testing::FormDriver;

namespace {

const QString kStore = QStringLiteral("001");
const QString kSlip = QStringLiteral("0010000000123");

// A slip summary standing in for the inventory link: one slip, as set.
class FakeSlips : public SlipSummary {
public:
    bool Connect_Status() const override { return false; }
    qint32 GetCmIF(const QString& store, const QString&, const QString& inqNo) override
    {
        asked = store;
        return inqNo == slipNo ? 0 : 1;
    }
    QString Sales_Date() const override { return date; }
    QString Tanto_cd_1() const override { return staff; }
    QString LnzR_Item_cd() const override { return lensR; }
    QString LnzL_Item_cd() const override { return {}; }
    QString Frm_Item_cd() const override { return {}; }
    QString LnzR_Goods_kbn() const override { return QStringLiteral("1"); }
    QString LnzL_Goods_kbn() const override { return {}; }
    QString Frm_Goods_kbn() const override { return {}; }
    QList<SlipGoodsLine> EtcLines() const override { return lines; }

    QString slipNo = kSlip, date = QStringLiteral("2026/11/20"), staff = QStringLiteral("1234"), lensR, asked;
    QList<SlipGoodsLine> lines;
};

class FixedCheck : public HochoRetailCheck {
public:
    explicit FixedCheck(bool answer) : m_answer(answer) {}
    bool ExistHochoRetail(const QString&) override { return m_answer; }
private:
    bool m_answer;
};

SlipGoodsLine Line(const QString& kbn, const QString& name, const QString& qty, const QString& price)
{
    return {QStringLiteral("05"), kbn, QStringLiteral("4000000000015"), name, qty, price, QStringLiteral("1000")};
}

int Save(Ado::Connection& cn, CustStoreC1& c, int syoriKbn)
{
    return ShopTest::SaveCustomer(cn, c, syoriKbn, kStore);
}

// The window opened as the customer form opens it, its input lock ended.
struct Opened {
    Opened(CustStoreC1& customer, qint16 mode, std::shared_ptr<FakeSlips> slips = {})
    {
        entry.setObj_CUST(&customer);
        entry.setKanaNM(QStringLiteral("ﾎﾁｮｳ ﾀﾛｳ"));
        entry.setKanjiNM(QStringLiteral("補聴 太郎"));
        entry.setRetailCheck(std::make_shared<FixedCheck>(true));
        if (slips)
            entry.setSlipSummary([slips] {
                struct Shared : SlipSummary {
                    std::shared_ptr<FakeSlips> s;
                    bool Connect_Status() const override { return s->Connect_Status(); }
                    qint32 GetCmIF(const QString& a, const QString& b, const QString& c) override { return s->GetCmIF(a, b, c); }
                    QString Sales_Date() const override { return s->Sales_Date(); }
                    QString Tanto_cd_1() const override { return s->Tanto_cd_1(); }
                    QString LnzR_Item_cd() const override { return s->LnzR_Item_cd(); }
                    QString LnzL_Item_cd() const override { return {}; }
                    QString Frm_Item_cd() const override { return {}; }
                    QString LnzR_Goods_kbn() const override { return s->LnzR_Goods_kbn(); }
                    QString LnzL_Goods_kbn() const override { return {}; }
                    QString Frm_Goods_kbn() const override { return {}; }
                    QList<SlipGoodsLine> EtcLines() const override { return s->EtcLines(); }
                };
                auto p = std::make_unique<Shared>();
                p->s = slips;
                return std::unique_ptr<SlipSummary>(std::move(p));
            });
        show(mode);
    }
    void show(qint16 mode)
    {
        entry.ShowHocho(mode);
        entry.window()->Timer1_Timer();
        d = std::make_unique<FormDriver>(entry.window());
        d->settle();
    }
    HearingLogC1 entry;
    std::unique_ptr<FormDriver> d;
};

// Types one audiogram cell and leaves it with Enter.
void Cell(FormDriver& d, const QString& value)
{
    d.type(value);
    d.enter();
    d.settle();
}

std::shared_ptr<CustStoreC1> Customer(const QString& key)
{
    auto c = std::make_shared<CustStoreC1>();
    c->setUNIQUE_KEY(key);
    c->setSTORE_CD(kStore);
    c->setYOBI1(1);
    c->setKANA_NM(QStringLiteral("ﾎﾁｮｳ ﾀﾛｳ"));
    return c;
}

} // namespace

class tst_Hearing : public QObject {
    Q_OBJECT

    ShopTest::TestDb* m_db = nullptr;
    std::unique_ptr<ShopTest::TestSettings> m_settings;

private slots:
    void init()
    {
        m_db = ShopTest::TestDb::shared(ShopTest::engineOfRun(), true);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString(),
                                                              QStringLiteral("1"), QStringLiteral("000009"),
                                                              QStringLiteral("1"));
    }
    void cleanup() { m_settings.reset(); }

    // The window's controls under their design names, the members of a
    // control array as name_index, with what each shows.
    void controlsCarryTheirDesignNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key bar") << "ocx_FuncKeyBar" << "";
        QTest::newRow("measuring staff") << "txt_ChargeCD_1" << "";
        QTest::newRow("sales staff") << "txt_ChargeCD_2" << "";
        QTest::newRow("first frequency") << "lbl_Db_0" << "125";
        QTest::newRow("last frequency") << "lbl_Db_10" << "8K";
        QTest::newRow("right ear") << "lbl_KindName_1" << "R";
        QTest::newRow("left ear") << "lbl_KindName_2" << "L";
        QTest::newRow("right air") << "lbl_KindName_3" << "気導";
        QTest::newRow("left bone") << "lbl_KindName_6" << "骨導";
    }
    void controlsCarryTheirDesignNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8113"));
        Opened w(*c, 0);
        QWidget* control = w.d->child(name);
        QVERIFY(control);
        if (name == QLatin1String("ocx_FuncKeyBar"))
            QCOMPARE(control, static_cast<QWidget*>(w.entry.window()->keyBar()));
        else
            QCOMPARE(w.d->text(name), shown);
    }

    // The fields of digits take digits only, however the text comes: a
    // letter or a point typed is dropped, a paste of anything but digits
    // takes nothing and digits that fit are taken whole, a drop takes
    // nothing at all, and a commit is taken as the same keys typed.
    void digitFieldsTakeOnlyDigits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("digits");
        QTest::newRow("slip number") << "txt_DenpyoNO" << "0010000";
        QTest::newRow("store") << "txt_ToriTenpoCD" << "002";
        QTest::newRow("experience") << "txt_Keiken" << "3";
        QTest::newRow("ear") << "txt_Souyou" << "2";
        QTest::newRow("measuring staff") << "txt_ChargeCD_1" << "15";
        QTest::newRow("sales staff") << "txt_ChargeCD_2" << "15";
    }
    void digitFieldsTakeOnlyDigits()
    {
        QFETCH(QString, field);
        QFETCH(QString, digits);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8114"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;
        auto* e = d.child<QLineEdit>(field);
        QVERIFY(e);
        d.focus(field);
        d.type(QStringLiteral("a."));
        QCOMPARE(e->text(), QString());
        for (FormDriver::By by : FormDriver::AllWays) {
            for (const QString& text : {QStringLiteral("x"), QStringLiteral("1a"), QStringLiteral("1.5"), digits}) {
                e->clear();
                d.focus(field);
                d.arrive(text, by);
                QString typed;
                for (const QChar ch : text)
                    if (ch.isDigit())
                        typed += ch;
                const QString taken = by == FormDriver::By::commit ? typed.left(e->maxLength())
                                      : text == digits && by != FormDriver::By::drop ? digits
                                                                                      : QString();
                QVERIFY2(e->text() == taken,
                         qPrintable(QStringLiteral("%1 \"%2\": \"%3\"").arg(FormDriver::NameOf(by), text, e->text())));
            }
        }
    }

    void audiogramCellCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        const QString step = QStringLiteral("5単位で入力して下さい。");
        const QString range = QStringLiteral("-10～135の範囲で入力して下さい。");
        QTest::newRow("lowest") << "-10" << 1 << "-10" << "";
        QTest::newRow("five") << "5" << 1 << "5" << "";
        QTest::newRow("highest") << "135" << 1 << "135" << "";
        QTest::newRow("mark") << " * " << 1 << "*" << "";
        QTest::newRow("blanks") << " 5 " << 1 << "5" << "";
        QTest::newRow("empty") << "" << 0 << "" << "";
        QTest::newRow("zero") << "0" << 1 << "" << "";
        QTest::newRow("zeros") << "00" << 1 << "" << "";
        QTest::newRow("minus zero") << "-0" << 1 << "" << "";
        QTest::newRow("off step") << "7" << -1 << "7" << step;
        QTest::newRow("step before range") << "137" << -1 << "137" << step;
        QTest::newRow("above") << "140" << -1 << "140" << range;
        QTest::newRow("below") << "-15" << -1 << "-15" << range;
        QTest::newRow("huge") << "99999999999" << -1 << "99999999999" << range;
        QTest::newRow("text") << "abc" << -2 << "abc" << QStringLiteral("数値として認識できません。");
        QTest::newRow("fraction down") << "10.4" << 1 << "10" << "";
        QTest::newRow("half to even 12") << "12.5" << -1 << "12.5" << step;
        QTest::newRow("half to even 8") << "7.5" << -1 << "7.5" << step;
    }
    void audiogramCellCheck()
    {
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        Platform::ScriptedMessageService msgs;
        QString text = typed;
        QCOMPARE(int(AudioCheck(text)), result);
        QCOMPARE(text, kept);
        QCOMPARE(msgs.Count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(msgs.Last().text, message);
    }

    // The audiogram typed as a clerk does, stored with key 01, saved with
    // the customer and read back from the engine.
    void typedAudiogramIsSavedWithTheCustomer()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8101"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;
        QSignalSpy hidden(&w.entry, &HearingLogC1::AddinFormHide);
        QCOMPARE(d.text("lbl_Page"), QStringLiteral("1/1"));
        QCOMPARE(w.entry.window()->keyBar()->syori(), QStringLiteral("補聴器履歴登録（新規）"));
        QVERIFY(d.hasFocus("txt_DenpyoNO"));
        d.type(QStringLiteral("12a3."));
        QCOMPARE(d.text("txt_DenpyoNO"), QStringLiteral("123"));
        d.focus("txt_Keiken");
        Cell(d, "2");
        QVERIFY(d.hasFocus("txt_Souyou"));
        d.type("1");
        d.focus("txt_SeizoNOR");
        d.type("R-555");
        // Enter in an empty exam date puts today in and selects it; a
        // second Enter takes the date and moves on.
        Common::Clock::Set(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        d.focus("txt_KensaDate");
        d.enter();
        d.settle();
        Common::Clock::Reset();
        QVERIFY(d.hasFocus("txt_KensaDate"));
        auto* exam = d.child<InputFieldCtl::InputFieldU3>("txt_KensaDate");
        QCOMPARE(exam->Text(), QStringLiteral("2026/12/01"));
        QCOMPARE(exam->SelText(), exam->Text());
        d.enter();
        d.settle();
        QVERIFY(d.hasFocus("txt_ToriTenpoCD"));

        d.focus("grd_Audio");
        d.settle();
        QVERIFY(d.hasFocus("txt_AudioValue"));
        Cell(d, "10");
        Cell(d, "15");
        Cell(d, "7");                         // refused: stays in the editor
        QCOMPARE(msgs.Last().text, QStringLiteral("5単位で入力して下さい。"));
        QVERIFY(d.hasFocus("txt_AudioValue"));
        Cell(d, "20");
        Cell(d, "*");
        auto grid = d.child<Platform::FlexGrid>("grd_Audio");
        QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("10"));
        QCOMPARE(grid->TextMatrix(0, 2), QStringLiteral("20"));
        QCOMPARE(grid->TextMatrix(0, 3), QStringLiteral("*"));
        // Key 05 skips the rest of the row; the bone row takes 2 values.
        d.fkey(5);
        d.settle();
        Cell(d, "0");                         // 0 is kept as not measured
        Cell(d, "30");
        QCOMPARE(grid->TextMatrix(1, 0), QString());
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("30"));
        d.fkey(5);
        d.settle();
        // Left air row: key 10 copies the right air row and moves down.
        QVERIFY(w.entry.window()->keyBar()->ButtonEnabled(10));
        d.fkey(10);
        d.settle();
        QCOMPARE(grid->TextMatrix(2, 2), QStringLiteral("20"));
        // Left bone: key 09 takes the right bone value of the same column.
        d.key(Qt::Key_Tab);
        d.settle();
        d.fkey(9);
        d.settle();
        QCOMPARE(grid->TextMatrix(3, 1), QStringLiteral("30"));
        // Esc goes back a cell, to the end of the row above from column 0.
        d.key(Qt::Key_Escape);
        d.settle();
        d.key(Qt::Key_Escape);
        d.settle();
        d.key(Qt::Key_Escape);
        d.settle();
        QCOMPARE(grid->TextMatrix(2, 10), QString());
        QVERIFY(d.hasFocus("txt_AudioValue"));

        d.fkey(1);
        d.settle();
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!w.entry.window()->isVisible());
        QCOMPARE(c->HOCHO()->Count(), 1);
        const auto r = c->HOCHO()->Item(1);
        QCOMPARE(r->HISTORY_NO(), QStringLiteral("1"));
        QCOMPARE(r->DENPYO_NO(), QStringLiteral("123"));
        QCOMPARE(r->USE_PUR(), QStringLiteral("2"));
        QCOMPARE(r->WEAR_EAR(), QStringLiteral("1"));
        QCOMPARE(r->SERIAL_NO_R(), QStringLiteral("R-555"));
        QCOMPARE(r->EXAM_DT(), QStringLiteral("2026/12/01"));
        QVERIFY(r->ChangeDataFLG());
        QCOMPARE(c->URIAGE_HOCHO()->Count(), 1);

        Ado::Connection& cn = m_db->connection();
        QCOMPARE(Save(cn, *c, 0), 0);
        CustStoreC1 back;
        QCOMPARE(back.GetCustomer(QStringLiteral("8101")), 1);
        QCOMPARE(back.HOCHO()->Count(), 1);
        const auto b = back.HOCHO()->Item(1);
        QCOMPARE(b->DENPYO_NO(), QStringLiteral("123"));
        QCOMPARE(b->SERIAL_NO_R(), QStringLiteral("R-555"));
        const auto line = b->AUDIOGRAM()->Item(1);
        QCOMPARE(line->KIDO(1, 1), QStringLiteral("10"));
        QCOMPARE(line->KIDO(1, 2), QStringLiteral("15"));
        QCOMPARE(line->KIDO(1, 3), QStringLiteral("20"));
        QCOMPARE(line->KIDO(1, 4), QStringLiteral("*"));
        QCOMPARE(line->KODO(1, 1), QString());
        QCOMPARE(line->KODO(1, 2), QStringLiteral("30"));
        QCOMPARE(line->KIDO(2, 3), QStringLiteral("20"));
        QCOMPARE(line->KODO(2, 2), QStringLiteral("30"));
    }

    // A cell holding an off-step value stops key 01 on that cell.
    void storedOffStepValueStopsTheStore()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8102"));
        const auto r = c->HOCHO()->Add(kStore, c->UNIQUE_KEY(), 1);
        QStringList row(11), none(11);
        row[4] = QStringLiteral("12");
        r->AUDIOGRAM()->Add(QStringLiteral("1"), none, none, row, none);
        c->setHochoCurrentPage(1);
        Opened w(*c, 1);
        QSignalSpy hidden(&w.entry, &HearingLogC1::AddinFormHide);
        w.d->fkey(1);
        w.d->settle();
        QCOMPARE(hidden.count(), 0);
        QCOMPARE(msgs.Last().text, QStringLiteral("5単位で入力して下さい。"));
        QVERIFY(w.d->hasFocus("txt_AudioValue"));
        QCOMPARE(w.d->text("txt_AudioValue"), QStringLiteral("12"));
        QVERIFY(w.entry.window()->keyBar()->ButtonEnabled(1));
    }

    void inputMethodOffInTheNamedFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("inputMethod");
        for (const char* name :
             {"txt_DenpyoNO", "txt_Keiken", "txt_Souyou", "txt_KarteNO", "txt_SeizoNOR", "txt_SeizoNOL", "txt_AudioValue"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow("txt_Remarks1") << QStringLiteral("txt_Remarks1") << true;
    }
    // The numbers and codes whose input method is off tell the platform's
    // input method so when they have the focus, and take nothing one
    // composes all the same; the remarks take the converted text.
    void inputMethodOffInTheNamedFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, inputMethod);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8113"));
        Opened w(*c, 0);
        w.d->focus(field == QLatin1String("txt_AudioValue") ? QStringLiteral("grd_Audio") : field);
        w.d->settle();
        QVERIFY2(w.d->hasFocus(field), qPrintable(w.d->focusName()));
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(QApplication::focusObject(), &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
        w.d->compose(QStringLiteral("ｱｲ"), QStringLiteral("愛"));
        const auto* remarks = w.d->child<QPlainTextEdit>(field);
        QCOMPARE(remarks ? remarks->toPlainText() : w.d->text(field), inputMethod ? QStringLiteral("愛") : QString());
    }

    // A click on a cell of the audiogram while the store code is left for
    // another shop's and the question is answered Cancel: one question, the
    // focus stays in the store code with its code, and no cell of the
    // audiogram is chosen or opened.
    void clickAfterACancelledStoreCodeDoesNothing()
    {
        m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000001"));
        m_settings->set(QStringLiteral("termcd"), QStringLiteral("001"));
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8116"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;
        d.focus("txt_ToriTenpoCD");
        d.child<QLineEdit>("txt_ToriTenpoCD")->selectAll();
        d.type(QStringLiteral("002"));
        msgs.Clear();
        msgs.QueueAnswer(Platform::vbCancel);
        auto* grid = d.child<Platform::FlexGrid>("grd_Audio");
        const QString cell = QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(2, 3)).center());
        d.settle();
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, QStringLiteral("顧客登録自店舗確認"));
        QVERIFY2(d.hasFocus("txt_ToriTenpoCD"), qPrintable(d.focusName()));
        QCOMPARE(d.text("txt_ToriTenpoCD"), QStringLiteral("002"));
        QVERIFY(!d.child("txt_AudioValue")->isVisible());
        QCOMPARE(QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col()), cell);
    }

    void fieldsSelectTheirWholeTextOnAClick_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("field");   // the field that takes the focus
        QTest::addColumn<QString>("text");
        QTest::newRow("slip number") << "txt_DenpyoNO" << "txt_DenpyoNO" << "0010000000123";
        QTest::newRow("experience") << "txt_Keiken" << "txt_Keiken" << "2";
        QTest::newRow("ear") << "txt_Souyou" << "txt_Souyou" << "1";
        QTest::newRow("chart number") << "txt_KarteNO" << "txt_KarteNO" << "K0001234";
        QTest::newRow("serial number R") << "txt_SeizoNOR" << "txt_SeizoNOR" << "R-555";
        QTest::newRow("serial number L") << "txt_SeizoNOL" << "txt_SeizoNOL" << "L-556";
        QTest::newRow("remarks 1") << "txt_Remarks1" << "txt_Remarks1" << "電池交換済み";
        QTest::newRow("remarks 2") << "txt_Remarks2" << "txt_Remarks2" << "測定良好";
        QTest::newRow("remarks 3") << "txt_Remarks3" << "txt_Remarks3" << "備考あり";
        QTest::newRow("audiogram, the cell's editor") << "grd_Audio" << "txt_AudioValue" << "30";
    }
    // The fields that select their whole text when they get the focus keep
    // it selected when the clerk enters them with the mouse (the audiogram's
    // editor through a click on the grid), so that what is typed replaces
    // the value.
    void fieldsSelectTheirWholeTextOnAClick()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8115"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;
        auto* remarks = d.child<QPlainTextEdit>(field);
        if (remarks) {
            remarks->setPlainText(text);
        } else if (clicked == u"grd_Audio") {
            auto* grid = d.child<Platform::FlexGrid>(clicked);
            for (int r = 0; r < grid->Rows(); ++r)
                for (int col = 0; col < grid->Cols(); ++col)
                    grid->setTextMatrix(r, col, text);
        } else {
            d.child<QLineEdit>(field)->setText(text);
        }
        d.focus(field == u"txt_SeizoNOL" ? QStringLiteral("txt_SeizoNOR") : QStringLiteral("txt_SeizoNOL"));
        if (remarks) {
            // The click lands on the text area inside the box.
            QTest::mouseClick(remarks->viewport(), Qt::LeftButton, {}, remarks->viewport()->rect().center());
            d.settle();
        } else {
            d.click(clicked);
        }
        QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
        QCOMPARE(remarks ? remarks->textCursor().selectedText() : d.child<QLineEdit>(field)->selectedText(), text);
    }

    void remarksTakeWhatTypingTakes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("typed");     // bytes typed first ('a' each)
        QTest::addColumn<int>("way");       // FormDriver::By
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("added"); // what the remarks gain
        using By = Platform::Testing::FormDriver::By;
        const QString kana = QStringLiteral("あいう");
        QTest::newRow("paste past the limit stops where typing stops")
            << "txt_Remarks1" << 97 << int(By::ctrlV) << QStringLiteral("bあc") << QStringLiteral("bあ");
        QTest::newRow("Shift+Insert past the limit")
            << "txt_Remarks2" << 99 << int(By::shiftInsert) << QStringLiteral("bc") << QStringLiteral("b");
        QTest::newRow("edit menu past the limit")
            << "txt_Remarks1" << 99 << int(By::menu) << kana << QString();
        QTest::newRow("commit past the limit") << "txt_Remarks1" << 96 << int(By::commit) << kana << QStringLiteral("あい");
        QTest::newRow("commit of the long remarks")
            << "txt_Remarks3" << 997 << int(By::commit) << kana << QStringLiteral("あ");
        QTest::newRow("drop takes nothing") << "txt_Remarks1" << 0 << int(By::drop) << kana << QString();
        QTest::newRow("paste keeps its lines")
            << "txt_Remarks2" << 0 << int(By::ctrlV) << QStringLiteral("ab\r\ncd") << QStringLiteral("ab\ncd");
    }
    // Text that reaches the remarks other than by typing -- a paste, the
    // edit menu, an input-method commit, a drop -- meets the byte limit as
    // typing does: what would pass the limit and what follows it are not
    // taken.
    void remarksTakeWhatTypingTakes()
    {
        QFETCH(QString, field);
        QFETCH(int, typed);
        QFETCH(int, way);
        QFETCH(QString, text);
        QFETCH(QString, added);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8114"));
        Opened w(*c, 0);
        auto* remarks = w.d->child<QPlainTextEdit>(field);
        w.d->focus(field);
        w.d->settle();
        w.d->type(QString(typed, QLatin1Char('a')));
        w.d->arrive(text, Platform::Testing::FormDriver::By(way));
        w.d->settle();
        QCOMPARE(remarks->toPlainText(), QString(typed, QLatin1Char('a')) + added);
    }

    // Remarks take no more Shift-JIS bytes than their column holds.
    void remarksStopAtTheirByteLimit()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8112"));
        Opened w(*c, 0);
        w.d->focus("txt_Remarks1");
        w.d->type(QString(99, QLatin1Char('a')));
        w.d->type(QStringLiteral("あ"));       // two bytes: one too many
        QCOMPARE(w.d->child<QPlainTextEdit>("txt_Remarks1")->toPlainText(), QString(99, QLatin1Char('a')));
        w.d->type(QStringLiteral("bc"));
        QCOMPARE(w.d->child<QPlainTextEdit>("txt_Remarks1")->toPlainText(), QString(99, QLatin1Char('a')) + "b");
        // The whole text counts, a selection the key would replace included.
        auto* remarks = w.d->child<QPlainTextEdit>("txt_Remarks1");
        QTextCursor last = remarks->textCursor();
        last.movePosition(QTextCursor::End);
        last.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        remarks->setTextCursor(last);
        w.d->type(QStringLiteral("c"));
        QCOMPARE(remarks->toPlainText(), QString(99, QLatin1Char('a')) + "b");
        // Text put in by other means is cut by the store's check.
        w.d->child<QPlainTextEdit>("txt_Remarks2")->setPlainText(QString(60, QChar(0x3042)));
        w.d->fkey(1);
        w.d->settle();
        QCOMPARE(c->HOCHO()->Item(1)->REMARKS2(), QString(50, QChar(0x3042)));
    }

    // The remarks keep their lines: Enter and leaving take the blanks at
    // both ends of the text and nothing else, and an Enter makes its new
    // line where it is typed; stored with key 01, saved with the customer
    // and read back from the engine.
    void remarksKeepTheirLines()
    {
        struct Case {
            const char* name;
            std::function<void(FormDriver&)> put;
            QString stored;
        };
        const QList<Case> cases = {
            {"pasted paragraphs", [](FormDriver& d) { d.arrive(QStringLiteral("第一段落\n\n第二段落"), FormDriver::By::ctrlV); },
             QStringLiteral("第一段落\n\n第二段落")},
            {"typed blank line",
             [](FormDriver& d) {
                 d.type(QStringLiteral("a"));
                 d.enter();
                 d.enter();
                 d.type(QStringLiteral("b"));
             },
             QStringLiteral("a\n\nb")},
            {"Enter in the middle",
             [](FormDriver& d) {
                 d.type(QStringLiteral("abcd"));
                 d.key(Qt::Key_Left);
                 d.key(Qt::Key_Left);
                 d.enter();
             },
             QStringLiteral("ab\ncd")},
            {"blanks at both ends",
             [](FormDriver& d) {
                 d.type(QStringLiteral("  所見  "));
                 d.enter();
                 d.type(QStringLiteral("  次  "));
             },
             QStringLiteral("所見\n  次")},
        };
        Ado::Connection& cn = m_db->connection();
        int n = 0;
        for (const Case& c : cases) {
            Platform::ScriptedMessageService msgs;
            const QString key = QStringLiteral("813") + QString::number(++n);
            auto customer = Customer(key);
            Opened w(*customer, 0);
            w.d->focus("txt_Remarks3");
            c.put(*w.d);
            w.d->focus("txt_Remarks1");
            QVERIFY2(w.d->child<QPlainTextEdit>("txt_Remarks3")->toPlainText() == c.stored, c.name);
            w.d->fkey(1);
            w.d->settle();
            QCOMPARE(Save(cn, *customer, 0), 0);
            CustStoreC1 back;
            QCOMPARE(back.GetCustomer(key), 1);
            QVERIFY2(back.HOCHO()->Item(1)->REMARKS3() == c.stored, c.name);
        }
    }

    // Key 06 on a customer without records stores record 1 and adds 2;
    // 07 and 08 page; 03 deletes after the question.
    void recordsAreAddedPagedAndDeleted()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8103"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;
        auto* bar = w.entry.window()->keyBar();
        QVERIFY(!bar->ButtonEnabled(3));
        d.type("111");
        d.fkey(6);
        d.settle();
        QCOMPARE(c->HOCHO()->Count(), 2);
        QCOMPARE(d.text("lbl_Page"), QStringLiteral("2/2"));
        QCOMPARE(c->HOCHO()->Item(2)->HISTORY_NO(), QStringLiteral("2"));
        QCOMPARE(d.text("txt_DenpyoNO"), QString());
        QVERIFY(bar->ButtonEnabled(7));
        QVERIFY(!bar->ButtonEnabled(8));
        d.focus("txt_DenpyoNO");
        d.type("222");
        d.fkey(6);
        d.settle();
        QCOMPARE(d.text("lbl_Page"), QStringLiteral("3/3"));
        d.fkey(7);
        d.settle();
        QCOMPARE(d.text("lbl_Page"), QStringLiteral("2/3"));
        QCOMPARE(d.text("txt_DenpyoNO"), QStringLiteral("222"));
        QVERIFY(bar->ButtonEnabled(7) && bar->ButtonEnabled(8));
        d.fkey(7);
        d.settle();
        QCOMPARE(d.text("txt_DenpyoNO"), QStringLiteral("111"));
        // No keeps the record; Yes deletes the first and shows the last.
        msgs.QueueAnswer(Platform::vbNo);
        d.fkey(3);
        d.settle();
        QCOMPARE(c->HOCHO()->Count(), 3);
        msgs.QueueAnswer(Platform::vbYes);
        d.fkey(3);
        d.settle();
        QCOMPARE(msgs.Codes().last(), QStringLiteral("20065"));
        QCOMPARE(c->HOCHO()->Count(), 2);
        QCOMPARE(d.text("lbl_Page"), QStringLiteral("2/2"));
        QCOMPARE(c->URIAGE_HOCHO()->Count(), 2);
        QVERIFY(!c->URIAGE_HOCHO()->NewEnum().isEmpty());
        for (const auto& s : *c->URIAGE_HOCHO())
            QVERIFY(s->HISTORY_NO() != 1);
    }

    // Key 12 answered Yes puts back what the customer held when the window
    // was shown: what an earlier key 01 stored stays.
    void leavingKeepsWhatWasConfirmedBefore()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8104"));
        Opened w(*c, 0);
        w.d->type("555");
        w.d->fkey(1);
        w.d->settle();
        QCOMPARE(c->HOCHO()->Item(1)->DENPYO_NO(), QStringLiteral("555"));

        w.show(1);
        QCOMPARE(w.d->text("txt_DenpyoNO"), QStringLiteral("555"));
        w.d->focus("txt_DenpyoNO");
        w.d->type("777");
        w.d->fkey(6);
        w.d->settle();
        QCOMPARE(c->HOCHO()->Count(), 2);
        msgs.QueueAnswer(Platform::vbNo);
        w.d->fkey(12);
        w.d->settle();
        QVERIFY(w.entry.window()->isVisible());
        msgs.QueueAnswer(Platform::vbYes);
        QSignalSpy hidden(&w.entry, &HearingLogC1::AddinFormHide);
        w.d->fkey(12);
        w.d->settle();
        QCOMPARE(msgs.Codes().last(), QStringLiteral("20064"));
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(c->HOCHO()->Count(), 1);
        QCOMPARE(c->HOCHO()->Item(1)->DENPYO_NO(), QStringLiteral("555"));
        QCOMPARE(c->URIAGE_HOCHO()->Count(), 1);
    }

    // Reference mode: nothing changes data, key 12 leaves at once.
    void referenceModeOnlyPages()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8105"));
        c->HOCHO()->Add(kStore, c->UNIQUE_KEY(), 1, {}, QStringLiteral("A"));
        c->HOCHO()->Add(kStore, c->UNIQUE_KEY(), 2, {}, QStringLiteral("B"));
        c->setHochoCurrentPage(2);
        Opened w(*c, 2);
        auto* bar = w.entry.window()->keyBar();
        QCOMPARE(bar->syori(), QStringLiteral("補聴器履歴登録（参照）"));
        QCOMPARE(bar->ButtonCaption(12), QStringLiteral("12 終了"));
        QVERIFY(!bar->ButtonEnabled(1) && !bar->ButtonEnabled(3) && !bar->ButtonEnabled(6));
        QVERIFY(!bar->ButtonEnabled(2));
        QVERIFY(!w.d->child("txt_DenpyoNO")->isEnabled());
        // The remarks are locked with the other fields.
        for (const char* name : {"txt_Remarks1", "txt_Remarks2", "txt_Remarks3"}) {
            auto* remarks = w.d->child<QPlainTextEdit>(name);
            QVERIFY2(!remarks->isEnabled(), name);
            QTest::mouseClick(remarks->viewport(), Qt::LeftButton);
            w.d->type(QStringLiteral("xyz"));
            QVERIFY2(remarks->toPlainText().isEmpty(), name);
        }
        w.d->fkey(7);
        w.d->settle();
        QCOMPARE(w.d->text("txt_DenpyoNO"), QStringLiteral("A"));
        QSignalSpy hidden(&w.entry, &HearingLogC1::AddinFormHide);
        w.d->fkey(12);
        w.d->settle();
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(msgs.Count(), 0);
        // The close box only puts the window away.
        w.show(2);
        HearingLogF1* shown = w.entry.window();
        shown->close();
        QCOMPARE(hidden.count(), 2);
        QCOMPARE(w.entry.window(), shown);
        QVERIFY(!shown->isVisible());
    }

    // A saved hearing-aid slip typed into the slip number becomes a record
    // with its purchase lines, and reaches the database with the customer.
    void savedSlipIsTakenOver()
    {
        Platform::ScriptedMessageService msgs;
        auto slips = std::make_shared<FakeSlips>();
        slips->lines = {Line(QStringLiteral("3"), QStringLiteral("補聴器 耳かけ型"), QStringLiteral("2"),
                             QStringLiteral("12000")),
                        Line(QStringLiteral("3"), QStringLiteral("空気電池"), QStringLiteral("1"),
                             QStringLiteral("500"))};
        auto c = Customer(QStringLiteral("8106"));
        Opened w(*c, 0, slips);
        w.d->type(kSlip.left(12));
        w.d->enter();
        w.d->settle();
        QCOMPARE(c->HOCHO()->Count(), 0);       // 12 digits: no take-over
        w.d->focus("txt_DenpyoNO");
        w.d->key(Qt::Key_End);
        w.d->type(kSlip.right(1));
        w.d->enter();
        w.d->settle();
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(slips->asked, QStringLiteral("001"));
        QCOMPARE(c->HOCHO()->Count(), 1);
        const auto r = c->HOCHO()->Item(1);
        QCOMPARE(r->EXAM_DT(), QStringLiteral("2026/11/20"));
        QCOMPARE(r->SALES_CD(), QStringLiteral("0001234"));
        QCOMPARE(r->TORI_TENPO_CD(), QStringLiteral("001"));
        QCOMPARE(c->DENPYO_NO(), kSlip);
        const auto lines = c->URIAGE_HOCHO()->Item(1)->URIAGE();
        QCOMPARE(lines->Count(), 2);
        QCOMPARE(lines->Item(1)->QTY(), QStringLiteral("2"));
        QVERIFY(w.d->hasFocus("txt_KensaDate"));

        // Key 01 stores it; the customer's save writes record and lines.
        w.d->fkey(1);
        w.d->settle();
        QCOMPARE(Save(m_db->connection(), *c, 0), 0);
        CustStoreC1 back;
        QCOMPARE(back.GetCustomer(QStringLiteral("8106")), 1);
        QCOMPARE(back.HOCHO()->Count(), 1);
        QCOMPARE(back.HOCHO()->Item(1)->DENPYO_NO(), kSlip);
        QCOMPARE(back.URIAGE_HOCHO()->Count(), 1);
        QCOMPARE(back.URIAGE_HOCHO()->Item(1)->URIAGE()->Count(), 2);
        QCOMPARE(back.URIAGE_HOCHO()->Item(1)->URIAGE()->Item(1)->GOODS_NM(), QStringLiteral("補聴器 耳かけ型"));

        // Typed again: the question; No changes nothing and empties the field.
        w.show(1);
        w.d->fkey(6);
        w.d->settle();
        w.d->focus("txt_DenpyoNO");
        w.d->type(kSlip);
        msgs.QueueAnswer(Platform::vbNo);
        w.d->enter();
        w.d->settle();
        QCOMPARE(msgs.Codes().last(), QStringLiteral("22006"));
        QCOMPARE(w.d->text("txt_DenpyoNO"), QString());
        QVERIFY(w.d->hasFocus("txt_DenpyoNO"));
    }

    // A hearing-aid slip saved at the counter is read through the
    // inventory link when its number is typed.
    void slipIsReadThroughTheInventoryLink()
    {
        using Ado::Sql::Text;
        Platform::ScriptedMessageService msgs;
        Ado::Connection& cn = m_db->connection();
        const QString inq = QStringLiteral("0010000000777");
        cn.Execute(QStringLiteral("DELETE FROM GGDSKBN WHERE GDS_KBN = ") + Text(QStringLiteral("4")));
        cn.Execute(QStringLiteral("INSERT INTO GGDSKBN (GDS_KBN, CUST_KBN) VALUES (") + Text(QStringLiteral("4")) +
                   QStringLiteral(", ") + Text(QStringLiteral("4")) + QStringLiteral(")"));
        cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                                  "TH_GYOUMU_CD, TH_HANBAI_KBN, TH_TANTOU_CD, TH_GOODS_KBN) VALUES (") +
                   Text(kStore) + QStringLiteral(", ") + Text(QStringLiteral("00")) + QStringLiteral(", ") +
                   Ado::Sql::Integer(31) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", ") +
                   Ado::Sql::DateText(QStringLiteral("2026/12/01")) + QStringLiteral(", ") + Text(QStringLiteral("01")) +
                   QStringLiteral(", ") + Text(QStringLiteral("1")) + QStringLiteral(", ") +
                   Text(QStringLiteral("0000007")) + QStringLiteral(", ") + Text(QStringLiteral("4")) + QStringLiteral(")"));
        cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANJI_NAME) VALUES (") +
                   Text(inq) + QStringLiteral(", ") + Text(kStore) + QStringLiteral(", ") + Text(QStringLiteral("00")) +
                   QStringLiteral(", ") + Text(QStringLiteral("補聴 太郎")) + QStringLiteral(")"));
        cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_GYOUMU_CD, "
                                  "TM_INQ_NO, TM_MEISAI_CD, TM_GOODS_CD, TM_GOODS_NAME, TM_QTY, TM_SELL_MNY, "
                                  "TM_SDSC1_MNY, TM_IDSC_MNY, TM_TORI_CD1, TM_BUNRUI_CD) VALUES (") +
                   Text(kStore) + QStringLiteral(", ") + Text(QStringLiteral("00")) + QStringLiteral(", ") +
                   Ado::Sql::Integer(31) + QStringLiteral(", ") + Ado::Sql::Integer(1) + QStringLiteral(", ") +
                   Text(QStringLiteral("01")) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", ") +
                   Text(QStringLiteral("09")) + QStringLiteral(", ") + Text(QStringLiteral("HA-100")) +
                   QStringLiteral(", ") + Text(QStringLiteral("補聴器 耳あな型")) + QStringLiteral(", ") +
                   Ado::Sql::Integer(2) + QStringLiteral(", ") + Ado::Sql::Integer(150000) + QStringLiteral(", ") +
                   Ado::Sql::Integer(5000) + QStringLiteral(", ") + Ado::Sql::Integer(0) + QStringLiteral(", ") +
                   Text(QStringLiteral("01")) + QStringLiteral(", ") + Text(QStringLiteral("880")) + QStringLiteral(")"));

        auto c = Customer(QStringLiteral("8111"));
        Opened w(*c, 0);
        w.d->type(inq);
        w.d->enter();
        w.d->settle();
        QCOMPARE(msgs.Codes(), QStringList());
        QCOMPARE(c->HOCHO()->Count(), 1);
        QCOMPARE(c->HOCHO()->Item(1)->DENPYO_NO(), inq);
        QCOMPARE(c->HOCHO()->Item(1)->SALES_CD(), QStringLiteral("0000007"));
        const auto lines = c->URIAGE_HOCHO()->Item(1)->URIAGE();
        QCOMPARE(lines->Count(), 1);
        QCOMPARE(lines->Item(1)->GOODS_NM(), QStringLiteral("補聴器 耳あな型"));
        QCOMPARE(lines->Item(1)->QTY(), QStringLiteral("2"));
        QCOMPARE(lines->Item(1)->NEBIKI(), QStringLiteral("5,000"));

        // A number no slip has: nothing taken, the number stays.
        w.d->focus("txt_DenpyoNO");
        w.d->type(QStringLiteral("0010000000999"));
        w.d->enter();
        w.d->settle();
        QCOMPARE(c->HOCHO()->Count(), 1);
        QCOMPARE(w.d->text("txt_DenpyoNO"), QStringLiteral("0010000000999"));
    }

    // A slip whose lens line makes it another kind is refused with 20048.
    void slipOfAnotherKindIsRefused()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8107"));
        FakeSlips slip;
        slip.lensR = QStringLiteral("01");
        slip.lines = {Line(QStringLiteral("4"), QStringLiteral("補聴器"), QStringLiteral("1"), QStringLiteral("1"))};
        FixedCheck yes(true);
        TakeOverContext cx{c.get(), kStore, &slip, &yes};
        QCOMPARE(puf_GetRetailDataHOC(cx, kSlip, 4), qint32(emNotHearing));
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("20048")});
        QCOMPARE(c->HOCHO()->Count(), 0);
    }

    // The customer, the names and the mode belong to the component: an
    // entry object works on what another was given, and its window shows it.
    void entryObjectsShareOneCustomerNamesAndMode()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8120"));
        auto other = Customer(QStringLiteral("8121"));
        HearingLogC1 first;
        HearingLogC1 second;
        first.setObj_CUST(c.get());
        first.setKanaNM(QStringLiteral("ﾎﾁｮｳ ﾀﾛｳ"));
        first.setKanjiNM(QStringLiteral("補聴 太郎"));
        second.setRetailCheck(std::make_shared<FixedCheck>(true));
        QCOMPARE(second.Obj_CUST(), c.get());

        second.ShowHocho(2);
        HearingLogF1* window = second.window();
        window->Timer1_Timer();
        FormDriver d(window);
        QCOMPARE(d.text(QStringLiteral("lbl_KanaNM")), QStringLiteral("ﾎﾁｮｳ ﾀﾛｳ"));
        QCOMPARE(d.text(QStringLiteral("lbl_KanjiNM")), QStringLiteral("補聴 太郎"));
        QCOMPARE(window->keyBar()->syori(), QStringLiteral("補聴器履歴登録（参照）"));

        // The mode the first object is asked for is the second window's
        // at its next activation.
        first.ShowHocho(1);
        QVERIFY(first.window() != window);
        window->doActivate();
        QCOMPARE(window->keyBar()->syori(), QStringLiteral("補聴器履歴登録（再来）"));

        second.setObj_CUST_Reset(other.get());
        QCOMPARE(first.Obj_CUST(), other.get());
        first.FormClose();
        second.FormClose();
        QCOMPARE(msgs.Count(), 0);
    }

    // The take-over's slip summary is made at the first take-over and kept
    // for every later one, in every window: one that could not connect
    // answers each with -1 and no message, until the component is let go
    // with its last entry object.
    void slipSummaryIsKeptUntilTheComponentIsLetGo()
    {
        Platform::ScriptedMessageService msgs;
        struct Unconnected : FakeSlips {
            bool Connect_Status() const override { return true; }
        };
        int made = 0;
        const SlipSummaryFactory factory = [&made] {
            ++made;
            return std::unique_ptr<SlipSummary>(std::make_unique<Unconnected>());
        };
        auto c = Customer(QStringLiteral("8122"));
        const auto takeOver = [&](Opened& w) {
            w.d->focus(QStringLiteral("txt_DenpyoNO"));
            w.d->child<QLineEdit>(QStringLiteral("txt_DenpyoNO"))->clear();
            w.d->type(kSlip);
            w.d->enter();
            w.d->settle();
            QCOMPARE(c->HOCHO()->Count(), 0);
            QCOMPARE(w.d->text(QStringLiteral("txt_DenpyoNO")), kSlip);   // it stays, the focus moves on
            QVERIFY(!w.d->hasFocus(QStringLiteral("txt_DenpyoNO")));
        };
        {
            Opened w(*c, 0);
            w.entry.setSlipSummary(factory);
            takeOver(w);
            takeOver(w);
            QCOMPARE(made, 1);
            w.entry.FormClose();
            w.show(1);   // a new window of the same entry object
            takeOver(w);
            Opened again(*c, 1);   // another entry object, its own window
            takeOver(again);
            QCOMPARE(made, 1);
        }
        QCOMPARE(msgs.Count(), 0);
        // The last entry object gone, the component starts anew.
        Opened w(*c, 0);
        w.entry.setSlipSummary(factory);
        takeOver(w);
        QCOMPARE(made, 2);
    }

    // A take-over that cannot finish changes nothing: a new record whose
    // history number is already the key of a sale entry.
    void failedTakeOverLeavesTheCustomerAsItWas()
    {
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8108"));
        const QString old = QStringLiteral("5550000000001");
        c->HOCHO()->Add(kStore, c->UNIQUE_KEY(), 1, {}, old);
        c->URIAGE_HOCHO()->Add(kStore, c->UNIQUE_KEY(), 4, 2);   // a sale entry without its record
        c->setHochoCurrentPage(1);
        c->setDENPYO_NO(old);
        FakeSlips slip;
        slip.lines = {Line(QStringLiteral("4"), QStringLiteral("補聴器"), QStringLiteral("1"), QStringLiteral("1"))};
        FixedCheck no(false);
        TakeOverContext cx{c.get(), kStore, &slip, &no};
        QCOMPARE(puf_GetRetailDataHOC(cx, kSlip, 4), qint32(emFailed));
        QCOMPARE(msgs.Last().title, QStringLiteral("HearingLogH1.puf_GetRetailDataHOC"));
        QCOMPARE(c->HOCHO()->Count(), 1);
        QCOMPARE(c->URIAGE_HOCHO()->Count(), 1);
        QCOMPARE(c->URIAGE_HOCHO()->Item(1)->URIAGE()->Count(), 0);
        QCOMPARE(c->DENPYO_NO(), old);
        QCOMPARE(c->HOCHO()->Item(1)->DENPYO_NO(), old);

        // A record holding the slip without a sale entry of its own gets one.
        c->HOCHO()->Item(1)->setDENPYO_NO(kSlip);
        msgs.QueueAnswer(Platform::vbYes);
        QCOMPARE(puf_GetRetailDataHOC(cx, kSlip, 4), qint32(emTaken));
        QCOMPARE(c->URIAGE_HOCHO()->Count(), 2);
        QCOMPARE(c->URIAGE_HOCHO()->Item(QStringLiteral("1"))->URIAGE()->Count(), 1);
        QCOMPARE(c->HOCHO()->Item(1)->EXAM_DT(), QStringLiteral("2026/11/20"));
    }

    // A new record's line amount is the exact product of price and
    // quantity, and the record carries the shop code as a number; a shop
    // code that is no number fails with its error number and changes nothing.
    void takenOverLineAmountAndShopNumber_data()
    {
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("shopNo");
        QTest::addColumn<QString>("box");
        // amount: the line's amount held, shown through its discount-free subtotal
        QTest::newRow("whole yen") << "012" << "2" << "12000" << int(emTaken) << "24000" << 12 << "";
        QTest::newRow("a half") << "001" << "0.5" << "1001" << int(emTaken) << "500.5" << 1 << "";
        QTest::newRow("shop code no number")
            << "A01" << "1" << "1000" << int(emFailed) << "" << 0 << QStringLiteral("13,型が一致しません。");
    }
    void takenOverLineAmountAndShopNumber()
    {
        QFETCH(QString, shop);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(int, result);
        QFETCH(QString, amount);
        QFETCH(int, shopNo);
        QFETCH(QString, box);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8109"));
        FakeSlips slip;
        slip.lines = {{QStringLiteral("05"), QStringLiteral("4"), QStringLiteral("4000000000015"), QStringLiteral("補聴器"), qty,
                       price, QStringLiteral("0")}};
        FixedCheck no(false);
        TakeOverContext cx{c.get(), shop, &slip, &no};
        QCOMPARE(puf_GetRetailDataHOC(cx, kSlip, 4), qint32(result));
        if (box.isEmpty()) {
            QCOMPARE(msgs.Count(), 0);
            QCOMPARE(c->HOCHO()->Item(1)->YOBI1(), shopNo);
            const auto line = c->URIAGE_HOCHO()->Item(1)->URIAGE()->Item(1);
            QCOMPARE(line->QTY(), qty);
            QCOMPARE(line->SUBTOTAL(), amount);
        } else {
            QCOMPARE(msgs.Count(), 1);
            QCOMPARE(msgs.Last().text, box);
            QCOMPARE(msgs.Last().title, QStringLiteral("HearingLogH1.puf_GetRetailDataHOC"));
            QCOMPARE(c->HOCHO()->Count(), 0);
            QCOMPARE(c->URIAGE_HOCHO()->Count(), 0);
            QCOMPARE(c->DENPYO_NO(), QString());
        }
    }

    // Without the hearing-aid goods class (parameter 1121 missing) no slip
    // is a hearing-aid sale by its class: a blank class matches nothing.
    void blankGoodsClassFindsNoHearingAidLine()
    {
        Ado::Connection& cn = m_db->connection();
        auto line = [&](int no, const QString& cls) {
            cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, "
                                      "TM_INQ_NO, TM_BUNRUI_CD) VALUES (") +
                       Ado::Sql::Text(kStore) + QStringLiteral(", ") + Ado::Sql::Text(QStringLiteral("00")) +
                       QStringLiteral(", ") + Ado::Sql::Integer(1) + QStringLiteral(", ") + Ado::Sql::Integer(no) +
                       QStringLiteral(", ") + Ado::Sql::Text(kSlip) + QStringLiteral(", ") + Ado::Sql::Text(cls) +
                       QStringLiteral(")"));
        };
        line(1, QString());
        line(2, QStringLiteral("O'1"));
        QVERIFY(!HearingLogC2(&cn, QString()).ExistHochoRetail(kSlip));
        QVERIFY(!HearingLogC2(&cn, QStringLiteral("88")).ExistHochoRetail(kSlip));
        QVERIFY(HearingLogC2(&cn, QStringLiteral("O'1")).ExistHochoRetail(kSlip));
        QVERIFY(!HearingLogC2(&cn, QStringLiteral("O'1")).ExistHochoRetail(QString()));

        // And the take-over then keeps the slip's own kind.
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8109"));
        FakeSlips slip;
        slip.lines = {Line(QStringLiteral("3"), QStringLiteral("ケース"), QStringLiteral("1"), QStringLiteral("1"))};
        HearingLogC2 blank(&cn, QString());
        TakeOverContext cx{c.get(), kStore, &slip, &blank};
        QCOMPARE(puf_GetRetailDataHOC(cx, kSlip, 4), qint32(emNotHearing));
        QCOMPARE(c->HOCHO()->Count(), 0);
    }

    // The slip check made by itself reads the hearing-aid goods class
    // (1121) on the settings' database. Parameters that cannot be read show
    // the error's number and description under the reading's title, with
    // an OK button; the class stays empty and the check is made all the
    // same.
    void slipCheckReadsItsGoodsClass_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable") << true;
        QTest::newRow("cannot be read") << false;
    }
    void slipCheckReadsItsGoodsClass()
    {
        QFETCH(bool, readable);
        auto db = ShopTest::TestDb::forEngine(ShopTest::engineOfRun(), true);
        QVERIFY(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"));
        Ado::Connection& cn = db->connection();
        cn.Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = 1121"));
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (1121, 'hocho', '88')"));
        if (!readable) cn.Execute(QStringLiteral("DROP TABLE GSYSPARM"));
        Platform::ScriptedMessageService msgs;
        HearingLogC2 check;
        if (readable) {
            QCOMPARE(check.GoodsClass(), QStringLiteral("88"));
            QCOMPARE(msgs.Count(), 0);
            return;
        }
        QCOMPARE(check.GoodsClass(), QString());
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().kind, QStringLiteral("msgbox"));
        QCOMPARE(msgs.Last().title, QStringLiteral("HearingLogC2:GetSYSPARM Method"));
        QCOMPARE(msgs.Last().buttons, int(Platform::vbOKOnly));
        const QString text = msgs.Last().text;
        QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d+ : .*gsysparm"),
                                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption)
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(!check.ExistHochoRetail(kSlip));
    }

    void lookUpKeyFollowsTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("offered");  // key 04 enabled in the field
        QTest::addColumn<QString>("code");  // picked from its list; empty: no list opens
        QTest::addColumn<QString>("label"); // where the picked name shows
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("next");  // the field with the focus afterwards
        QTest::newRow("store") << "txt_ToriTenpoCD" << true << "901" << "lbl_ToriTenpoNM" << "検査店"
                               << "ocx_DoctorCD";
        QTest::newRow("measuring staff") << "txt_ChargeCD_1" << true << "0000016" << "lbl_ChargeNM1" << "測定 次郎"
                                         << "txt_ChargeCD_2";
        QTest::newRow("sales staff") << "txt_ChargeCD_2" << true << "0000016" << "lbl_ChargeNM2" << "測定 次郎"
                                     << "txt_KarteNO";
        QTest::newRow("doctor") << "ocx_DoctorCD" << true << "0009" << "lbl_DoctorNM" << "耳鼻 三郎" << "txt_Keiken";
        QTest::newRow("slip number") << "txt_DenpyoNO" << true << QString() << QString() << QString()
                                     << "txt_DenpyoNO";
        QTest::newRow("chart number") << "txt_KarteNO" << false << QString() << QString() << QString()
                                      << "txt_KarteNO";
    }
    // Key 04 "04 参照" opens the list of the code field that has the focus;
    // the code picked and its name go into the field, and the focus moves
    // on. In the slip number the key is offered but opens nothing; in other
    // fields it is not offered.
    void lookUpKeyFollowsTheField()
    {
        QFETCH(QString, field);
        QFETCH(bool, offered);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, next);
        Ado::Connection& cn = m_db->connection();
        cn.Execute(QStringLiteral("DELETE FROM MSTORE WHERE STORE_CD = '901'"));
        cn.Execute(QStringLiteral("DELETE FROM MCHARGE WHERE CHARGE_CD = '0000016'"));
        cn.Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 37 AND D_DETAIL_NO = 9"));
        cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('901', '検査店')"));
        cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000016', '測定 次郎')"));
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (37, 9, '耳鼻 三郎')"));
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8115"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;
        QStringList lists;
        const auto previous = Outside::SetPickList([&](const QString& title, const QStringList& rows) -> int {
            lists << title;
            for (int i = 0; i < rows.size(); ++i)
                if (!name.isEmpty() && rows[i].contains(name))
                    return i;
            return -1;
        });
        d.focus(field);
        d.settle();
        QCOMPARE(w.entry.window()->keyBar()->ButtonCaption(4), QStringLiteral("04 参照"));
        QCOMPARE(w.entry.window()->keyBar()->ButtonEnabled(4), offered);
        d.fkey(4);
        d.settle();
        Outside::SetPickList(previous);
        QCOMPARE(lists.size(), code.isEmpty() ? 0 : 1);
        if (!code.isEmpty()) {
            QCOMPARE(d.text(field), code);
            QCOMPARE(d.text(label), name);
        }
        QVERIFY2(d.hasFocus(next), qPrintable(d.focusName()));
        QCOMPARE(msgs.Count(), 0);
    }

    // Staff and doctor codes show their names from the masters; a code the
    // master does not know stays, formatted, with no name. A store other
    // than this shop asks first, and Cancel keeps the store field.
    void codeFieldsShowNamesAndTheOwnStoreIsAsked()
    {
        Ado::Connection& cn = m_db->connection();
        cn.Execute(QStringLiteral("DELETE FROM MCHARGE WHERE CHARGE_CD = '0000015'"));
        cn.Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 37"));
        cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000015', '測定 花子')"));
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (37, 7, '耳鼻 一郎')"));
        m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000001"));
        m_settings->set(QStringLiteral("termcd"), QStringLiteral("001"));
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8108"));
        Opened w(*c, 0);
        FormDriver& d = *w.d;

        struct Case { const char* field; const char* name; const char* typed; const char* code; const char* shown; };
        const Case cases[] = {
            {"txt_ChargeCD_1", "lbl_ChargeNM1", "15", "0000015", "測定 花子"},
            {"txt_ChargeCD_2", "lbl_ChargeNM2", "99", "0000099", ""},
            {"ocx_DoctorCD", "lbl_DoctorNM", "7", "0007", "耳鼻 一郎"},
            {"ocx_DoctorCD", "lbl_DoctorNM", "8", "0008", ""},
        };
        for (const Case& k : cases) {
            d.focus(k.field);
            QVERIFY(w.entry.window()->keyBar()->ButtonEnabled(4));
            d.child<QLineEdit>(k.field)->clear();
            d.type(QString::fromUtf8(k.typed));
            d.enter();
            d.settle();
            QCOMPARE(d.text(k.field), QString::fromUtf8(k.code));
            QCOMPARE(d.text(k.name), QString::fromUtf8(k.shown));
        }

        const int before = msgs.Count();
        msgs.QueueAnswer(Platform::vbCancel);
        d.focus("txt_ToriTenpoCD");
        d.type(QStringLiteral("002"));
        d.enter();
        d.settle();
        QCOMPARE(msgs.Count(), before + 1);
        QCOMPARE(msgs.Last().text, QStringLiteral("入力した店舗ｺｰﾄﾞが自店舗ｺｰﾄﾞと異なりますがよろしいですか？"));
        QVERIFY(d.hasFocus("txt_ToriTenpoCD"));
        d.focus("txt_ToriTenpoCD");
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("1"));
        d.enter();
        d.settle();
        QCOMPARE(msgs.Count(), before + 1);   // its own store asks nothing

        // The names come back with the record.
        d.fkey(1);
        d.settle();
        QCOMPARE(c->HOCHO()->Item(1)->CLERK_CD(), QStringLiteral("0000015"));
        Opened again(*c, 1);
        QCOMPARE(again.d->text("lbl_ChargeNM1"), QStringLiteral("測定 花子"));
        QCOMPARE(again.d->text("lbl_DoctorNM"), QString());
    }

    // Key 02 prints the window on one page (a PDF here).
    void hardCopyPrintsTheWindow()
    {
        Platform::ScriptedMessageService msgs;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("hardcopy.pdf"));
        int pages = 0;
        auto previous = Platform::Reports::SetPrintHook(
            [&](const QList<Platform::Reports::Page>& list, const Platform::Reports::PrinterSetup&) {
                pages = int(list.size());
                return Platform::Reports::WritePdf(list, pdf);
            });
        auto c = Customer(QStringLiteral("8110"));
        Opened w(*c, 0);
        w.d->fkey(2);
        w.d->settle();
        Platform::Reports::SetPrintHook(previous);
        QCOMPARE(pages, 1);
        QVERIFY(QFile(pdf).size() > 1000);
    }

    // The window's own connection: a failure shows 11001 under the
    // connection's source and nothing else, and the window works on.
    void failedOwnConnectionIsReportedOnce()
    {
        Platform::ScriptedMessageService msgs;
        // The customer is made while its parameters can be read: a customer
        // object cannot be made without them.
        auto c = Customer(QStringLiteral("8111"));
        m_settings->set(QStringLiteral("DBPARMC"), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db"));
        Opened w(*c, 0);
        // (The sales control reports its own connection as well.)
        QStringList own;
        for (const auto& m : msgs.Shown())
            if (m.source == QLatin1String("Agate.HearingLogF1.funcDBConnect"))
                own << m.code;
        QCOMPARE(own, QStringList{QStringLiteral("11001")});
        QVERIFY(w.entry.window()->isVisible());
        msgs.Clear();
        w.d->type("321");
        w.d->fkey(1);
        w.d->settle();
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(c->HOCHO()->Item(1)->DENPYO_NO(), QStringLiteral("321"));
    }

    // The box of a connection that would not open is shown by messages made
    // by their name for it. Messages that cannot be made (their creator
    // fails, or makes nothing) raise out of the window's load to the caller
    // of ShowHocho, named on the first line: no window and no 11001. With
    // the messages back the window opens and says 11001.
    void messagesOfTheConnectionBoxThatCannotBeMade_data()
    {
        ShopTest::UnmadeRows("messages", "messages made nothing");
    }
    void messagesOfTheConnectionBoxThatCannotBeMade()
    {
        QFETCH(QString, cause);
        const QString progId = QStringLiteral("SysCommon.SysCommonC1");
        // The customer is made while its parameters can be read.
        auto c = Customer(QStringLiteral("8114"));
        m_settings->set(QStringLiteral("DBPARMC"), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db"));
        // Which creation of the messages serves the connection's box: the
        // window's sales control makes its own before.
        struct Noting : Platform::ScriptedMessageService {
            int* made = nullptr;
            int at = 0;
            int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                          const QString& source) override
            {
                if (source == QLatin1String("Agate.HearingLogF1.funcDBConnect") && !at) at = *made;
                return ScriptedMessageService::SourceBox(text, buttons, title, code, source);
            }
        } msgs;
        int made = 0;
        msgs.made = &made;
        {
            Outside::ScopedRegistration<SysCommon::SysCommonC1> counted(progId, [&] {
                ++made;
                return std::make_shared<SysCommon::SysCommonC1>();
            });
            Opened w(*c, 0);
            w.entry.FormClose();
        }
        QVERIFY(msgs.at > 0);
        const int boxAt = msgs.at;
        msgs.Clear();
        made = 0;
        Outside::ScopedRegistration<SysCommon::SysCommonC1> unmade(progId, [&]() -> std::shared_ptr<SysCommon::SysCommonC1> {
            if (++made != boxAt) return std::make_shared<SysCommon::SysCommonC1>();
            if (cause.isEmpty()) return nullptr;
            throw Platform::ComError(429, cause, progId);
        });
        HearingLogC1 entry;
        entry.setObj_CUST(c.get());
        entry.setKanaNM(QStringLiteral("ﾎﾁｮｳ ﾀﾛｳ"));
        entry.setKanjiNM(QStringLiteral("補聴 太郎"));
        entry.setRetailCheck(std::make_shared<FixedCheck>(true));
        const auto raised = ShopTest::Raised([&] { entry.ShowHocho(0); });
        QVERIFY(raised);
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
        QVERIFY(!entry.window() || !entry.window()->isVisible());
        for (const auto& m : msgs.Shown())
            QVERIFY(m.source != QLatin1String("Agate.HearingLogF1.funcDBConnect"));
    }

    void keyOperationsReportTheirOwnErrors_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("putAway");  // the window was put away after the box
        QTest::newRow("store") << 1 << "customer gone" << "HearingLogF1:prs_Update Function" << false;
        QTest::newRow("purchase lines") << 1 << "sale of another record" << "HearingLogF1:prs_GetMeisai Function"
                                        << true;
        QTest::newRow("delete") << 3 << "customer gone" << "CustEntryF6:prs_Delete Function" << false;
        QTest::newRow("look-up") << 4 << "list fails" << "CustEntryF7:prs_Sansyo Function" << false;
        QTest::newRow("rest of the row") << 5 << "grid cut short" << "HearingLogF1:prs_Ryaku Function" << false;
        QTest::newRow("add") << 6 << "customer gone" << "CustEntryF6:prs_AddHistory Function" << false;
        QTest::newRow("next") << 8 << "customer gone" << "HearingLogF1:prs_MoveHistory Function" << false;
        QTest::newRow("left as right") << 9 << "grid cut short" << "CustEntryF6:prs_ItemSame Function" << false;
        QTest::newRow("row as right") << 10 << "grid cut short" << "CustEntryF6:prs_LineSame Function" << false;
        QTest::newRow("leave") << 12 << "customer gone" << "HearingLogF1:prf_Exit Function" << false;
        QTest::newRow("skip the lines") << 2 << "grid cut short" << "HearingLogF1:ocx_Toolbar_KeyClick Event"
                                        << false;
    }
    // Each key's operation shows its own error box, titled as the histories
    // name it, and the window goes on: one failing step per key.
    void keyOperationsReportTheirOwnErrors()
    {
        QFETCH(int, key);
        QFETCH(QString, fault);
        QFETCH(QString, title);
        QFETCH(bool, putAway);
        Platform::ScriptedMessageService msgs;
        auto c = Customer(QStringLiteral("8112"));
        c->HOCHO()->Add(kStore, c->UNIQUE_KEY(), 1, {}, QStringLiteral("A"));
        c->HOCHO()->Add(kStore, c->UNIQUE_KEY(), 2, {}, QStringLiteral("B"));
        c->setHochoCurrentPage(1);
        Opened w(*c, 1);
        FormDriver& d = *w.d;
        auto* grid = d.child<Platform::FlexGrid>(QStringLiteral("grd_Audio"));
        QVERIFY(grid);
        QSignalSpy hidden(&w.entry, &HearingLogC1::AddinFormHide);
        Outside::PickListFn previousPick;
        if (key == 4) {
            d.focus(QStringLiteral("txt_ToriTenpoCD"));
            previousPick = Outside::SetPickList([](const QString&, const QStringList&) -> int {
                throw Platform::ComError(5, QStringLiteral("一覧を開けません"));
            });
        }
        if (key == 5 || key == 9 || key == 10) {
            // The editor open on the left ear's air row, column 3.
            grid->setRow(2);
            grid->setCol(3);
            d.focus(QStringLiteral("grd_Audio"));
            QVERIFY(d.hasFocus(QStringLiteral("txt_AudioValue")));
        }
        if (key == 2) {
            d.focus(QStringLiteral("ocx_Uriage"));
            QCOMPARE(w.entry.window()->keyBar()->ButtonCaption(2), QStringLiteral("02 以下略"));
        }
        msgs.Clear();
        if (fault == QLatin1String("customer gone"))
            w.entry.setObj_CUST(nullptr);
        else if (fault == QLatin1String("sale of another record"))
            c->URIAGE_HOCHO()->Add(kStore, c->UNIQUE_KEY(), 4, 1)->setHISTORY_NO(2);
        else if (fault == QLatin1String("grid cut short"))
            key == 5 ? grid->setRows(3) : key == 2 ? grid->setRows(0) : grid->setCols(3);
        d.fkey(key);
        d.settle();
        if (key == 4)
            Outside::SetPickList(previousPick);
        QVERIFY(msgs.Count() >= 1);
        QCOMPARE(msgs.Shown().first().title, title);
        QVERIFY2(msgs.Shown().first().text.contains(QLatin1String(" : ")),
                 qPrintable(msgs.Shown().first().text));
        QCOMPARE(hidden.count(), putAway ? 1 : 0);
        QCOMPARE(w.entry.window()->isVisible(), !putAway);
        if (key == 1)
            QVERIFY(w.entry.window()->keyBar()->ButtonEnabled(1));
        if (putAway)
            QCOMPARE(c->HOCHO()->Item(1)->DENPYO_NO(), QStringLiteral("A"));
        w.entry.setObj_CUST(c.get());
    }
};

QTEST_MAIN(tst_Hearing)
#include "tst_hearing.moc"
