#pragma once
// The stored condition of one item written out for the reference screen:
// its name and eight lines, four to each condition column, laid out by
// Shift-JIS bytes for a fixed-pitch font.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace CondPickApp {

// The masters the text names codes from.
class CondLookups {
public:
    virtual ~CondLookups() = default;
    // Shop name of a three-digit code; empty when none.
    virtual QString StoreName(const QString& code) = 0;
    // Name of a code of a code list; false when the list lacks it.
    virtual bool Detail(int list, int code, QString* name) = 0;
    // Names of a whole code list in code order; false when not loaded.
    virtual bool DetailAll(int list, QStringList* names) = 0;
    // City and district of a postal code.
    virtual void Address(const QString& zip, QString* city, QString* district) = 0;
    // A master definition: 0 found (use, kind, name set), -1 missing.
    virtual int GetDEFINE(int no, int* use, int* kind, QString* name) = 0;
};

// One chosen item as the reference screen read it.
struct CondItemView {
    qint16 no = 0;
    qint16 masterNo = 0;   // CCNDITEM.ITEM_NO
    qint16 kind = 0;       // CCNDITEM.ZOKUSEI
    qint16 hyokbn = 0;     // CCNDITEM.HYOKBN
    std::array<qint32, 17> val{};
    std::array<qint16, 17> flg{};
    std::array<QString, 17> str{};
};

class CondText {
public:
    explicit CondText(CondLookups& masters) : m_m(masters) {}

    // The master definition of the item, read as the load reads it (items
    // 120, 460, 200 to 215 and 300 to 302). False when it is missing.
    bool ReadMaster(const CondItemView& item);
    // Lines 1 to 8 (index 0 unused). Raises when a look-up fails.
    std::array<QString, 9> prf_CondLines(const CondItemView& item);
    // The item's name: the master title for kinds 0 and 10 when the item's
    // definition was read, else the catalogue name, read only then.
    QString prf_ItemName(const CondItemView& item, const std::function<QString()>& catalogName) const;

    // Cut to n bytes; a double-byte character cut in half becomes a blank.
    static QString prf_LeftBytes(const QString& text, int n);
    // The length in Shift-JIS bytes.
    static int prf_ByteLen(const QString& text);
    // Cut to 21 bytes and filled with blanks to 21 bytes.
    static QString Fit21(const QString& text);

private:
    // The text of the slot pair v1, v2 on line k, by the item.
    QString prf_CondText(const CondItemView& item, qint32 v1, qint32 v2, int line, int f1, int f2);
    // The text of a slot pair of text patterns (item 510 only).
    QString prf_CondTextStr(const CondItemView& item, const QString& t1, const QString& t2, int line, int f1, int f2) const;
    // The shop name of a code, the code made three digits first.
    QString prf_StoreName(QString& code);
    QString slotText(const CondItemView& item, qint32 v, int line);
    QString join(const CondItemView& item, const QString& t1, const QString& t2, int line) const;

    CondLookups& m_m;
    QString m_title;        // title of the definition read for this item
    bool m_read = false;    // this item's definition was read
    int m_use = 0;
    int m_kind = 0;
};

} // namespace CondPickApp
