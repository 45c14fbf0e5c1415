#include "Transaction.h"

namespace Runtime {

bool WriteInTransaction(Ado::Connection& cn, const std::function<bool()>& work)
{
    cn.BeginTrans();
    bool ok = false;
    try {
        ok = work();
        if (ok)
            cn.CommitTrans();
    } catch (...) {
        if (cn.InTransaction()) {
            // The first error is the one to report; a failing roll back
            // cannot add to it.
            try { cn.RollbackTrans(); } catch (...) {}
        }
        throw;
    }
    if (!ok && cn.InTransaction())
        cn.RollbackTrans();
    return ok;
}

} // namespace Runtime
