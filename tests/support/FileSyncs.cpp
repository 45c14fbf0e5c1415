#include "FileSyncs.h"

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

namespace {
std::atomic<int> g_fileSyncs{0};
}

extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++g_fileSyncs;
    return real(fd);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++g_fileSyncs;
    return real(fd);
}

namespace ShopTest {

int FileSyncs() { return g_fileSyncs; }

} // namespace ShopTest
