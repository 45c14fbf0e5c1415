#include "SlipSaveH1.h"

#include "Clock.h"
#include "Conversions.h"
#include "ErrorReport.h"
#include "CreateNamed.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

namespace SlipSaveLib::detail {

namespace {

Platform::ComError currentError(const QString& source)
{
    try {
        throw;
    } catch (const Platform::ComError& e) {
        return e;
    } catch (const Common::ValueError& e) {
        return Platform::ComError(e.Number(), e.Description(), source);
    } catch (const std::exception& e) {
        return Platform::ComError(Platform::errInvalidArgument, QString::fromLocal8Bit(e.what()), source);
    }
}

void reportDb(SaveContext& save, const QString& code, const QString& source, const Platform::ComError& error)
{
    Ado::Errors errors;
    if (save.connection) {
        errors = save.connection->errors();
        save.connection->errors().Clear();
    }
    save.Deliver([code, source, errors, error] {
        Runtime::ReportDbError(code, source, errors, Runtime::DbErrObject(error, errors), 0);
    });
}

} // namespace

void SaveContext::Send(const QString& sql, const QString& code, const QString& source)
{
    const int number = Cn().Send(sql);
    if (number != 0)
        sentRows.insert(number, SentRow{code, source});
}

bool SaveContext::Settle(const QString& code, const QString& source)
{
    if (connection && connection->Pending()) {
        try {
            connection->Settle();
        } catch (...) {
            ReportCurrent(code, source);
            return false;
        }
    }
    if (!connection || !sentRows.contains(connection->FailedSend()))
        return true;
    // A row's failure met and let go by a step before: its message is due.
    Deliver([] {});
    return false;
}

void SaveContext::Deliver(std::function<void()> show)
{
    if (connection && !sentRows.isEmpty()) {
        // A row sent before may have failed first: its answer is read now.
        if (connection->Pending()) {
            try {
                connection->Settle();
            } catch (...) {
            }
        }
        const auto failed = sentRows.constFind(connection->FailedSend());
        if (failed != sentRows.cend()) {
            if (sentFailureShown)
                return;
            sentFailureShown = true;
            const QString code = failed->code, source = failed->source;
            const Ado::Errors errors = connection->SendErrors();
            // As the write would have raised it, had it waited for its answer.
            const Platform::ComError error(Platform::errDatabase,
                                           errors.Count() > 0 ? errors.Item(0).Description : QString(),
                                           QStringLiteral("Ado"));
            show = [code, source, errors, error] {
                Runtime::ReportDbError(code, source, errors, Runtime::DbErrObject(error, errors), 0);
            };
        }
    }
    if (deferNotices)
        notices.append(std::move(show));
    else
        show();
}

void SaveContext::Notice(const QString& code, const QString& source)
{
    Deliver([code, source] {
        auto sys = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
        sys->MSGDSP(code, 0, source);
    });
}

void SaveContext::ReportCurrent(const QString& code, const QString& source)
{
    reportDb(*this, code, source, currentError(source));
}

void SaveContext::ReportUnraised(const QString& code, const QString& source)
{
    reportDb(*this, code, source, Platform::ComError(0, QString()));
}

void SaveContext::ReportError(const QString& code, const QString& source, const Platform::ComError& error)
{
    reportDb(*this, code, source, error);
}

void SaveContext::ShowNotices()
{
    const auto pending = std::move(notices);
    notices.clear();
    for (const auto& show : pending)
        show();
}

Ado::Connection& SaveContext::Cn()
{
    if (!connection)
        throw Platform::ComError(Platform::errObjectRequired, QStringLiteral("更新用の接続がありません。"),
                                 QStringLiteral("SlipSaveLib"));
    return *connection;
}

SaleTranLib::SaleTranC2& Header(const SlipSaveRequest& request)
{
    if (!request.tranH)
        throw Platform::ComError(Platform::errObjectRequired, QStringLiteral("伝票の見出しがありません。"),
                                 QStringLiteral("SlipSaveLib"));
    return *request.tranH->Item(1);
}

QString Lit(const QString& text) { return Ado::Sql::Text(text); }
QString Lit(const Currency& money)
{
    // A whole amount (most are) is its whole number's text, which is already
    // the canonical form; a fraction is written by the renderer of numbers.
    if (money.Raw() % Currency::Scale == 0)
        return Ado::Sql::Integer(money.Raw() / Currency::Scale);
    return Ado::Sql::Number(money.ToString());
}
QString LitInt(qint64 n) { return Ado::Sql::Integer(n); }

SlipKey ReadKey(const QVariant& value)
{
    const SlipKey key = SlipKey::fromVariant(value);
    if (key || value.isNull() || !value.isValid())
        return key;
    return SlipKey::fromDouble(value.toDouble());  // numeric text with a point
}

std::optional<SlipKey> FirstKeyOfSlip(SaveContext& save, const QString& inqNo, const QString& table,
                                      const QString& prefix, const QString& shop)
{
    Ado::Recordset rs = save.Cn().Query(
        QStringLiteral("SELECT %1_UNIQ_KEY FROM %2  WHERE   %1_INQ_NO = ").arg(prefix, table) + Lit(inqNo) +
        QStringLiteral(" AND %1_SHOP_CD = ").arg(prefix) + Lit(shop) +
        QStringLiteral(" AND %1_SHOPSUB_CD = ").arg(prefix) + Lit(kShopSub) +
        QStringLiteral(" ORDER BY %1_UNIQ_KEY").arg(prefix));
    if (rs.Eof())
        return std::nullopt;
    return ReadKey(rs.Fields(0).Value());
}

QString WhereShopKey(const QString& prefix, const QString& shop, const SlipKey& key)
{
    return QStringLiteral(" WHERE   %1_SHOP_CD = ").arg(prefix) + Lit(shop) +
           QStringLiteral(" AND     %1_SHOPSUB_CD = ").arg(prefix) + Lit(kShopSub) +
           QStringLiteral(" AND     %1_UNIQ_KEY = ").arg(prefix) + Ado::Sql::Key(key);
}

QString LitDate(const QDateTime& d, bool keepZero)
{
    if (!d.isValid() || (!keepZero && SaleTranLib::IsZeroDateTime(d)))
        return Ado::Sql::Null();
    return Ado::Sql::Stamp(d);
}

QString LitNow() { return Ado::Sql::Stamp(Common::Clock::Now()); }

void InsertRow(SaveContext& save, const QString& source, const QString& table, std::initializer_list<RowValue> values)
{
    const ShopSchema::TableDef& def = ShopSchema::Table(table);
    const qsizetype columns = def.columns.size();
    // Each value's column, looked for from the column after the one before:
    // the writers name the columns in table order and as the catalogue
    // spells them, so each is found at once.
    QVarLengthArray<const RowValue*, 128> given(columns);
    std::fill(given.begin(), given.end(), nullptr);
    qsizetype next = 0;
    for (const RowValue& v : values) {
        qsizetype found = -1;
        for (qsizetype k = 0; k < columns && found < 0; ++k) {
            const qsizetype c = (next + k) % columns;
            if (def.columns.at(c).name == v.column)
                found = c;
        }
        for (qsizetype c = 0; c < columns && found < 0; ++c)
            if (def.columns.at(c).name.compare(v.column, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0)
            throw Platform::ComError(Platform::errInvalidArgument,
                                     QStringLiteral("%1 has no column %2").arg(table, v.column),
                                     QStringLiteral("SlipSaveLib"));
        given[found] = &v;   // a column named twice takes the last value
        next = found + 1;
    }
    // The given columns in table order, each written by part, into a text
    // of its final length.
    const QLatin1String head("INSERT INTO "), open(" ("), middle(") VALUES ("), comma(", ");
    qsizetype size = head.size() + table.size() + open.size() + middle.size() + 1;
    qsizetype count = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        if (!given[c])
            continue;
        size += def.columns.at(c).name.size() + given[c]->literal.size();
        ++count;
    }
    if (count > 1)
        size += 2 * (count - 1) * comma.size();
    QString sql(size, Qt::Uninitialized);
    QChar* out = sql.data();
    auto put = [&out](QStringView part) { out = std::copy(part.begin(), part.end(), out); };
    auto putLatin1 = [&out](QLatin1String part) {
        for (const char ch : part)
            *out++ = QLatin1Char(ch);
    };
    auto list = [&](auto part) {
        bool first = true;
        for (qsizetype c = 0; c < columns; ++c) {
            if (!given[c])
                continue;
            if (!first)
                putLatin1(comma);
            first = false;
            put(part(c));
        }
    };
    putLatin1(head);
    put(table);
    putLatin1(open);
    list([&](qsizetype c) -> QStringView { return def.columns.at(c).name; });
    putLatin1(middle);
    list([&](qsizetype c) -> QStringView { return given[c]->literal; });
    *out = QLatin1Char(')');
    Q_ASSERT(out == sql.constData() + size - 1);
    save.Send(sql, QStringLiteral("11015"), source);
}

} // namespace SlipSaveLib::detail
