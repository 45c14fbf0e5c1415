#pragma once
// Internal: the operations every history collection shares (numbering a
// new entry, finding entries by slip number or by examination date, the
// strongest prescription over all entries).

#include "CustLookupC1.h"
#include "CustStoreH2.h"
#include "StoreCollection.h"
#include "StoreRows.h"
#include "StoreValues.h"

#include <array>
#include <forward_list>
#include <memory>
#include <vector>

#include <QHash>
#include <QString>

namespace CustStoreLib::HistoryOps {

// Reads the columns of one keyed row under the loaders' tests.
class RowReader {
public:
    explicit RowReader(const Rows::Row& row) : m_row(row), m_follows(followsOf(row.Keys())) {}
    // A column the row lacks raises.
    QVariant value(const char* column) const { return held(column); }
    QVariant value(const QString& column) const { return find(column, nullptr); }
    // The texts are handed out by reference, valid as long as the reader:
    // the row's own text, a text converted from another kind of value (each
    // kept apart), or the one empty text. A value passed on to a setter is
    // then not copied on the way.
    //
    // The text; Null raises.
    const QString& text(const char* column) const
    {
        const QString* t = textOf(held(column));
        if (!t)
            Val::RaiseInvalidUseOfNull();
        return *t;
    }
    // The text, or null for Null.
    const QString* textOrNull(const char* column) const { return textOf(held(column)); }
    // The text, or the empty text for Null.
    const QString& orEmpty(const char* column) const
    {
        const QString* t = textOf(held(column));
        return t ? *t : empty();
    }
    const QString& orEmpty(const QString& column) const
    {
        const QString* t = textOf(held(column));
        return t ? *t : empty();
    }

    template <class Column, class F>
    void ifNumeric(const Column& column, F set) const
    {
        if (const QString* t = textOf(held(column)); t && Val::IsNum(*t))
            set(*t);
    }
    template <class Column, class F>
    void ifDate(const Column& column, F set) const
    {
        if (const QString* t = textOf(held(column)); t && Val::IsDate(*t))
            set(*t);
    }
    template <class Column, class F>
    void ifNotNull(const Column& column, F set) const
    {
        if (const QString* t = textOf(held(column)))
            set(*t);
    }
    // The text when numeric, else the empty text.
    template <class Column>
    const QString& numericOrEmpty(const Column& column) const
    {
        const QString* t = textOf(held(column));
        return t && Val::IsNum(*t) ? *t : empty();
    }

private:
    static const QString& empty()
    {
        static const QString none;
        return none;
    }

    // The text of a value, or null for Null (Rows::IsNull), with one look
    // at the value's type. The reader's values are texts, read in place;
    // another kind is converted into a text of m_converted, kept as long
    // as the reader.
    //
    // The loaders take every value through here and held(): each keeps
    // only its common case (a text, a column where the follow table
    // expects it), small enough to be compiled into its callers; the rest
    // is out of line.
    const QString* textOf(const QVariant& v) const
    {
        const QMetaType type = v.metaType();
        if (type.id() == QMetaType::QString) {
            const QString* t = static_cast<const QString*>(v.constData());
            return t->isNull() ? nullptr : t;
        }
        return otherTextOf(v, type);
    }
    Q_NEVER_INLINE const QString* otherTextOf(const QVariant& v, QMetaType type) const
    {
        if (!type.isValid() || v.isNull())
            return nullptr;
        m_converted.push_front(v.toString());
        return &m_converted.front();
    }

    const QVariant& held(const char* column) const
    {
        if (m_follows) {
            const Follow& follow = m_follows[m_next];
            if (follow.literal == column) {
                m_next = follow.position + 1;
                return m_row.Values().at(follow.position);
            }
        }
        return heldElsewhere(column);
    }
    Q_NEVER_INLINE const QVariant& heldElsewhere(const char* column) const
    {
        if (!m_follows)
            return find(QLatin1StringView(column), column);
        Follow& follow = m_follows[m_next];
        const QList<QVariant>& values = m_row.Values();
        const QVariant* v = &find(QLatin1StringView(column), column);
        if (v >= values.constData() && v < values.constData() + values.size())
            follow = Follow{column, v - values.constData()};
        return *v;
    }
    const QVariant& held(const QString& column) const { return find(column, nullptr); }

    // The loaders read the columns mostly in the order the reader selected
    // them, so the column after the last one found is looked at first. A
    // column named by a literal is then looked for where it was found the
    // last time (in the rows of any read: the spot is checked, so another
    // list's rows only cost the look); then the row's columns are searched
    // from the one after the last found. A row holds each key once, so
    // where the search starts does not change what it finds.
    //
    // The rows of the reader's reads have one of its own column lists as
    // their keys, lists that live as long as the program: there the
    // position of a literal's column in that list, once found, is taken
    // without comparing names again.
    //
    // A loader reads its columns in the same order row after row, so for
    // each place in such a list (the one after the last column found, or
    // the row's start) the literal read next and its column are kept: the
    // loaders' reads then go from one to the next through one small array
    // per list.
    struct Follow {
        const char* literal = nullptr;
        qsizetype position = 0;
    };
    static Follow* followsOf(const QStringList& keys)
    {
        const int list = CustLookupLib::ReaderColumnList(keys);
        if (list < 0)
            return nullptr;
        thread_local std::array<std::vector<Follow>, CustLookupLib::kReaderColumnLists> follows;
        std::vector<Follow>& kept = follows[size_t(list)];
        if (kept.size() != size_t(keys.size()) + 1)
            kept.assign(size_t(keys.size()) + 1, Follow{});
        return kept.data();
    }
    template <class Name>
    const QVariant& find(const Name& column, const char* literal) const
    {
        const QStringList& keys = m_row.Keys();
        const QList<QVariant>& values = m_row.Values();
        const qsizetype n = keys.size();
        const bool placeable = literal && m_follows;
        if (placeable) {
            if (const Place* place = placeOf(literal, keys.constData())) {
                m_next = place->position + 1;
                return values.at(place->position);
            }
        }
        if (m_next < n && keys.at(m_next) == column) {
            if (placeable)
                keepPlace(Place{literal, keys.constData(), m_next});
            return values.at(m_next++);
        }
        thread_local QHash<const char*, qsizetype> spots;
        if (literal) {
            const qsizetype i = spots.value(literal, -1);
            if (i >= 0 && i < n && keys.at(i) == column) {
                m_next = i + 1;
                return values.at(i);
            }
        }
        for (qsizetype k = 1; k <= n; ++k) {
            const qsizetype i = (m_next + k) % n;
            if (keys.at(i) == column) {
                m_next = i + 1;
                if (literal) {
                    if (placeable)
                        keepPlace(Place{literal, keys.constData(), i});
                    if (spots.size() >= 4096)
                        spots.clear();
                    spots.insert(literal, i);
                }
                return values.at(i);
            }
        }
        // Another spelling of the name, or a column the row lacks (raises).
        m_others.push_front(Rows::Value(m_row, QString(column)));
        return m_others.front();
    }

    // Where a literal's column stands in one of the reader's lists: a table
    // of places by the two addresses (a pair pushed out is found again by
    // name and then put back).
    struct Place {
        const char* literal = nullptr;
        const QString* list = nullptr;
        qsizetype position = 0;
    };
    // Two places per hash, the newer first: the loaders' few hundred
    // columns seldom push each other out.
    static Place* pairOf(const char* literal, const QString* list)
    {
        thread_local Place places[2048];
        const quintptr h = reinterpret_cast<quintptr>(literal) * 0x9E3779B97F4A7C15ULL
            ^ reinterpret_cast<quintptr>(list) * 0xC2B2AE3D27D4EB4FULL;
        return &places[(h >> 40) & 2046];
    }
    // The place held for the literal in the list, or null.
    static const Place* placeOf(const char* literal, const QString* list)
    {
        const Place* pair = pairOf(literal, list);
        if (pair[0].literal == literal && pair[0].list == list)
            return &pair[0];
        if (pair[1].literal == literal && pair[1].list == list)
            return &pair[1];
        return nullptr;
    }
    // Keeps a place not held: it comes first, the first moves second.
    static void keepPlace(const Place& place)
    {
        Place* pair = pairOf(place.literal, place.list);
        pair[1] = pair[0];
        pair[0] = place;
    }

    const Rows::Row& m_row;
    // What follows each place of the row's keys, when those are one of the
    // reader's own lists (null otherwise).
    Follow* const m_follows;
    mutable qsizetype m_next = 0;
    // The values found under another spelling (a list, as m_converted).
    mutable std::forward_list<QVariant> m_others;
    // Texts converted from other kinds of value (a list, so that a text
    // handed out stays where it is; empty for the reader's rows).
    mutable std::forward_list<QString> m_converted;
};

inline double NumberOf(qint32 historyNo) { return historyNo; }
// A text history number compares as a number; one that is not numeric raises.
inline double NumberOf(const QString& historyNo) { return Val::Dbl(historyNo); }
inline qint32 WholeOf(qint32 historyNo) { return historyNo; }
inline qint32 WholeOf(const QString& historyNo) { return Val::Lng(historyNo); }

template <class C>
qint32 NewHistoryNo(const C& c)
{
    if (c.Count() == 0)
        return 1;
    qint32 m = 1;
    for (const auto& item : c) {
        const auto no = item->HISTORY_NO();
        if (m < NumberOf(no))
            m = WholeOf(no);
    }
    return m + 1;
}

template <class C>
qint32 SearchDenpyoNo(const C& c, const QString& denpyoNo)
{
    qint32 found = 0, position = 0;
    for (const auto& item : c) {
        ++position;
        if (item->DENPYO_NO() == denpyoNo)
            found = position;
    }
    return found;
}

template <class C>
qint32 DenpyoNoCount(const C& c)
{
    qint32 found = 0, position = 0;
    for (const auto& item : c) {
        ++position;
        if (Val::IsDate(item->EXAM_DT()))
            found = position;
    }
    return found;
}

// The running larger-magnitude pick over the entries, each entry's own value
// first, so the later entry wins a tie.
template <class C, class Get>
QString MaxOver(const C& c, Get get)
{
    QString r;
    for (const auto& item : c)
        r = CustStoreH2::puf_MaxDosu(get(*item), r);
    return r;
}


// The larger-magnitude right/left value of one line, as a single; 0 past
// the last line. A position below 1 raises the collection's error.
template <class Line, class Get>
float LineDegree(const std::shared_ptr<StoreCollection<Line>>& lines, qint32 index, Get get)
{
    const int count = lines ? lines->Count() : 0;
    if (index > count)
        return 0;
    if (!lines)
        RaiseInvalidArgument();
    const auto line = lines->Item(static_cast<int>(index));
    const QString v = CustStoreH2::puf_MaxDosu(get(*line, 1), get(*line, 2));
    return Val::IsNum(v) ? Val::Sng(v) : 0.0f;
}

// The larger-magnitude right/left value of the first line; empty without lines.
template <class Line, class Get>
QString FirstLineMax(const std::shared_ptr<StoreCollection<Line>>& lines, Get get)
{
    if (!lines || lines->Count() == 0)
        return {};
    const auto line = lines->Item(1);
    return CustStoreH2::puf_MaxDosu(get(*line, 1), get(*line, 2));
}

} // namespace CustStoreLib::HistoryOps
