#include "CustLookupC1.h"

#include "Ado.h"
#include "Columns.h"
#include "ErrorReport.h"
#include "OwnConnection.h"
#include "SqlValue.h"
#include "SlotCache.h"
#include "Support.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <bit>
#include <functional>
#include <optional>

namespace CustLookupLib {

namespace Statements {

// The select lists, joined once: the column lists never change.
QString BaseFields() { static const QString fields = Columns::CBASE().join(QLatin1Char(',')); return fields; }
QString GlBaseFields() { static const QString fields = Columns::CGLASBS().join(QLatin1Char(',')); return fields; }
QString GlDtlFields() { static const QString fields = Columns::CGLASDTL().join(QLatin1Char(',')); return fields; }
QString CnBaseFields() { static const QString fields = Columns::CCNTBS().join(QLatin1Char(',')); return fields; }
QString CnDtlFields() { static const QString fields = Columns::CCNTDTL().join(QLatin1Char(',')); return fields; }
QString HoBaseFields() { static const QString fields = Columns::CHOCHOBS().join(QLatin1Char(',')); return fields; }
QString HoDtlFields() { static const QString fields = Columns::CHOCHODTL().join(QLatin1Char(',')); return fields; }
QString SaleFields() { static const QString fields = Columns::CSALE().join(QLatin1Char(',')); return fields; }
QString SyokanFields() { static const QString fields = Columns::CSYOKN().join(QLatin1Char(',')); return fields; }

namespace {
// "Select <fields> From <table> Where <condition><key><tail>": the parts
// around the key are made once per statement (and thread), and each text
// in one piece.
class KeyedSelect {
public:
    KeyedSelect(const QString& fields, const char* table, const char* condition, const QString& tail = {})
        : m_head(QStringLiteral("Select ") + fields + QStringLiteral(" From ") + QLatin1String(table)
                 + QStringLiteral(" Where ") + QLatin1String(condition)),
          m_tail(tail)
    {
    }

    // The text for one key; the last one made is kept, since a customer's
    // load reads by the same key again and again.
    QString operator()(Common::CustomerKey key)
    {
        if (!m_last.isNull() && key == m_lastKey)
            return m_last;
        const QString literal = Ado::Sql::Key(key);
        QString sql;
        sql.reserve(m_head.size() + literal.size() + m_tail.size());
        sql += m_head;
        sql += literal;
        sql += m_tail;
        m_lastKey = key;
        m_last = sql;
        return sql;
    }

private:
    QString m_head, m_tail;
    Common::CustomerKey m_lastKey;
    QString m_last;
};

// "Select <fields> From <table> Where <keyColumn>=<key> Order By <order>".
class HistorySelect : public KeyedSelect {
public:
    HistorySelect(const QString& fields, const char* table, const char* keyColumn, const char* order)
        : KeyedSelect(fields, table, (QByteArray(keyColumn) + '=').constData(),
                      QStringLiteral(" Order By ") + QLatin1String(order))
    {
    }
};
} // namespace

QString Base(Common::CustomerKey key)
{
    thread_local KeyedSelect select(BaseFields(), "CBASE", "CUBS_DATA_FLG<>2 And CUBS_UNIQUE_KEY=");
    return select(key);
}

QString GlBase(Common::CustomerKey key)
{
    thread_local HistorySelect select(GlBaseFields(), "CGLASBS", "GLS_UNIQUE_KEY", "GLS_EXAM_DT ,GLS_HISTORY_NO");
    return select(key);
}

QString GlDtl(Common::CustomerKey key)
{
    thread_local HistorySelect select(GlDtlFields(), "CGLASDTL", "GLS_UNIQUE_KEY", "GLS_HISTORY_NO");
    return select(key);
}

QString CnBase(Common::CustomerKey key)
{
    thread_local HistorySelect select(CnBaseFields(), "CCNTBS", "CNT_UNIQUE_KEY", "CNT_EXAM_DT ,CNT_HISTORY_NO");
    return select(key);
}

QString CnDtl(Common::CustomerKey key)
{
    thread_local HistorySelect select(CnDtlFields(), "CCNTDTL", "CNT_UNIQUE_KEY", "CNT_HISTORY_NO,CNT_KIND1");
    return select(key);
}

QString HoBase(Common::CustomerKey key)
{
    thread_local HistorySelect select(HoBaseFields(), "CHOCHOBS", "HOC_UNIQUE_KEY", "HOC_EXAM_DT ,HOC_HISTORY_NO");
    return select(key);
}

QString HoDtl(Common::CustomerKey key)
{
    thread_local HistorySelect select(HoDtlFields(), "CHOCHODTL", "HOCD_UNIQUE_KEY", "HOCD_HISTORY_NO");
    return select(key);
}

QString Syokan(Common::CustomerKey key)
{
    thread_local KeyedSelect select(SyokanFields(), "CSYOKN", "CMNT_UNIQUE_KEY=");
    return select(key);
}

namespace {
// The part after the key of a sale read of one kind.
QString SaleTail(emSaleKind kind)
{
    QString sql;
    if (kind != emALL_Komono)
        sql += QStringLiteral(" And CSALE_KIND=") + QString::number(static_cast<int>(kind));
    sql += QStringLiteral(" Order By ");
    if (kind == emALL_Komono)
        sql += QStringLiteral("CSALE_KIND,");
    else if (kind == emOtherKomono)
        sql += QStringLiteral("CSALE_SALE_DT,");
    sql += QStringLiteral("CSALE_HISTORY_NO,CSALE_LINE_NO");
    return sql;
}
} // namespace

QString Sale(Common::CustomerKey key, emSaleKind kind)
{
    // One select per kind, made when first asked for.
    thread_local QHash<int, KeyedSelect> selects;
    auto it = selects.find(static_cast<int>(kind));
    if (it == selects.end())
        it = selects.insert(static_cast<int>(kind),
                            KeyedSelect(SaleFields(), "CSALE", "CSALE_UNIQUE_KEY=", SaleTail(kind)));
    return (*it)(key);
}

} // namespace Statements

namespace {

// The fields of the listed columns of an open recordset, looked up once by
// name; none when each column stands at its own position, which is how
// the reader's statements select them. inOrder: the list's selects were
// seen before to answer exactly these columns in this order.
QList<Ado::Field> fieldsOf(const Ado::Recordset& rs, const QStringList& columns, bool& inOrder)
{
    const bool seen = inOrder && rs.FieldCount() == columns.size();
    inOrder = rs.FieldCount() == columns.size();
    for (qsizetype i = 0; !seen && inOrder && i < columns.size(); ++i) {
        const QString name = rs.Fields(int(i)).Name();
        inOrder = name == columns.at(i) || name.compare(columns.at(i), Qt::CaseInsensitive) == 0;
    }
    QList<Ado::Field> fields;
    if (inOrder)
        return fields;
    fields.reserve(columns.size());
    for (const QString& c : columns)
        fields.append(rs.Fields(c));
    return fields;
}

// The texts of numbers and dates, kept by the value they were written for
// in a fixed number of slots: numbers and dates come back as the same few
// texts again and again (codes, flags, powers, examination dates), so each
// text is written once and shared. Such a text has no blanks at its ends.
// Kept as QString: a QVariant made from one copies it directly, where a
// QVariant copied goes through its type's table.
template <class Key>
using TextsBy = Platform::SlotCache<Key, QString, 1024>;

template <class Key>
QVariant remembered(TextsBy<Key>& texts, Key key, const QVariant& v)
{
    const size_t h = std::hash<Key>{}(key);
    if (const QString* kept = texts.find(h, key))
        return QVariant(*kept);
    const QString text = Ado::Field::TextOf(v);
    texts.keep(h, key, text);
    return QVariant(text);
}

// Where the text stands without the blanks at its ends (Common::Trim), or
// at its end only (Common::RTrim).
std::pair<qsizetype, qsizetype> trimmedSpan(const QString& text, bool keepLeadingBlanks)
{
    qsizetype begin = 0, end = text.size();
    const QChar* p = text.constData();
    if (!keepLeadingBlanks)
        while (begin < end && p[begin] == u' ')
            ++begin;
    while (end > begin && p[end - 1] == u' ')
        --end;
    return {begin, end};
}

QString trimmed(QString&& text, bool keepLeadingBlanks)
{
    const auto [begin, end] = trimmedSpan(text, keepLeadingBlanks);
    if (begin == 0 && end == text.size())
        return std::move(text);
    return text.mid(begin, end - begin);
}

// Puts a value made anew in place of v (a move assignment would destroy
// two values).
inline void replace(QVariant& v, QVariant&& made)
{
    v.swap(made);
}

// A value of the current row made what the rows hold, in place: Null, or
// its text (Ado::Field::TextOf) trimmed (phone numbers keep their leading
// blanks).
void makeValue(QVariant& v, bool keepLeadingBlanks)
{
    const void* held = v.constData();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return;
    case QMetaType::QString: {
        // A text with nothing to trim stays as it came (the text itself
        // lives in the row's shared block).
        const QString& text = *static_cast<const QString*>(held);
        if (text.isNull()) {
            replace(v, QVariant());
            return;
        }
        const auto [begin, end] = trimmedSpan(text, keepLeadingBlanks);
        if (begin == 0 && end == text.size())
            return;
        replace(v, QVariant(text.mid(begin, end - begin)));
        return;
    }
    case QMetaType::LongLong: {
        thread_local TextsBy<qint64> texts;
        replace(v, remembered(texts, *static_cast<const qlonglong*>(held), v));
        return;
    }
    case QMetaType::Int: {
        thread_local TextsBy<qint64> texts;
        replace(v, remembered(texts, qint64(*static_cast<const int*>(held)), v));
        return;
    }
    case QMetaType::Double: {
        // By the bits of the double: -0 and 0 stay apart.
        thread_local TextsBy<quint64> texts;
        replace(v, remembered(texts, std::bit_cast<quint64>(*static_cast<const double*>(held)), v));
        return;
    }
    case QMetaType::QDateTime: {
        // By the date and time of day as held, with no look at the time zone.
        const QDateTime* dt = static_cast<const QDateTime*>(held);
        if (dt->isNull()) {
            replace(v, QVariant());
            return;
        }
        if (!dt->isValid())
            break;
        thread_local TextsBy<qint64> texts;
        replace(v, remembered(texts, dt->date().toJulianDay() * 86400000 + dt->time().msecsSinceStartOfDay(), v));
        return;
    }
    default:
        if (v.isNull()) {
            replace(v, QVariant());
            return;
        }
        break;
    }
    replace(v, QVariant(trimmed(Ado::Field::TextOf(v), keepLeadingBlanks)));
}

} // namespace

namespace detail {
// The names of the rows of one column list, and which of them keep their
// leading blanks in the base row: made once per list.
struct ListNames {
    KeyedRow::Names names;
    QList<bool> keepsLeadingBlanks;
    // The list's selects answered its columns in its order.
    bool inOrder = false;
};
} // namespace detail

namespace {

using detail::ListNames;

// The current row under the list's names: the recordset's fields by
// position, or the fields given.
KeyedRow rowOf(const ListNames& list, const Ado::Recordset& rs, const QList<Ado::Field>& fields, bool phones)
{
    const qsizetype n = list.keepsLeadingBlanks.size();
    QList<QVariant> values(n);
    QVariant* v = values.data();
    if (fields.isEmpty()) {
        rs.ValuesAt(int(n), v);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            v[i] = fields.at(i).Value();
    }
    const bool* keeps = list.keepsLeadingBlanks.constData();
    for (qsizetype i = 0; i < n; ++i)
        makeValue(v[i], phones && keeps[i]);
    return KeyedRow(list.names, std::move(values));
}

} // namespace

struct CustLookupC1::Private {
    std::unique_ptr<Ado::Connection> connection;
    emDB_Status status = emDbError;
    QString statusText;
    std::function<void(const QString&)> trace;

    KeyedRow base, syokan;
    KeyedTable glBase, glDtl, cnBase, cnDtl, hoBase, hoDtl, sale;
    // The pending collections not yet there: all nine until an opening
    // succeeds, each until its first hand-over after a failed one.
    QSet<const void*> absent{&base, &syokan, &glBase, &glDtl, &cnBase, &cnDtl, &hoBase, &hoDtl, &sale};
    template <typename T>
    HandedOver<T> handOver(T& pending);

    // By column list (the lists are the reader's own constant ones).
    QHash<const QStringList*, ListNames> listNames;

    ListNames& namesOf(const QStringList& columns)
    {
        auto it = listNames.find(&columns);
        if (it == listNames.end()) {
            ListNames list{KeyedRow::Names(columns), {}};
            for (const QString& c : columns)
                list.keepsLeadingBlanks.append(Columns::KeepsLeadingBlanks(c));
            it = listNames.insert(&columns, std::move(list));
        }
        return *it;
    }

    // One history read: all rows, in query order.
    ReturnCD readTable(Common::CustomerKey uniqueKey, QString (*statement)(Common::CustomerKey),
                       const QStringList& columns, KeyedTable& pending, const char* source)
    {
        return read(uniqueKey, [&](Common::CustomerKey key) { return statement(key); }, columns, &pending, nullptr,
                    source);
    }

    ReturnCD read(Common::CustomerKey uniqueKey, const std::function<QString(Common::CustomerKey)>& statement,
                  const QStringList& columns, KeyedTable* table, KeyedRow* single, const char* source)
    {
        if (status == emDbError || !connection)
            return emRetError;
        // No customer has a key that is not a whole number.
        if (!uniqueKey)
            return emRetNoData;
        try {
            const QString sql = statement(uniqueKey);
            if (trace)
                trace(sql);
            Ado::Recordset rs = connection->Query(sql);
            if (rs.Eof())
                return emRetNoData;
            ListNames& names = namesOf(columns);
            const QList<Ado::Field> fields = fieldsOf(rs, columns, names.inOrder);
            if (single) {
                // Into the pending row: a row not yet taken fails on its
                // first column and stays as it was.
                if (!single->isEmpty())
                    single->Add(columns.first(), QVariant());   // raises: the key is held
                *single = rowOf(names, rs, fields, single == &base);
                return emRetSuccess;
            }
            // Rows reach the pending table only when the whole read succeeded.
            // A customer's rows of one read are few: one block holds them.
            KeyedTable rows;
            rows.reserve(8);
            while (!rs.Eof()) {
                rows.append(rowOf(names, rs, fields, false));
                rs.MoveNext();
            }
            if (table->isEmpty())
                *table = std::move(rows);
            else
                table->append(std::move(rows));
            return emRetSuccess;
        } catch (const Platform::ComError& e) {
            Runtime::ReportDbError(QStringLiteral("11001"), QStringLiteral("CustLookupC1.") + QLatin1String(source),
                                   connection->errors(), e);
            return emRetError;
        }
    }
};

CustLookupC1::CustLookupC1()
    : d(std::make_unique<Private>())
{
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::Strict);
    if (own.settingsMissing) {
        d->statusText = own.status;
        return;
    }
    if (own.error) {
        // The status text takes the provider's errors; the report goes
        // without them.
        d->statusText = detail::DBErrString(own.errors, *own.error);
        Runtime::ReportDbError(QStringLiteral("11002"), QStringLiteral("CustLookupC1.Class_Initialize"), own.errors,
                               *own.error);
        return;
    }
    d->connection = std::move(own.connection);
    d->absent.clear();
    d->status = emDbNomal;
}

CustLookupC1::~CustLookupC1() = default;

template <typename T>
HandedOver<T> CustLookupC1::Private::handOver(T& pending)
{
    if (absent.remove(&pending))
        return HandedOver<T>::Nothing();
    T out = std::move(pending);
    pending = T();
    return out;
}

HandedOver<KeyedRow> CustLookupC1::CustomerBase() { return d->handOver(d->base); }
HandedOver<KeyedTable> CustLookupC1::GlassBase() { return d->handOver(d->glBase); }
HandedOver<KeyedTable> CustLookupC1::GlassDtl() { return d->handOver(d->glDtl); }
HandedOver<KeyedTable> CustLookupC1::ContactBase() { return d->handOver(d->cnBase); }
HandedOver<KeyedTable> CustLookupC1::ContactDtl() { return d->handOver(d->cnDtl); }
HandedOver<KeyedRow> CustLookupC1::CustomerSyokan() { return d->handOver(d->syokan); }
HandedOver<KeyedTable> CustLookupC1::CustomerSale() { return d->handOver(d->sale); }
HandedOver<KeyedTable> CustLookupC1::HochoBase() { return d->handOver(d->hoBase); }
HandedOver<KeyedTable> CustLookupC1::HochoDtl() { return d->handOver(d->hoDtl); }

QString CustLookupC1::DBStatusString() const { return d->statusText; }
emDB_Status CustLookupC1::DBStatus() const { return d->status; }

QString CustLookupC1::EXEName() const { return QStringLiteral("CustLookup"); }
QString CustLookupC1::Title() const { return QStringLiteral("CustLookup"); }
QString CustLookupC1::Version() const { return QStringLiteral("Version 1.0.0"); }

ReturnCD CustLookupC1::GetBaseData(const QString& UniqueKey)
{
    return GetBaseData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetBaseData(Common::CustomerKey UniqueKey)
{
    return d->read(UniqueKey, Statements::Base, Columns::CBASE(), nullptr, &d->base, "GetBaseData");
}

ReturnCD CustLookupC1::GetSyokanData(const QString& UniqueKey)
{
    return GetSyokanData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetSyokanData(Common::CustomerKey UniqueKey)
{
    return d->read(UniqueKey, Statements::Syokan, Columns::CSYOKN(), nullptr, &d->syokan, "GetSyokanData");
}

ReturnCD CustLookupC1::GetGlBaseData(const QString& UniqueKey)
{
    return GetGlBaseData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetGlBaseData(Common::CustomerKey UniqueKey)
{
    return d->readTable(UniqueKey, Statements::GlBase, Columns::CGLASBS(), d->glBase, "GetGlBaseData");
}

ReturnCD CustLookupC1::GetGlDtlData(const QString& UniqueKey)
{
    return GetGlDtlData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetGlDtlData(Common::CustomerKey UniqueKey)
{
    return d->readTable(UniqueKey, Statements::GlDtl, Columns::CGLASDTL(), d->glDtl, "GetGlDtlData");
}

ReturnCD CustLookupC1::GetCnBaseData(const QString& UniqueKey)
{
    return GetCnBaseData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetCnBaseData(Common::CustomerKey UniqueKey)
{
    return d->readTable(UniqueKey, Statements::CnBase, Columns::CCNTBS(), d->cnBase, "GetCnBaseData");
}

ReturnCD CustLookupC1::GetCnDtlData(const QString& UniqueKey)
{
    return GetCnDtlData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetCnDtlData(Common::CustomerKey UniqueKey)
{
    return d->readTable(UniqueKey, Statements::CnDtl, Columns::CCNTDTL(), d->cnDtl, "GetCnDtlData");
}

ReturnCD CustLookupC1::GetHoBaseData(const QString& UniqueKey)
{
    return GetHoBaseData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetHoBaseData(Common::CustomerKey UniqueKey)
{
    return d->readTable(UniqueKey, Statements::HoBase, Columns::CHOCHOBS(), d->hoBase, "GetHoBaseData");
}

ReturnCD CustLookupC1::GetHoDtlData(const QString& UniqueKey)
{
    return GetHoDtlData(detail::KeyOfText(UniqueKey));
}

ReturnCD CustLookupC1::GetHoDtlData(Common::CustomerKey UniqueKey)
{
    return d->readTable(UniqueKey, Statements::HoDtl, Columns::CHOCHODTL(), d->hoDtl, "GetHoDtlData");
}

ReturnCD CustLookupC1::GetSaleData(const QString& UniqueKey, emSaleKind KomonoKind)
{
    return GetSaleData(detail::KeyOfText(UniqueKey), KomonoKind);
}

ReturnCD CustLookupC1::GetSaleData(Common::CustomerKey UniqueKey, emSaleKind KomonoKind)
{
    return d->read(UniqueKey, [KomonoKind](Common::CustomerKey key) { return Statements::Sale(key, KomonoKind); },
                   Columns::CSALE(), &d->sale, nullptr, "GetSaleData");
}

int ReaderColumnList(const QStringList& keys)
{
    static const QStringList* const lists[kReaderColumnLists] = {
        &Columns::CBASE(),   &Columns::CGLASBS(),   &Columns::CGLASDTL(), &Columns::CCNTBS(), &Columns::CCNTDTL(),
        &Columns::CHOCHOBS(), &Columns::CHOCHODTL(), &Columns::CSALE(),    &Columns::CSYOKN(),
    };
    for (int i = 0; i < kReaderColumnLists; ++i)
        if (keys.constData() == lists[i]->constData() && keys.size() == lists[i]->size())
            return i;
    return -1;
}

void CustLookupC1::setTrace(std::function<void(const QString&)> trace)
{
    d->trace = std::move(trace);
}

} // namespace CustLookupLib
