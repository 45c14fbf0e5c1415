#pragma once
// The customer's save as the registration screen runs it: on the given
// connection, in a transaction of its own, committed on 0 and rolled back
// otherwise. A raised error rolls back and answers -2. Only for tests that
// link the customer object model.

#include "ComError.h"
#include "CustStoreC1.h"

#include <QDebug>

namespace ShopTest {

inline int SaveCustomer(Ado::Connection& cn, CustStoreLib::CustStoreC1& c, int syoriKbn, const QString& workStore)
{
    cn.BeginTrans();
    c.setDBCon(&cn);
    c.setSyoriKBN(syoriKbn);
    c.setWorkStore(workStore);
    int result = -1;
    try {
        result = c.Update();
    } catch (const Platform::ComError& e) {
        cn.RollbackTrans();
        qWarning() << "save raised" << e.Number() << e.Description();
        return -2;
    }
    if (result == 0)
        cn.CommitTrans();
    else
        cn.RollbackTrans();
    return result;
}

} // namespace ShopTest
