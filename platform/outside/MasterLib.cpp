#include "MasterLib.h"

#include "Settings.h"
#include "ShopDatabase.h"
#include "SqlValue.h"

#include <QDebug>
#include <QMutex>

#include <algorithm>

namespace Outside {
namespace {

QMutex g_pickMutex;
PickListFn g_pick;
PickListAtFn g_pickAt;
PickListAtFn g_programPick;

} // namespace

PickListFn SetPickList(PickListFn fn) {
    QMutexLocker lock(&g_pickMutex);
    PickListFn previous = g_pick;
    g_pick = std::move(fn);
    return previous;
}

PickListAtFn SetPickListAt(PickListAtFn fn) {
    QMutexLocker lock(&g_pickMutex);
    PickListAtFn previous = g_pickAt;
    g_pickAt = std::move(fn);
    return previous;
}

void SetProgramPickList(PickListAtFn fn) {
    QMutexLocker lock(&g_pickMutex);
    g_programPick = std::move(fn);
}

int PickFromList(const QString& title, const QStringList& rows, int current) {
    PickListAtFn fn;
    {
        QMutexLocker lock(&g_pickMutex);
        if (g_pickAt)
            fn = g_pickAt;
        else if (g_pick)
            fn = [pick = g_pick](const QString& t, const QStringList& r, int) { return pick(t, r); };
        else
            fn = g_programPick;
    }
    if (current < 0 || current >= rows.size()) current = 0;
    // Without a screen there is no one to choose: the list closes unchosen.
    return fn ? fn(title, rows, current) : -1;
}

MasterReader::MasterReader() : m_cn(std::make_unique<LazyConnection>(LazyConnection::ShopOfSettings{})) {}

MasterReader::MasterReader(const QString& connectionString)
    : m_cn(std::make_unique<LazyConnection>(connectionString)) {}

MasterReader::~MasterReader() = default;

void MasterReader::setConnection(Ado::Connection* cn) { m_cn->Use(cn); }

qint16 MasterReader::DBStatus() {
    return m_cn->TryGet("MasterLib") ? 0 : -1;
}

QString MasterReader::Value(const QString& column) const {
    return m_row.value(column.toUpper());
}

void MasterReader::keepFailure(Ado::Connection& cn, const Platform::ComError& e) {
    qWarning().noquote() << "MasterLib:" << e.Description();
    m_lastError = e;
    m_lastErrors = cn.errors();
    cn.errors().Clear();
}

int MasterReader::readRow(const QString& sql) {
    return readRow([&sql](Ado::Connection& cn) { return MasterRecords::Rows::Open(cn, sql); });
}

int MasterReader::readRow(const Read& read) {
    m_row.clear();
    m_lastError.reset();
    m_lastErrors.Clear();
    Ado::Connection* cn = m_cn->TryGet("MasterLib");
    if (!cn) return -1;
    try {
        MasterRecords::Rows rs = read(*cn);
        if (rs.Eof()) return 1;
        for (int i = 0; i < rs.ColumnCount(); ++i) m_row.insert(rs.ColumnName(i).toUpper(), rs.Text(i));
        return 0;
    } catch (const Platform::ComError& e) {
        keepFailure(*cn, e);
        return -1;
    }
}

QList<QHash<QString, QVariant>> MasterReader::readRows(const QString& sql, bool* ok) {
    return readRows([&sql](Ado::Connection& cn) { return MasterRecords::Rows::Open(cn, sql); }, ok);
}

QList<QHash<QString, QVariant>> MasterReader::readRows(const Read& read, bool* ok) {
    QList<QHash<QString, QVariant>> rows;
    *ok = false;
    m_lastError.reset();
    m_lastErrors.Clear();
    Ado::Connection* cn = m_cn->TryGet("MasterLib");
    if (!cn) return rows;
    try {
        for (MasterRecords::Rows rs = read(*cn); !rs.Eof(); rs.MoveNext()) {
            QHash<QString, QVariant> row;
            for (int i = 0; i < rs.ColumnCount(); ++i) row.insert(rs.ColumnName(i).toUpper(), rs.ValueAt(i));
            rows.append(row);
        }
        *ok = true;
    } catch (const Platform::ComError& e) {
        keepFailure(*cn, e);
    }
    return rows;
}

int MasterReader::pickCode(const QString& sql, const QString& codeColumn, const QString& nameColumn,
                           const QString& title, QString* code, const QString& current) {
    return pickCode([&sql](Ado::Connection& cn) { return MasterRecords::Rows::Open(cn, sql); }, codeColumn, nameColumn,
                    title, code, current);
}

int MasterReader::pickCode(const Read& read, const QString& codeColumn, const QString& nameColumn,
                           const QString& title, QString* code, const QString& current) {
    bool ok = false;
    const auto rows = readRows(read, &ok);
    if (!ok) return -1;
    QStringList shown;
    int at = 0;
    for (const auto& r : rows) {
        if (!current.isEmpty() && r.value(codeColumn).toString().trimmed() == current) at = int(shown.size());
        shown << r.value(codeColumn).toString() + QLatin1Char(' ') + r.value(nameColumn).toString();
    }
    const int i = PickFromList(title, shown, at);
    if (i < 0 || i >= rows.size()) return 1;
    *code = rows[i].value(codeColumn).toString();
    return 0;
}

int MasterLibC1::GetMGOODS(QString& goodsCode) {
    return readRow(QStringLiteral("SELECT * FROM MGOODS WHERE GOODS_CD = ") + Ado::Sql::Text(goodsCode.trimmed()));
}

int MasterLibC1::GetMGOODS_List(QString& itemCode) {
    QString code;
    const int r = pickCode(QStringLiteral("SELECT GOODS_CD, GOODS_NM FROM MGOODS WHERE DAI_BUNRUI_CD = ") +
                               Ado::Sql::Text(padded(itemCode, 3)) +
                               QStringLiteral(" AND STATUS_CD <> '1' ORDER BY GOODS_CD"),
                           QStringLiteral("GOODS_CD"), QStringLiteral("GOODS_NM"), QStringLiteral("商品選択"), &code);
    return r == 0 ? GetMGOODS(code) : r;
}

int MasterLibC2::GetMSTORE(QString& storeCode) {
    return readRow([&storeCode](Ado::Connection& cn) { return MasterRecords::Store(cn, storeCode); });
}

int MasterLibC2::GetMSTORE_List() {
    QString code;
    // The list opens on the terminal's own store.
    const int r = pickCode(&MasterRecords::StoreList,
                           QStringLiteral("STORE_CD"), QStringLiteral("STORE_NM"), QStringLiteral("店舗選択"), &code,
                           padded(Platform::Settings::Common(QStringLiteral("termcd")), 3));
    if (r != 0) return r;
    return GetMSTORE(code) == 0 ? 0 : -1;
}

int MasterLibC5::GetMITEMCD(const QString& itemCode) {
    return readRow([&itemCode](Ado::Connection& cn) { return MasterRecords::ItemCode(cn, itemCode); });
}

int MasterLibC5::GetMITEMCD_List() {
    QString code;
    const int r = pickCode(&MasterRecords::ItemCodeList,
                           QStringLiteral("ITEM_CD"), QStringLiteral("ITEM_NM"), QStringLiteral("分類選択"), &code);
    return r == 0 ? GetMITEMCD(code) : r;
}

int MasterLibC4::GetMCHARGE(const QString& chargeCode) {
    const QString code = StaffCode(chargeCode);
    if (code.isEmpty()) {
        m_row.clear();
        return 1;
    }
    return readRow([&code](Ado::Connection& cn) { return MasterRecords::Staff(cn, code); });
}

int MasterLibC4::GetMCHARGE_List() {
    QString code;
    const int r = pickCode(&MasterRecords::StaffList,
                           QStringLiteral("CHARGE_CD"), QStringLiteral("CHARGE_NM"), QStringLiteral("担当者選択"), &code);
    if (r != 0) return r;
    return GetMCHARGE(code) == 0 ? 0 : -1;
}

int MasterLibC6::GetDETAIL(int listNo, const QVariant& code) {
    bool ok = false;
    const qlonglong c = code.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        m_row.clear();
        return 1;
    }
    return readRow(QStringLiteral("SELECT D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM FROM MITEMDTL WHERE D_ITEM_NO = ") +
                   Ado::Sql::Integer(listNo) + QStringLiteral(" AND D_DETAIL_NO = ") + Ado::Sql::Integer(c));
}

int MasterLibC6::GetDETAIL_List(int listNo, const QString& store) {
    if (GetDETAIL_All(listNo, store) < 0) return -1;
    QStringList shown;
    for (const auto& e : m_list) shown << e.first.toString() + QLatin1Char(' ') + e.second.toString();
    const int i = PickFromList(QStringLiteral("コード選択"), shown);
    if (i < 0 || i >= m_list.size()) return 1;
    return GetDETAIL(listNo, m_list[i].first) == 0 ? 0 : -1;
}

int MasterLibC6::GetDETAIL_All(int listNo, const QString& store) {
    m_list.clear();
    bool ok = false;
    QString sql = QStringLiteral("SELECT D_DETAIL_NO, D_DETAIL_NM FROM MITEMDTL WHERE D_ITEM_NO = ") +
                  Ado::Sql::Integer(listNo);
    if (!store.isEmpty())
        sql += QStringLiteral(" AND (D_STORE_CD IS NULL OR D_STORE_CD = ") + Ado::Sql::Text(QString()) +
               QStringLiteral(" OR D_STORE_CD = ") + Ado::Sql::Text(store) + QStringLiteral(")");
    const auto rows = readRows(sql + QStringLiteral(" ORDER BY D_DETAIL_NO"), &ok);
    if (!ok) return -1;
    for (const auto& r : rows)
        m_list.append({r.value(QStringLiteral("D_DETAIL_NO")), r.value(QStringLiteral("D_DETAIL_NM"))});
    return m_list.isEmpty() ? 1 : 0;
}

QVariant MasterLibC6::DetailNumber(int index) const {
    return (index >= 1 && index <= m_list.size()) ? m_list[index - 1].first : QVariant();
}

QVariant MasterLibC6::DetailName(int index) const {
    return (index >= 1 && index <= m_list.size()) ? m_list[index - 1].second : QVariant();
}

int MasterLibC6::GetDEFINE(int itemNo) {
    m_itemUse = 0;
    m_zokusei = 0;
    m_defaultCd = 0;
    m_itemNm.clear();
    bool ok = false;
    const auto rows = readRows([itemNo](Ado::Connection& cn) { return MasterRecords::ItemDefinition(cn, itemNo); }, &ok);
    if (!ok || rows.isEmpty()) return -1;
    m_itemUse = rows[0].value(QStringLiteral("H_ITEM_USE")).toInt();
    m_zokusei = rows[0].value(QStringLiteral("H_ZOKUSEI")).toInt();
    m_itemNm = rows[0].value(QStringLiteral("H_ITEM_NM")).toString();
    m_defaultCd = rows[0].value(QStringLiteral("H_DEFAULT_CD")).toInt();
    return 0;
}

} // namespace Outside
