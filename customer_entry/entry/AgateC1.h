#pragma once
// The add-in of the customer screens: a component beside the history forms
// that hears of every history page and goods line added or deleted and of
// a history form closing. The customer screens hold one only while the
// add-in database is in use (the AddIn switch). The first argument of each
// notice is the history kind of the form that sends it: 0 eyeglasses,
// 1 contact lenses, 2 other goods. Nothing is answered.

#include <QtGlobal>

namespace CustEntryLib {

class AgateC1 {
public:
    virtual ~AgateC1() = default;
    virtual void GoodsLineAdded(qint16 kind, qint16 page, qint16 historyNo) = 0;
    virtual void GoodsLineDeleted(qint16 kind, qint16 page, qint16 historyNo, qint16 lineNo) = 0;
    virtual void HistoryAdded(qint16 kind, qint16 page, qint16 historyNo) = 0;
    virtual void HistoryDeleted(qint16 kind, qint16 page, qint16 historyNo) = 0;
    virtual void HistoryClosing(qint16 kind) = 0;
};

} // namespace CustEntryLib
