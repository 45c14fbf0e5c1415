#pragma once
// Readers of the shop's masters, each holding one current row:
//   MasterLibC1  goods (MGOODS)
//   MasterLibC2  shops (MSTORE)
//   MasterLibC4  staff (MCHARGE)
//   MasterLibC5  item codes (MITEMCD)
//   MasterLibC6  code lists (MITEMDTL) and item definitions (MITEMDFN)
// Every reader answers 0 when the row exists. The pick lists (…_List) show
// a choice through PickFromList, which tests replace.

#include "Ado.h"
#include "MasterRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Outside {

class LazyConnection;

// A choice of one row of a master list; answers the row index, or -1 when
// the user closed the list without a choice.
using PickListFn = std::function<int(const QString& title, const QStringList& rows)>;
// A choice that also learns the row the list opens on (current).
using PickListAtFn = std::function<int(const QString& title, const QStringList& rows, int current)>;
// Replaces the pick list (nullptr = the program's). Returns the previous one.
PickListFn SetPickList(PickListFn fn);
// Replaces the pick list with one told the row the list opens on; it goes
// before one set by SetPickList. Returns the previous one.
PickListAtFn SetPickListAt(PickListAtFn fn);
// The program's pick list, used when none is set: the Qt list dialog, set at
// the start of every program with a screen (Runtime::UseQtDialogs). Without
// one a list closes without a choice.
void SetProgramPickList(PickListAtFn fn);
// The list opens on row current (the first when it is out of range).
int PickFromList(const QString& title, const QStringList& rows, int current = 0);

class MasterReader {
public:
    // The shop database of the settings.
    MasterReader();
    explicit MasterReader(const QString& connectionString);
    virtual ~MasterReader();
    MasterReader(const MasterReader&) = delete;
    MasterReader& operator=(const MasterReader&) = delete;

    // Reads on a caller's open connection (inside its transaction, if one
    // is open) instead of one of its own; null goes back to its own.
    void setConnection(Ado::Connection* cn);
    // 0 when the reader can reach its database, -1 when it cannot.
    qint16 DBStatus();
    // A column of the current row as text (empty when there is none).
    QString Value(const QString& column) const;
    // The error that ended the last read answering -1, with the errors its
    // connection listed then; none when the reader had no database at all.
    const std::optional<Platform::ComError>& LastError() const { return m_lastError; }
    const Ado::Errors& LastErrors() const { return m_lastErrors; }

protected:
    // A read of the masters library on the reader's connection.
    using Read = std::function<MasterRecords::Rows(Ado::Connection&)>;
    // Reads the first row of a query into the current row: 0 found, 1
    // none (the current row is cleared), -1 failure.
    int readRow(const QString& sql);
    int readRow(const Read& read);
    // All rows of a query; ok false on failure.
    QList<QHash<QString, QVariant>> readRows(const QString& sql, bool* ok);
    QList<QHash<QString, QVariant>> readRows(const Read& read, bool* ok);
    // Shows the rows of a query (code and name columns) for a choice: 0
    // chosen (*code set), 1 closed without a choice, -1 failure.
    // The list opens on the row of the code `current` when it holds one.
    int pickCode(const QString& sql, const QString& codeColumn, const QString& nameColumn, const QString& title,
                 QString* code, const QString& current = {});
    int pickCode(const Read& read, const QString& codeColumn, const QString& nameColumn, const QString& title,
                 QString* code, const QString& current = {});
    // A code typed as a number written with the given width ("1" -> "001").
    static QString padded(const QString& code, int width) { return MasterRecords::Padded(code, width); }

    QHash<QString, QString> m_row;  // upper-case column -> text

private:
    void keepFailure(Ado::Connection& cn, const Platform::ComError& e);

    std::unique_ptr<LazyConnection> m_cn;
    std::optional<Platform::ComError> m_lastError;
    Ado::Errors m_lastErrors;
};

#define OUTSIDE_MASTER_FIELD(name) \
    QString name() const { return Value(QStringLiteral(#name)); }

class MasterLibC1 : public MasterReader {
public:
    using MasterReader::MasterReader;
    virtual int GetMGOODS(QString& goodsCode);
    virtual int GetMGOODS_List(QString& itemCode);

    OUTSIDE_MASTER_FIELD(DAI_BUNRUI_CD)
    OUTSIDE_MASTER_FIELD(SIIRE_CD)
    OUTSIDE_MASTER_FIELD(GOODS_NM)
    OUTSIDE_MASTER_FIELD(SIYO_NM)
    OUTSIDE_MASTER_FIELD(SYOUSAI_NM)
    OUTSIDE_MASTER_FIELD(MAKER_GOODS_NM)
    OUTSIDE_MASTER_FIELD(GOODS_CD)
    OUTSIDE_MASTER_FIELD(SIIRE_PRC)
    OUTSIDE_MASTER_FIELD(S_ADD1_PRC)
    OUTSIDE_MASTER_FIELD(S_ADD2_PRC)
    OUTSIDE_MASTER_FIELD(HYOJYUN_PRC)
    OUTSIDE_MASTER_FIELD(H_ADD1_PRC)
    OUTSIDE_MASTER_FIELD(H_ADD2_PRC)
    OUTSIDE_MASTER_FIELD(KOURI_PRC)
    OUTSIDE_MASTER_FIELD(K_ADD1_PRC)
    OUTSIDE_MASTER_FIELD(K_ADD2_PRC)
    OUTSIDE_MASTER_FIELD(OROSI_PRC)
    OUTSIDE_MASTER_FIELD(O_ADD1_PRC)
    OUTSIDE_MASTER_FIELD(O_ADD2_PRC)
    OUTSIDE_MASTER_FIELD(FUKA1_FLG)
    OUTSIDE_MASTER_FIELD(FUKA2_FLG)
    OUTSIDE_MASTER_FIELD(MATERIAL_CD)
    OUTSIDE_MASTER_FIELD(FOCUS_CD)
    OUTSIDE_MASTER_FIELD(CHU_BUNRUI_CD)
    OUTSIDE_MASTER_FIELD(SYO_BUNRUI_CD)
    OUTSIDE_MASTER_FIELD(KENSAKU_GRP)
    OUTSIDE_MASTER_FIELD(YOBI_NUM1)
    OUTSIDE_MASTER_FIELD(YOBI_NUM2)
    OUTSIDE_MASTER_FIELD(YOBI_NUM3)
    OUTSIDE_MASTER_FIELD(YOBI_NUM4)
    OUTSIDE_MASTER_FIELD(YOBI_NUM5)
    OUTSIDE_MASTER_FIELD(YOBI_STR1)
    OUTSIDE_MASTER_FIELD(YOBI_STR2)
    OUTSIDE_MASTER_FIELD(YOBI_STR3)
    OUTSIDE_MASTER_FIELD(YOBI_STR4)
    OUTSIDE_MASTER_FIELD(YOBI_STR5)
    OUTSIDE_MASTER_FIELD(UPDATE_DT)
    OUTSIDE_MASTER_FIELD(TOKUCHU_FLG)
    OUTSIDE_MASTER_FIELD(BRAND_CD)
    OUTSIDE_MASTER_FIELD(MAKER_CD)
    OUTSIDE_MASTER_FIELD(STATUS_CD)
};

class MasterLibC2 : public MasterReader {
public:
    using MasterReader::MasterReader;
    // A numeric code is taken with three digits ("1" -> "001").
    virtual int GetMSTORE(QString& storeCode);
    // 0 chosen, 1 closed without a choice, -1 failure.
    virtual int GetMSTORE_List();

    OUTSIDE_MASTER_FIELD(STORE_CD)
    OUTSIDE_MASTER_FIELD(STORE_NM)
    OUTSIDE_MASTER_FIELD(CUSTOM_KBN)
    OUTSIDE_MASTER_FIELD(BLOCK_CD)
    OUTSIDE_MASTER_FIELD(TEL_NO)
    OUTSIDE_MASTER_FIELD(ADRES1)
    OUTSIDE_MASTER_FIELD(ADRES2)
    OUTSIDE_MASTER_FIELD(ADRES3)
};

class MasterLibC4 : public MasterReader {
public:
    using MasterReader::MasterReader;
    // A staff code as every record keeps it: a number typed short is
    // filled with zeros to seven digits ("12" -> "0000012"); any other text
    // stays as typed, trimmed.
    static QString StaffCode(const QString& typed) { return MasterRecords::StaffCode(typed); }
    // The code is taken as StaffCode gives it.
    virtual int GetMCHARGE(const QString& chargeCode);
    // 0 chosen, 1 closed without a choice, -1 failure.
    virtual int GetMCHARGE_List();

    OUTSIDE_MASTER_FIELD(CHARGE_CD)
    OUTSIDE_MASTER_FIELD(CHARGE_NM)
};

class MasterLibC5 : public MasterReader {
public:
    using MasterReader::MasterReader;
    // A numeric code is taken with three digits.
    virtual int GetMITEMCD(const QString& itemCode);
    virtual int GetMITEMCD_List();

    OUTSIDE_MASTER_FIELD(ITEM_CD)
    OUTSIDE_MASTER_FIELD(ITEM_NM)
    OUTSIDE_MASTER_FIELD(INV_MANAGE)
};

class MasterLibC6 : public MasterReader {
public:
    using MasterReader::MasterReader;
    // One entry of a code list; code as a number or numeric text.
    virtual int GetDETAIL(int listNo, const QVariant& code);
    // Choice of an entry of a code list: 0 chosen, 1 none, -1 failure.
    // Given a shop, the list is that shop's: the entries bound to another
    // shop (D_STORE_CD) are left out; the entries bound to none stay.
    virtual int GetDETAIL_List(int listNo, const QString& store = {});
    // Loads a whole code list in code order, a shop's as above: 0 when it
    // has entries, 1 when empty, -1 failure. DetailNumber / DetailName (from
    // 1) then give them; beyond the list they give Null.
    virtual int GetDETAIL_All(int listNo, const QString& store = {});
    QVariant DetailNumber(int index) const;
    QVariant DetailName(int index) const;
    int DetailCount() const { return static_cast<int>(m_list.size()); }
    // The definition of a master-defined item: 0 found, -1 not found or
    // failure (the H_ values are then cleared).
    virtual int GetDEFINE(int itemNo);

    OUTSIDE_MASTER_FIELD(D_ITEM_NO)
    OUTSIDE_MASTER_FIELD(D_DETAIL_NO)
    OUTSIDE_MASTER_FIELD(D_DETAIL_NM)
    int H_ITEM_USE() const { return m_itemUse; }
    int H_ZOKUSEI() const { return m_zokusei; }
    QString H_ITEM_NM() const { return m_itemNm; }
    // The code an entry of the item's list starts with (0: none).
    int H_DEFAULT_CD() const { return m_defaultCd; }

private:
    QList<QPair<QVariant, QVariant>> m_list;
    int m_itemUse = 0;
    int m_zokusei = 0;
    int m_defaultCd = 0;
    QString m_itemNm;
};

#undef OUTSIDE_MASTER_FIELD

} // namespace Outside
