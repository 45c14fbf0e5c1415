#include "CondDefC1.h"

#include "Conversions.h"
#include "Format.h"
#include "NumericText.h"
#include "SqlValue.h"
#include "Transaction.h"

#include <QStringList>

namespace Sql = Ado::Sql;

namespace CondPickApp {

QString WholeNumberText(const QString& text)
{
    if (!Common::IsNumeric(text)) return {};
    return Common::Format(Common::CDbl(text), QStringLiteral("0"));
}

void CondDefC1::prs_Redim(int n)
{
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
    if (CondRecord* r = find(b.record.No)) {
        *r = b.record;
        m_update = b.update;
    }
}

std::unique_ptr<CondDefC1> CondDefC1::Load(Ado::Connection& cn)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("Select * From CDEFINE Order by COND_ITEM_NO"));
    auto t = std::make_unique<CondDefC1>();
    // Read every row first, then size the table to them.
    struct Raw {
        qint16 no;
        QString set;
        std::array<QString, 17> flg, val, str;
    };
    std::vector<Raw> all;
    for (; !rs.Eof(); rs.MoveNext()) {
        Raw r;
        r.no = Common::CInt(Common::Val(rs.Fields(QStringLiteral("COND_ITEM_NO")).Text()));
        r.set = rs.Fields(QStringLiteral("COND_SET_FLG")).Text();
        for (int s = 1; s <= 16; ++s) {
            r.flg[size_t(s)] = rs.Fields(QStringLiteral("COND_FLG_") + QString::number(s)).Text();
            r.val[size_t(s)] = rs.Fields(QStringLiteral("COND_COND_") + QString::number(s)).Text();
            r.str[size_t(s)] = rs.Fields(QStringLiteral("COND_COND_STR") + QString::number(s)).Text();
        }
        all.push_back(r);
    }
    rs.Close();
    if (all.empty()) return nullptr;
    t->prs_Redim(int(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        const Raw& r = all[i];
        t->pufn_Set_No(int(i) + 1, r.no);
        t->pufn_Set_SetFlg(r.no, r.set);
        for (int s = 1; s <= 16; ++s) {
            t->pufn_Set_CondFlg(r.no, s, r.flg[size_t(s)]);
            t->pufn_Set_CondCond(r.no, s, r.val[size_t(s)]);
            t->pufn_Set_CondCondStr(r.no, s, r.str[size_t(s)]);
        }
    }
    t->m_update = false;
    return t;
}

namespace {

QString smallOrNull(const QString& text)
{
    return !text.isEmpty() && Common::IsNumeric(text) ? Sql::Integer(Common::CInt(Common::CDbl(text))) : Sql::Null();
}

QString longOrNull(const QString& text)
{
    return !text.isEmpty() && Common::IsNumeric(text) ? Sql::Integer(Common::CLng(Common::CDbl(text))) : Sql::Null();
}

} // namespace

bool CondDefC1::Write(Ado::Connection& cn)
{
    try {
        return Runtime::WriteInTransaction(cn, [&] {
            cn.Execute(QStringLiteral("DELETE FROM CDEFINE"));
            if (m_probe) m_probe();
            for (const CondRecord& r : m_rec) {
                QStringList cols{QStringLiteral("COND_ITEM_NO"), QStringLiteral("COND_SET_FLG")};
                QStringList vals{Sql::Integer(r.No), smallOrNull(r.SetFlg)};
                for (int s = 1; s <= 16; ++s) {
                    cols << QStringLiteral("COND_COND_%1").arg(s);
                    vals << longOrNull(r.CondCond[size_t(s)]);
                }
                for (int s = 1; s <= 16; ++s) {
                    cols << QStringLiteral("COND_FLG_%1").arg(s);
                    vals << smallOrNull(r.CondFlg[size_t(s)]);
                }
                for (int s = 1; s <= 16; ++s) {
                    cols << QStringLiteral("COND_COND_STR%1").arg(s);
                    vals << Sql::TextOrNull(r.CondCondStr[size_t(s)]);
                }
                cn.Execute(QStringLiteral("INSERT INTO CDEFINE (") + cols.join(u',') + QStringLiteral(") VALUES (")
                           + vals.join(u',') + u')');
            }
            return true;
        });
    } catch (...) {
        return false;
    }
}

} // namespace CondPickApp
