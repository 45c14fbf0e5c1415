#include "CheckoutMaster.h"

#include <atomic>

namespace Outside {

namespace {
std::atomic<int> g_calls{0};
} // namespace

void CheckoutMaster::Checkout(QVariant& result)
{
    ++g_calls;
    result = 0;
}

int CheckoutMaster::Calls() { return g_calls.load(); }

} // namespace Outside
