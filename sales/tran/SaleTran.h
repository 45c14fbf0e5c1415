#pragma once
// One sales slip in memory. The slip form creates one collection of each
// kind per slip page and hands the same objects (std::shared_ptr) to every
// slip control, to the save and to the voucher printer; the header of a
// page is item 1 of its header collection.

#include "SaleTranCollection.h"
#include "SaleTranRecords.h"

#include <memory>

namespace SaleTranLib {

using SaleTranC1 = SaleTranCollection<SaleTranC2>;  // headers ("TranH")
using SaleTranC3 = SaleTranCollection<SaleTranC4>;  // lines ("TranM")
using SaleTranC5 = SaleTranCollection<SaleTranC6>;  // payment history ("Nyukin")

} // namespace SaleTranLib
