/*
 * Keeps the condition records in a vector that is sized first and filled by position, then worked
 * on by item number. prs_Redim makes blank records, the setters of No and ItemNo fill them by
 * 1-based position, and the flag, value and text accessors reach a record through find, so its No
 * must be set before they can. A changed slot flag or value raises one change flag shared by all
 * records. Copy and Restore carry a record together with that change flag, so a dialog can be
 * undone without a trace.
 */
#include "CondDefC1.h"

#include "Conversions.h"
#include "Format.h"
#include "NumericText.h"

namespace CondPickApp {

QString WholeNumberText(const QString& text)
{
    if (!Common::IsNumeric(text)) return {};
    return Common::Format(Common::CDbl(text), QStringLiteral("0"));
}

void CondDefC1::prs_Redim(int n)
{
    // assign drops the earlier records, so a pointer got from find must not be kept across this
    // call. A negative count gives an empty store.
    m_rec.assign(size_t(n > 0 ? n : 0), CondRecord{});
}

bool CondDefC1::pufn_Set_No(int pos, qint16 no)
{
    if (pos < 1 || pos > int(m_rec.size())) return false;
    m_rec[size_t(pos - 1)].No = no;
    return true;
}

qint16 CondDefC1::pufn_Get_No(int pos) const
{
    return pos < 1 || pos > int(m_rec.size()) ? qint16(0) : m_rec[size_t(pos - 1)].No;
}

bool CondDefC1::pufn_Set_ItemNo(int pos, const QString& itemNo)
{
    if (pos < 1 || pos > int(m_rec.size())) return false;
    m_rec[size_t(pos - 1)].ItemNo = itemNo;
    return true;
}

QString CondDefC1::pufn_Get_ItemNo(int pos) const
{
    return pos < 1 || pos > int(m_rec.size()) ? QString() : m_rec[size_t(pos - 1)].ItemNo;
}

int CondDefC1::pufn_get_Idx(int no) const
{
    // The first match wins, so of two records with the same number only the earlier can be reached
    // by number. A record not numbered yet still has No 0.
    for (size_t i = 0; i < m_rec.size(); ++i)
        if (m_rec[i].No == no) return int(i) + 1;
    return -1;
}

CondRecord* CondDefC1::find(int no)
{
    const int i = pufn_get_Idx(no);
    return i < 0 ? nullptr : &m_rec[size_t(i - 1)];
}

const CondRecord* CondDefC1::find(int no) const
{
    const int i = pufn_get_Idx(no);
    return i < 0 ? nullptr : &m_rec[size_t(i - 1)];
}

bool CondDefC1::pufn_Set_SetFlg(int no, const QString& flag)
{
    CondRecord* r = find(no);
    if (!r) return false;
    r->SetFlg = flag;
    return true;
}

QString CondDefC1::pufn_Get_SetFlg(int no) const
{
    const CondRecord* r = find(no);
    return r ? r->SetFlg : QStringLiteral("-999");
}

bool CondDefC1::pufn_Set_CondFlg(int no, int slot, const QString& flag)
{
    CondRecord* r = find(no);
    if (!r || !slotOk(slot)) return false;
    // Compared before storing, so that writing the same flag again does not count as a change.
    if (r->CondFlg[size_t(slot)] != flag) m_update = true;
    r->CondFlg[size_t(slot)] = flag;
    if (flag == QLatin1String("0")) r->CondCond[size_t(slot)].clear();
    return true;
}

QString CondDefC1::pufn_Get_CondFlg(int no, int slot) const
{
    const CondRecord* r = find(no);
    return r && slotOk(slot) ? r->CondFlg[size_t(slot)] : QString();
}

bool CondDefC1::pufn_Set_CondCond(int no, int slot, const QString& value)
{
    CondRecord* r = find(no);
    if (!r || !slotOk(slot)) return false;
    // Converted before the comparison: "12.6" written over a stored "13" is no change.
    const QString v = WholeNumberText(value);
    if (r->CondCond[size_t(slot)] != v) m_update = true;
    r->CondCond[size_t(slot)] = v;
    return true;
}

QString CondDefC1::pufn_Get_CondCond(int no, int slot) const
{
    const CondRecord* r = find(no);
    return r && slotOk(slot) ? r->CondCond[size_t(slot)] : QString();
}

bool CondDefC1::pufn_Set_CondCondStr(int no, int slot, const QString& text)
{
    CondRecord* r = find(no);
    if (!r || !slotOk(slot)) return false;
    r->CondCondStr[size_t(slot)] = text;
    return true;
}

QString CondDefC1::pufn_Get_CondCondStr(int no, int slot) const
{
    const CondRecord* r = find(no);
    return r && slotOk(slot) ? r->CondCondStr[size_t(slot)] : QString();
}

CondDefC1::Backup CondDefC1::Copy(int no) const
{
    Backup b;
    if (const CondRecord* r = find(no)) {
        b.record = *r;
        b.valid = true;
    }
    b.update = m_update;
    return b;
}

void CondDefC1::Restore(const Backup& b)
{
    if (!b.valid) return;
    // Looked up again by number, since positions may have changed since the copy. When the item is
    // gone, the change flag stays as it is too.
    if (CondRecord* r = find(b.record.No)) {
        *r = b.record;
        m_update = b.update;
    }
}

} // namespace CondPickApp
