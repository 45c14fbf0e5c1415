#pragma once
// The file syncs of the test program so far, SQLite's included: a program
// that links this library has its own fdatasync and fsync, which count each
// call and stand before the C library's.

namespace ShopTest {

int FileSyncs();

} // namespace ShopTest
