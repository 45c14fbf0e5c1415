/*
 * Loads a shop's slip settings, draws slip numbers from counters in the database, and translates
 * detail codes by a rule table held in the resources. Settings are read through one connection and
 * counters through another, so the commit of a draw stays apart from the settings reads. A drawn
 * counter is joined to the shop code by format to make the number a slip shows. The code
 * translations need no database: both look for the first rule that fits the business and the
 * detail code, and have an answer ready when none does.
 */
#include "SysValues.h"

#include "ShopDatabase.h"
#include "SqlValue.h"

#include "Resources.h"

#include <QFile>
#include <QThread>

#include <stdexcept>

namespace Outside {
namespace {

// One line of the rule table: detail codes from `from` to `to`, both included, in one business or
// in any.
struct CodeRule {
    QString gyoumu;  // "*" = any
    int from = 0;
    int to = 0;
    QString toriCd;
    QString conv;  // the code of `from` after loading; the range follows it
};

// Read once, at the first use, and kept for the life of the process. If the resource cannot be
// opened the list stays empty, and every code is then treated as having no rule.
const QList<CodeRule>& codeRules() {
    static const QList<CodeRule> rules = [] {
        outsideInitResources();
        QList<CodeRule> out;
        QFile f(QStringLiteral(":/outside/slipcodes.tsv"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            // The first four columns are required. The fifth may be missing, and trimming the line
            // removes an empty one at its end; conv is then empty, which means the code is not
            // converted.
            if (c.size() < 4) continue;
            out.append({c[0], c[1].toInt(), c[2].toInt(), c[3], c.value(4)});
        }
        return out;
    }();
    return rules;
}

// The first matching rule wins, so a specific business must stand above a "*" rule covering the
// same codes. Codes are compared as numbers, so "7" and "07" find the same rule; text that is no
// number finds none.
const CodeRule* ruleFor(const QString& gyoumu, const QString& meisai) {
    bool ok = false;
    const int m = meisai.trimmed().toInt(&ok);
    if (!ok) return nullptr;
    const QString g = gyoumu.trimmed();
    for (const CodeRule& r : codeRules())
        if ((r.gyoumu == QLatin1String("*") || r.gyoumu == g) && m >= r.from && m <= r.to) return &r;
    return nullptr;
}

int intOf(const Ado::Recordset& rs, const char* column, int fallback) {
    const QVariant v = rs.Value(QString::fromLatin1(column));
    bool ok = false;
    const int n = v.toInt(&ok);
    return (v.isValid() && ok) ? n : fallback;
}

// The largest counter that format can write in its ten places; one more would make the slip number
// fourteen digits long.
constexpr qint64 kCounterLimit = 9999999999LL;  // ten digits

} // namespace

SysValues::SysValues() : SysValues(ShopConnectionString()) {}

SysValues::SysValues(const QString& shopConnectionString, const QString& shopCode)
    : m_shopCode(shopCode),
      m_shop(std::make_unique<LazyConnection>(shopConnectionString)),
      m_store(std::make_unique<LazyConnection>(shopConnectionString, true)) {
    if (m_shopCode.isEmpty()) m_shopCode = TerminalShopCode();
}

SysValues::~SysValues() = default;

// Each number is read with the present member as its fallback, so a column without a usable number
// leaves the value as it stands. With neither row present nothing is changed.
void SysValues::LoadValues() {
    Ado::Connection& cn = m_shop->Get();
    Ado::Recordset rs = cn.Query(
        QStringLiteral("SELECT * FROM MSLIPVAL WHERE SV_STORE_CD IN (") + Ado::Sql::Text(m_shopCode) +
        QStringLiteral(", '000') ORDER BY SV_STORE_CD DESC"));
    if (rs.Eof()) return;  // the defaults
    // The shop's own row sorts before "000" (shop codes are above "000").
    m_receptKbn = intOf(rs, "SV_RECEPT_KBN", m_receptKbn);
    m_azukariKbn = intOf(rs, "SV_AZUKARI_KBN", m_azukariKbn);
    m_hanbaiKbnDef = intOf(rs, "SV_HANBAI_KBN_DEF", m_hanbaiKbnDef);
    m_tantouKbn = intOf(rs, "SV_TANTOU_KBN", m_tantouKbn);
    m_printKbn = intOf(rs, "SV_PRINT_KBN", m_printKbn);
    m_makerToriFrmCd = rs.Fields(QStringLiteral("SV_MAKER_TORI_FRM_CD")).Text().trimmed();
    m_smallGoodsMode = intOf(rs, "SV_SMALL_GOODS_MODE", m_smallGoodsMode);
    const QVariant tax = rs.Value(QStringLiteral("SV_TAX_RATE"));
    if (tax.isValid()) m_taxRate = tax.toDouble();
}

// Raises the counter of this kind and shop by one and returns the new value. Each kind counts
// separately, so "INQ" and "MAIN" can give the same number.
qint64 SysValues::draw(const QString& kind) {
    Ado::Connection& cn = m_store->Get();
    const QString where = QStringLiteral(" WHERE SAIBAN_KBN = ") + Ado::Sql::Text(kind) +
                          QStringLiteral(" AND SAIBAN_KEY = ") + Ado::Sql::Text(m_shopCode);
    // Another terminal may hold the counter for a moment (SQLite's one
    // writer) or create the counter row at the same time: try again.
    constexpr int kRounds = 400;
    for (int round = 0;; ++round) {
        try {
            cn.BeginTrans();
            // The update comes before the read, so this transaction already holds the write lock
            // and reads back its own increment. When no row was updated the counter does not exist
            // yet and starts at 1. If another terminal inserts it first, this attempt fails and
            // the next one finds the row to update.
            if (cn.Execute(QStringLiteral("UPDATE GSAIBAN SET SAIBAN_NO = SAIBAN_NO + 1") + where) == 0)
                cn.Execute(QStringLiteral("INSERT INTO GSAIBAN (SAIBAN_KBN, SAIBAN_KEY, SAIBAN_NO) VALUES (") +
                           Ado::Sql::Text(kind) + QStringLiteral(", ") + Ado::Sql::Text(m_shopCode) +
                           QStringLiteral(", 1)"));
            Ado::Recordset rs = cn.Query(QStringLiteral("SELECT SAIBAN_NO FROM GSAIBAN") + where);
            const qint64 n = rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
            rs.Close();
            cn.CommitTrans();
            // Checked after the commit, so no transaction is open when this is thrown. The handler
            // for it turns it into a ComError that leaves the loop, because trying again could not
            // help.
            if (n <= 0 || n > kCounterLimit)
                throw std::out_of_range("counter");
            return n;
        } catch (const std::out_of_range&) {
            throw Platform::ComError(Platform::errInvalidArgument,
                                     QStringLiteral("番号を採番できません（%1 %2）。").arg(kind, m_shopCode),
                                     QStringLiteral("SysValues"));
        } catch (const Platform::ComError&) {
            // The failure may have come from BeginTrans itself, with nothing to roll back. An
            // error of the rollback is swallowed so that the rethrow below still raises the
            // original one.
            if (cn.InTransaction()) {
                try {
                    cn.RollbackTrans();
                } catch (const Platform::ComError&) {
                }
            }
            // Round 400 is the last, after 401 attempts. The pauses run from 1 to 7 ms in turn,
            // about 1.6 seconds in all, besides any waiting inside the database.
            if (round >= kRounds) throw;
            cn.errors().Clear();
            QThread::msleep(1 + round % 7);
        }
    }
}

// Pads the counter with zeros to ten digits: shop "012" and counter 57 give "0120000000057".
QString SysValues::format(qint64 counter) const {
    return m_shopCode + QStringLiteral("%1").arg(counter, 10, 10, QLatin1Char('0'));
}

void SysValues::NewInqNo(QString& inqNo) {
    if (!inqNo.trimmed().isEmpty()) return;
    inqNo = format(draw(QStringLiteral("INQ")));
}

QString SysValues::NewMainInqNo() {
    return format(draw(QStringLiteral("MAIN")));
}

QString SysValues::NewSubInqNo(const QString& /*mainInqNo*/) {
    QString no;
    NewInqNo(no);
    return no;
}

// A code without a rule gets "00".
void SysValues::CodeName(const QString& gyoumu, const QString& meisai, QString& name) const {
    const CodeRule* r = ruleFor(gyoumu, meisai);
    name = r ? r->toriCd : QStringLiteral("00");
}

void SysValues::ConvMeisaiCd(const QString& gyoumu, const QString& meisai, int, int, QString& meisaiOut) const {
    const CodeRule* r = ruleFor(gyoumu, meisai);
    if (!r || r->conv.isEmpty()) {
        meisaiOut = meisai;
        return;
    }
    // Keeps the code's distance from the start of its range: with from 71 and conv 81, code 73
    // becomes 81 + (73 - 71) = 83. The result is padded to two digits.
    const int shifted = r->conv.toInt() + (meisai.trimmed().toInt() - r->from);
    meisaiOut = QStringLiteral("%1").arg(shifted, 2, 10, QLatin1Char('0'));
}

} // namespace Outside
