#include "Factory.h"

#include "Beryl.h"
#include "MasterLib.h"
#include "SysCommon.h"
#include "Variscite.h"

#include <QHash>
#include <QMutex>

namespace Outside {
namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, Factory::Entry> entries;
};

template <class T>
Factory::Entry entryOf() {
    return Factory::Entry{typeid(T), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }};
}

Registry& registry() {
    static Registry* r = [] {
        auto* reg = new Registry;
        // The outside components this system relies on.
        reg->entries.insert(QStringLiteral("syscommon.syscommonc1"), entryOf<SysCommon::SysCommonC1>());
        reg->entries.insert(QStringLiteral("syscommon.syscommonc2"), entryOf<SysCommon::SysCommonC2>());
        reg->entries.insert(QStringLiteral("syscommon.syscommonc3"), entryOf<SysCommon::SysCommonC3>());
        reg->entries.insert(QStringLiteral("syscommon.syscommonc6"), entryOf<SysCommon::SysCommonC6>());
        reg->entries.insert(QStringLiteral("masterlib.masterlibc1"), entryOf<MasterLibC1>());
        reg->entries.insert(QStringLiteral("masterlib.masterlibc2"), entryOf<MasterLibC2>());
        reg->entries.insert(QStringLiteral("masterlib.masterlibc5"), entryOf<MasterLibC5>());
        reg->entries.insert(QStringLiteral("masterlib.masterlibc6"), entryOf<MasterLibC6>());
        reg->entries.insert(QStringLiteral("beryl.berylc2"), entryOf<BerylC2>());
        reg->entries.insert(QStringLiteral("variscite.variscitec1"), entryOf<VarisciteC1>());
        return reg;
    }();
    return *r;
}

} // namespace

Factory::Entry Factory::Find(const QString& progId) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.entries.value(progId.trimmed().toLower());
}

void Factory::Put(const QString& progId, Entry entry) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = progId.trimmed().toLower();
    if (entry)
        r.entries.insert(key, std::move(entry));
    else
        r.entries.remove(key);
}

} // namespace Outside
