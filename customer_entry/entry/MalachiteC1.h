#pragma once
// The history list of the slip number fields: the customer's saved
// histories of one kind (eyeglasses, contact lenses or other goods) with
// their slip numbers and dates, for the clerk to choose the page to show.
// Created by its programmatic name through Outside::Factory, so that a test
// or a later library puts its own in place.
//
// The stand-in registered here reads the customer's histories of the kind
// from the shop database of the settings and offers them through
// PickFromList; a history the customer object no longer holds (deleted on
// the screen) is not offered, nor one added on the screen and not saved.

#include <QString>

#include <memory>

namespace CustStoreLib { class CustStoreC1; }

namespace Outside {

inline const QString kMalachiteC1 = QStringLiteral("Malachite.MalachiteC1");

class MalachiteC1 {
public:
    virtual ~MalachiteC1() = default;
    // The customer whose histories are listed, and their kind: 1
    // eyeglasses, 2 contact lenses, 3 other goods.
    std::shared_ptr<CustStoreLib::CustStoreC1> CustObject;
    qint16 HistoryKind = 0;
    // Shows the list until the clerk chooses or closes it. SelectPage is
    // then the page of the chosen history in the customer object's
    // histories of the kind, 0 when nothing was chosen.
    virtual void Show_List() = 0;
    qint32 SelectPage = 0;
};

// Registers the stand-in above under its name unless something is
// registered already.
void RegisterHistoryList();

} // namespace Outside
