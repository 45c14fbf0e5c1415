#pragma once
// What the matching list and the roster call-up need of customer
// registration: open the form for one customer, modeless, and hear when it
// closes. Registration registers its entry class under the programmatic
// name "CustEntry.CustEntryC1" as this type (or an adapter to it).

#include <QObject>
#include <QString>

namespace HitListLib {

enum emSyoriKBN { kbn_Sinki = 0, kbn_Sairai = 1, kbn_Sansyo = 2, kbn_Delete = 3 };
enum emYobiMoto { emMeiboYobi = 1, emGaitou1run = 2 };

inline const QString kCustEntryProgId = QStringLiteral("CustEntry.CustEntryC1");

class CustEntryLink : public QObject {
    Q_OBJECT
public:
    ~CustEntryLink() override = default;
    // Opens registration for the customer with that unique key (the text of
    // the number) under that store. True when a window opened; false when
    // nothing was shown (the customer's record lock was refused, or reading
    // it failed), in which case no ShowFormEnd follows.
    virtual bool ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int yobiMoto,
                          const QString& denpyoNo) = 0;
    // -1 after a ShowForm whose read failed; 0 otherwise.
    virtual long ret() const = 0;
    // False after a ShowForm that failed and after registration was left
    // through its list key.
    virtual bool START_FLG() const = 0;

signals:
    // The form closed: -1 not loaded, 0 saved or deleted, 1 back to the
    // list, 2 exit.
    void ShowFormEnd(int retValue);
};

} // namespace HitListLib
