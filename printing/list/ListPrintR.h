#pragma once
// The three cards printed for one customer onto pre-printed stationery:
// ListPrintR1 the warranty card ("保証記録カード"), ListPrintR2 the chart
// ("顧客カルテ"), ListPrintR3 the sales table ("売上表"). Each prints only
// data: the lines and boxes of its layout trace the stationery and are
// hidden when it starts. Each is moved on the sheet by the terminal's
// offsets in millimetres (section Mizar\Customize: List1_H/List1_V,
// List2_H/List2_V, List3_H/List3_V): the horizontal value H gives
// -(H x 567 / 10) twips, the vertical value V gives (V + 10) x 2 x 567 / 10
// twips of page header above the card. The paper is user-sized, landscape,
// from the manual feed.

#include "Keys.h"
#include "Report.h"

#include <QString>

#include <array>
#include <memory>

namespace ListPrintApp {

struct ListPrintH2;

// Offsets in twips from a pair of settings.
struct CardOffsets {
    double h = 0;
    double v = 0;
};
CardOffsets ReadOffsets(const QString& hKey, const QString& vKey);

// What the three cards share: one detail band, no data, the card set up on
// its paper at its start.
class CardReport : public Platform::Reports::Report {
public:
    void FetchData(bool& eof) override;

    void setBirthday(const QString& v);
    void setAddress(int index, const QString& v);

protected:
    // Paper, header and print width by the offsets; lines and boxes hidden.
    void setUpCard(const QString& hKey, const QString& vKey, const QString& device, bool newOS);
    void hideDetailLines();
    static void shrink(Platform::Reports::Control& c, double designSize, double points);
    // The birthday's era year, month and day in their boxes (left empty
    // without a birthday).
    void setBirthLabels();
    // The sex marked on the card; the stationery's boxes are the other way
    // round: male is marked in the lower box, female in the upper one.
    void markSex(long sex);

    QString m_birthday;
    std::array<QString, 3> m_address;

private:
    bool m_fetched = false;
};

class ListPrintR1 : public CardReport {
public:
    // The report reads the customer's history over a connection of its own,
    // opened on connectionString when the report is made.
    ListPrintR1(const ListPrintH2& m, const QString& connectionString);
    ~ListPrintR1() override;

    // The customer's key as the grid gives it; text that is not a whole
    // number is no key (the card then prints no spectacle history).
    void setUniqueKey(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    void setKanjiName(const QString& v) { m_kanjiName = v.trimmed(); }
    void setPrintBuyDate(bool v) { m_printBuyDate = v; }

    void ReportStart() override;
    // The card's own connection.
    const Ado::Connection& connection() const { return *m_cn; }

private:
    void prs_FieldClear();
    void prs_SetCustomer();
    void prs_SetGlassesHistory();
    void prs_SetGoodsName(Common::CustomerKey key, int historyNo);
    void set(const QString& name, const QString& text) { (*this)[name].Text = text; }

    const ListPrintH2& m;
    std::unique_ptr<Ado::Connection> m_cn;
    Common::CustomerKey m_uniqueKey;
    QString m_kanjiName;
    bool m_printBuyDate = false;
    QString m_buyDate, m_colr1, m_colr2, m_nodo1, m_nodo2;
};

class ListPrintR2 : public CardReport {
public:
    explicit ListPrintR2(const ListPrintH2& m);

    void setKanaName(const QString& v) { m_kanaName = v; }
    void setKanjiName(const QString& v) { m_kanjiName = v; }
    void setSex(long v) { m_sex = v; }
    void setZipCode(const QString& v);
    void setHomeTel(const QString& v) { m_homeTel = QString(v).remove(u' '); }
    void setOfficeTel(const QString& v) { m_officeTel = QString(v).remove(u' '); }

    void ReportStart() override;

private:
    const ListPrintH2& m;
    QString m_kanaName, m_kanjiName, m_zip, m_homeTel, m_officeTel;
    long m_sex = 0;
};

class ListPrintR3 : public CardReport {
public:
    explicit ListPrintR3(const ListPrintH2& m);

    void setStoreCode(const QString& v) { m_storeCode = v; }
    void setKanaName(const QString& v);
    void setKanjiName(const QString& v) { m_kanjiName = v; }
    void setSex(long v) { m_sex = v; }
    void setZipCode(const QString& v);
    void setHomeTel(const QString& v) { m_homeTel = v.trimmed(); }
    void setPrintBuyDate(bool v) { m_printBuyDate = v; }

    void ReportStart() override;

private:
    const ListPrintH2& m;
    QString m_storeCode, m_kanaName, m_kanjiName, m_zip, m_homeTel;
    long m_sex = 0;
    bool m_printBuyDate = false;
};

} // namespace ListPrintApp
