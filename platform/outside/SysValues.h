#pragma once
// The slip-side values of the shop and the numbering of slips.
//
// Slip numbers are thirteen digits: the terminal's shop code (three) and a
// ten-digit counter of the shop database. Every number is drawn by one
// committed step on a connection of its own (UPDATE counter + 1, read it
// back, commit), so two terminals drawing at the same moment never get the
// same number, and a number once handed out is never handed out again. The
// number a slip shows is therefore final: the save and the print use it as
// it stands.

#include "Ado.h"

#include <QString>

#include <memory>

namespace Outside {

class LazyConnection;

class SysValues {
public:
    // The shop database of the settings, this terminal's shop.
    SysValues();
    // A given database and shop (tests, tools). An empty shop code means
    // this terminal's shop.
    explicit SysValues(const QString& shopConnectionString, const QString& shopCode = {});
    ~SysValues();
    SysValues(const SysValues&) = delete;
    SysValues& operator=(const SysValues&) = delete;

    // Reads the shop's slip values (table MSLIPVAL: the shop's row, else
    // the row of shop "000", else the defaults below). Raises
    // Platform::ComError when the database cannot be read.
    void LoadValues();
    int ReceptKbn() const { return m_receptKbn; }            // default reception setting (0)
    int AzukariKbn() const { return m_azukariKbn; }          // 1 register link + deposit, 2 no deposit (1)
    int HanbaiKbnDef() const { return m_hanbaiKbnDef; }      // default sales category (1)
    int TantouKbn() const { return m_tantouKbn; }            // staff control option, 0 off (1)
    int PrintKbn() const { return m_printKbn; }              // 1 print after registration (1)
    QString MakerToriFrmCd() const { return m_makerToriFrmCd; }  // goods code of a maker-ordered frame
    int SmallGoodsMode() const { return m_smallGoodsMode; }  // 1 offers the small-goods key (0)
    double TaxRate() const { return m_taxRate; }             // consumption tax as a fraction (0.10)

    // The next slip number of this shop. A number already in inqNo (one the
    // slip shows, issued before) is kept as it is; an empty one gets a newly
    // drawn number. Raises Platform::ComError when no number can be drawn.
    void NewInqNo(QString& inqNo);
    // A new main inquiry number (drawn from its own counter).
    QString NewMainInqNo();
    // The slip number to use under a main number: a newly drawn slip number.
    QString NewSubInqNo(const QString& mainInqNo);

    // TORI_CD1 of a line of detail code meisai in business gyoumu ("00").
    void CodeName(const QString& gyoumu, const QString& meisai, QString& name) const;
    // The detail code a loaded line takes in business gyoumu: a delivery
    // ("03", "23") carries the payments of its order (71-79) as 81-89, a
    // return ("05") turns 81-89 back into 71-79; every other code stays.
    void ConvMeisaiCd(const QString& gyoumu, const QString& meisai, int reserved1, int reserved2,
                      QString& meisaiOut) const;

    // The shop code that prefixes the numbers.
    QString ShopCode() const { return m_shopCode; }

private:
    qint64 draw(const QString& kind);
    QString format(qint64 counter) const;
    QString m_shopCode;
    std::unique_ptr<LazyConnection> m_shop;   // slip values
    std::unique_ptr<LazyConnection> m_store;  // counters

    int m_receptKbn = 0;
    int m_azukariKbn = 1;
    int m_hanbaiKbnDef = 1;
    int m_tantouKbn = 1;
    int m_printKbn = 1;
    QString m_makerToriFrmCd;
    int m_smallGoodsMode = 0;
    double m_taxRate = 0.10;
};

} // namespace Outside
