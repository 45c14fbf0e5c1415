#pragma once
// ListPrintApp: customers searched by conditions, listed, opened in
// registration, and a warranty card, a chart or a sales table printed for
// the customer chosen. This header holds what the program's screens, its
// search class and its reports share for one run (ListPrintH2, owned by the
// search screen and handed to the others), the search statements and the
// small helpers.

#include "CreateNamed.h"
#include "CustSearchValue.h"
#include "ListSearchRecords.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <QString>

#include <functional>
#include <memory>

namespace Ado { class Connection; }
namespace Outside { class FeldsparC1; class MasterLibC2; }
namespace SysCommon { class SysCommonC1; class SysCommonC2; }

namespace ListPrintApp {

inline const QString kTitle = QStringLiteral("各種資料打出し");
inline const QString kSource = QStringLiteral("ListPrint.ListPrintH2");
// Where a connection that cannot be opened is said.
inline const QString kConnectSource = QStringLiteral("ListPrintH2.PufDBconnect");

// The search of the list program and its statements.
using CustSearchRecords::SearchConditions;
using CustSearchRecords::SearchStatements;
using CustSearchRecords::MakeSearchStatements;
// The list's order, after the search statement.
inline const QString kListOrder = QStringLiteral(" ORDER BY STORE_NO, KANA_MEI, UNIQUE_KEY");

// Customer registration as this program opens it: one customer at a time,
// modeless; ShowFormEnd reports its closing.
class RegistrationLink : public QObject {
    Q_OBJECT
public:
    ~RegistrationLink() override = default;
    // True when the customer form opened; false when nothing was shown (no
    // ShowFormEnd follows).
    virtual bool ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int yobiMoto,
                          const QString& denpyoNo) = 0;
    virtual void setKakusyuShiryo(qint16 value) = 0;
    virtual double UNIQUE_KEY() const = 0;
    virtual qint16 UPDATE_FLG() const = 0;
    virtual long ret() const = 0;

signals:
    void ShowFormEnd(int retValue);
};
using RegistrationMaker = std::function<std::unique_ptr<RegistrationLink>()>;

enum emSyoriKBN { kbn_Sinki = 0, kbn_Sairai = 1, kbn_Sansyo = 2, kbn_Delete = 3 };
enum emYobiMoto { emMeiboYobi = 1, emGaitou1run = 2 };

// What one run of the program shares.
struct ListPrintH2 {
    ListPrintH2();
    ~ListPrintH2();
    ListPrintH2(const ListPrintH2&) = delete;
    ListPrintH2& operator=(const ListPrintH2&) = delete;

    // The program's connection: the start's, until a search opens its own.
    Ado::Connection* cn = nullptr;
    std::unique_ptr<Ado::Connection> ownConnection;
    // The outside components, made by name as the search screen starts.
    std::shared_ptr<SysCommon::SysCommonC1> puob_Message;
    std::shared_ptr<SysCommon::SysCommonC2> puob_SysParm;
    std::shared_ptr<Outside::MasterLibC2> puob_MStore;

    QString TermCD;
    QString HonSitenKBN = QStringLiteral("1");
    qint32 ManageCustNo = 1;
    QString FrameKBN;
    QString ExceptItemCD;
    QString LensItemCD;
    QString StoreAdres3;
    QString StoreTel;
    QString CustomKBN;
    double SinkiFlag = 0;
    QString SearchSQL;
    QString CountSQL;
    // The count CountSQL gave when the search made it (-1 none): the list
    // that opens right after takes it instead of counting again.
    long LastCount = -1;
    int Area = 1;
    QString OwnStore = QStringLiteral("000");
    SearchConditions cond;
    // The named card printers are used (every supported system is new enough).
    bool NewOS = true;
    // The largest number of customers the list shows.
    long RowCap = 35000;

    RegistrationMaker makeRegistration;
    std::function<std::shared_ptr<Outside::FeldsparC1>()> makeFamilyList;
    // The position-adjustment program.
    QString UnakitePath;

    // Makes a component by its programmatic name. One that cannot be made
    // raises the error again with its number, the source "CreateObject
    // Function" and the name on the first line of the description, for the
    // caller's own handling.
    template <class T>
    static std::shared_ptr<T> CreateObject(const QString& progId)
    {
        return Outside::CreateNamed<T>(progId);
    }

    // Opens the program's connection afresh by the settings' area (the one
    // a search opened before is released): 0 opened, -1 not (11004 shown).
    long PufDBconnect();
    // Reads the parameters 1200, 2080, 1120, 1180, the lens item code and
    // the terminal code; false after an error (reported with 11001).
    bool funcGetSysStatus();
    QString funcGetLensItemCD();
    QString funcGetStoreName(const QString& storeCode);
    // Builds SearchSQL and CountSQL from cond and counts the matches: the
    // count, or -1 after an error (reported with 21064).
    long prf_MakeSearchSQL();
    int msg(const QString& code, const QVariant& buttons = {}, const QString& title = kTitle);
};

// A customer's age in whole years on a day; empty for a birth date after it.
QString AgeText(const QDate& birth, const QDate& today);
// "GGGEE年MM月DD日": era name, two-digit era year, month and day.
QString EraDateText(const QDate& d);
// "geemmdd" of a date text the list shows (or any date text); empty when it
// is no date.
QString EraShortText(const QString& text);
// A zip code as the cards print it: blanks and "-" removed, 4 or more
// digits as "123-4567"; fewer digits as they are; anything else empty.
QString ZipText(const QString& zip);

} // namespace ListPrintApp
