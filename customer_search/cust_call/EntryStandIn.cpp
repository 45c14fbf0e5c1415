/*
 * Shows one customer's main facts on a read-only card. ShowForm takes the record lock where the
 * kind needs it, reads the CBASE row and shows the card; closing the card calls back into closed,
 * which frees the lock and then emits ShowFormEnd.
 */
#include "EntryStandIn.h"

#include "Ado.h"
#include "RecordLock.h"
#include "Screen.h"
#include "SqlValue.h"
#include "MessageService.h"

#include <QFormLayout>
#include <QLabel>

namespace CustCallApp {

class EntryCard : public Platform::Screen {
public:
    std::function<void(int)> onClose;
    // Stays -1 when the window is closed by something other than a key.
    int closeWith = -1;

    EntryCard(const QString& title) : Platform::Screen(QStringLiteral("CustEntryF1"), 9000, 6000)
    {
        setWindowTitle(QStringLiteral("顧客登録"));
        setAttribute(Qt::WA_DeleteOnClose);
        keyBar()->setGyoumu(QStringLiteral("顧客登録"));
        keyBar()->setSyori(title);
        setKeys({{11, QStringLiteral("11 一覧")}, {12, QStringLiteral("12 終了")}});
        enableKeys({11, 12});
        m_body = place(new QWidget, this, QStringLiteral("picBase"), 300, 1200, 8400, 4500);
        m_form = new QFormLayout(m_body);
    }
    void addLine(const QString& caption, const QString& value)
    {
        auto* v = new QLabel(value);
        // rowCount is read before the row is added, so the first line is lbl_0.
        v->setObjectName(QStringLiteral("lbl_%1").arg(m_form->rowCount()));
        m_form->addRow(caption, v);
    }

protected:
    void keyClick(int key) override
    {
        closeWith = key == 11 ? 1 : 2;
        close();
    }
    void closeEvent(QCloseEvent* e) override
    {
        Platform::Screen::closeEvent(e);
        if (onClose) onClose(closeWith);
    }

private:
    QWidget* m_body;
    QFormLayout* m_form;
};

EntryStandIn::EntryStandIn(Ado::Connection* cn) : m_cn(cn) {}

EntryStandIn::~EntryStandIn()
{
    if (m_card) {
        // Dropping the callback first keeps the closing card from calling into an object being
        // destroyed; the lock is therefore released below.
        m_card->onClose = nullptr;
        m_card->close();
    }
    if (m_lock && !m_lockedKey.isEmpty()) m_lock->UnlockRecord(QStringLiteral("CBASE"), m_lockedKey);
}

bool EntryStandIn::ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int, const QString&)
{
    // Set again at each opening, since an earlier list key may have cleared it.
    m_start = true;
    static const char* kinds[] = {"（新規）", "（再来）", "（参照）", "（削除）"};
    // A kind outside 0 to 3 takes the nearest title: -1 reads as 新規, 7 as 削除.
    const QString title = QStringLiteral("顧客登録") + QString::fromUtf8(kinds[qBound(0, syoriKbn, 3)]);
    if (syoriKbn == HitListLib::kbn_Sairai || syoriKbn == HitListLib::kbn_Delete) {
        if (!m_lock) m_lock = std::make_unique<Outside::RecordLock>(m_cn->ConnectionString());
        if (m_lock->LockRecord(QStringLiteral("CBASE"), uniqueKey) != Outside::RecordLock::Locked) {
            Platform::MsgBox(QStringLiteral("この顧客は他の端末で使用中です。"), Platform::vbOKOnly, QStringLiteral("顧客登録"));
            return false;
        }
        // Remembered only once the lock is held, so a refused lock is never released from here.
        m_lockedKey = uniqueKey;
    }
    auto* card = new EntryCard(title);
    card->addLine(QStringLiteral("店舗"), storeCd);
    if (syoriKbn != HitListLib::kbn_Sinki) {
        try {
            Ado::Recordset rs = m_cn->Query(
                QStringLiteral("SELECT CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_HOME_TEL, CUBS_BIRTH_DT "
                               "FROM CBASE WHERE CUBS_UNIQUE_KEY = ")
                + Ado::Sql::Key(uniqueKey));
            // A missing customer takes the same way out as a database error.
            if (rs.Eof()) throw Platform::ComError(Platform::errDatabase, QStringLiteral("no customer"));
            card->addLine(QStringLiteral("顧客番号"), rs.Fields(0).Text());
            card->addLine(QStringLiteral("カナ氏名"), rs.Fields(1).Text());
            card->addLine(QStringLiteral("漢字氏名"), rs.Fields(2).Text());
            card->addLine(QStringLiteral("電話番号"), rs.Fields(3).Text());
            card->addLine(QStringLiteral("誕生日"), rs.Value(QStringLiteral("CUBS_BIRTH_DT")).toDate().toString(QStringLiteral("yyyy/MM/dd")));
        } catch (const Platform::ComError&) {
            // The card was never shown or closed, so WA_DeleteOnClose does not apply and it is
            // deleted by hand. Its callback is not set yet, so no ShowFormEnd goes out.
            delete card;
            m_ret = -1;
            m_start = false;
            if (m_lock && !m_lockedKey.isEmpty()) m_lock->UnlockRecord(QStringLiteral("CBASE"), m_lockedKey);
            m_lockedKey.clear();
            return false;
        }
    }
    card->onClose = [this](int r) { closed(r); };
    m_card = card;
    card->move(0, 0);
    card->show();
    return true;
}

void EntryStandIn::closed(int retValue)
{
    // The lock and the flag are settled before the signal, so a receiver that opens another
    // customer at once finds no old key held.
    if (m_lock && !m_lockedKey.isEmpty()) m_lock->UnlockRecord(QStringLiteral("CBASE"), m_lockedKey);
    m_lockedKey.clear();
    if (retValue == 1) m_start = false;
    emit ShowFormEnd(retValue);
}

} // namespace CustCallApp
