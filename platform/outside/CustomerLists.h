#pragma once
// The lists and the add-in that the customer form opens from its keys: the
// family list ("Iolite.IoliteC1"), the same-name list of the family
// registration ("Feldspar.FeldsparC1"), the referrer list
// ("Nephrite.NephriteC1") and the add-in window ("Agate.AgateC1"). Each is
// created by its programmatic name through Outside::Factory, so that a test
// or a later library puts its own in place.
//
// The stand-ins registered here: the family list shows the family's
// customers of the shop database for a look (nothing is changed through
// it); the same-name list offers the live customers of the same kana
// surname (and kanji surname when given) and phone key, and the one chosen
// gives the family the customer joins; the referrer list shows the
// customer's referrer and the customers who name the customer as theirs,
// for a look; the add-in is the shop without an add-in: its window puts
// itself away at once, its data needs no saving or deleting, and it hands
// the customer back as it got it.

#include "Keys.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Ado { class Connection; }
namespace CustStoreLib { class CustStoreC1; }

namespace Outside {

inline const QString kIoliteC1 = QStringLiteral("Iolite.IoliteC1");
inline const QString kFeldsparC1 = QStringLiteral("Feldspar.FeldsparC1");
inline const QString kNephriteC1 = QStringLiteral("Nephrite.NephriteC1");
inline const QString kAgateC1 = QStringLiteral("Agate.AgateC1");

// The members of one family.
class IoliteC1 {
public:
    virtual ~IoliteC1() = default;
    qint32 SYORI_KBN = 0;
    bool TenpoVisible = false;  // the store of each member is shown
    QString STORE_NO;
    QString FAMILY_KEY;
    // Shows the family: 1 the clerk went on from the list (also when the
    // family has nobody to show), 0 the clerk closed it without going on
    // or it could not be read.
    virtual qint32 FamilyList() = 0;
};

// The customers who share a name with the customer on the form, from which
// the clerk takes the customer into a family. The list writes nothing: what
// was chosen is read from it when funcMuchCbaseListEnd is raised, and
// reaches the database with the customer's own save.
class FeldsparC1 : public QObject {
    Q_OBJECT
public:
    QString UniqueKey;   // the customer's own key (empty for a new one)
    QString KanaName;    // kana surname
    QString KanjiName;   // kanji surname; empty: any
    QString TelKey;      // last four characters of the home phone
    qint16 AreaCD = 0;   // 0: not given
    QString StoreCD;
    Ado::Connection* DBCon = nullptr;
    // Shows the list; funcMuchCbaseListEnd follows when it closes.
    virtual void ShowList() = 0;
    // The customer becomes a family of its own; the answer is not used.
    virtual qint16 SplitFamily() = 0;
    // What the list closed with: 1 FamilyCnt, 2 FamilyKey, FamilyKbn and
    // FamilyCD, 3 all four; 0 nothing chosen; below 0 the customers could
    // not be read.
    qint32 RetValue = 0;
    qint64 FamilyKey = 0;
    QString FamilyKbn;
    QString FamilyCD;
    qint32 FamilyCnt = 0;

signals:
    void funcMuchCbaseListEnd();
};

// The referrers around one customer, beside the customer form.
class NephriteC1 : public QObject {
    Q_OBJECT
public:
    Ado::Connection* Connection = nullptr;
    std::shared_ptr<CustStoreLib::CustStoreC1> CustBase;
    // The keys of the customer handed over: its own (none for a new one)
    // and its referrer's (none or 0 when it has none).
    Common::CustomerKey UniqueKey;
    Common::CustomerKey ReferrerKey;
    qint16 HonSitenKBN = 0;
    qint16 SyoriKBN = 0;
    // 0 the list is open (ShowEnd follows when it closes), 1 closed again
    // at once (ShowEnd raised already), -1 it could not be shown.
    virtual qint32 Show() = 0;

signals:
    void ShowEnd();
};

// The add-in of the customer screens.
class AgateC1 : public QObject {
    Q_OBJECT
public:
    // The customer the add-in works on, handed over when a customer is
    // loaded; CustData is the one it hands back when its window is put away.
    virtual void SetCustBase(std::shared_ptr<CustStoreLib::CustStoreC1> customer) = 0;
    virtual std::shared_ptr<CustStoreLib::CustStoreC1> CustData() = 0;
    virtual void Initialize() = 0;
    // Opens the add-in window for the customer (AddinFormHide follows when
    // it is put away); the answer is not used.
    virtual qint32 ShowAddin(qint16 syoriKbn) = 0;
    virtual void CloseAddin() = 0;
    Ado::Connection* DBCon = nullptr;
    // The add-in's own data of the customer, inside the customer's save or
    // deletion: true done.
    virtual bool AddinSave(qint32 syoriKbn) = 0;
    virtual bool AddinDelete() = 0;

    // Notices of the history forms: every history page and goods line
    // added or deleted, and a history form closing. The first argument is
    // the history kind of the form that sends it: 0 eyeglasses, 1 contact
    // lenses, 2 other goods. Nothing is answered; an add-in that does not
    // follow the history pages leaves them as they are.
    virtual void GoodsLineAdded(qint16 /*kind*/, qint16 /*page*/, qint16 /*historyNo*/) {}
    virtual void GoodsLineDeleted(qint16 /*kind*/, qint16 /*page*/, qint16 /*historyNo*/, qint16 /*lineNo*/) {}
    virtual void HistoryAdded(qint16 /*kind*/, qint16 /*page*/, qint16 /*historyNo*/) {}
    virtual void HistoryDeleted(qint16 /*kind*/, qint16 /*page*/, qint16 /*historyNo*/) {}
    virtual void HistoryClosing(qint16 /*kind*/) {}

signals:
    void AddinFormHide();
};

// Registers the stand-ins above under their names unless something is
// registered already.
void RegisterCustomerLists();

} // namespace Outside
