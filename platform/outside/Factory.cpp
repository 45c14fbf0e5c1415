#include "Factory.h"

#include "Beryl.h"
#include "Calcite.h"
#include "Halite.h"
#include "MasterLib.h"
#include "SysCommon.h"
#include "Variscite.h"

#include <QHash>
#include <QMutex>

namespace Outside {
namespace {

// A name as registered or asked for, matched whatever its case without a
// lower-case copy of every name asked for.
struct ProgId {
    QString name;
};

bool operator==(const ProgId& a, const ProgId& b) { return a.name.compare(b.name, Qt::CaseInsensitive) == 0; }

size_t qHash(const ProgId& k, size_t seed = 0) {
    size_t h = seed;
    for (QChar c : k.name) h = h * 31 + c.toCaseFolded().unicode();
    return h;
}

struct Registry {
    QMutex mutex;
    // Shared so that a look-up copies a pointer, not the creator.
    QHash<ProgId, std::shared_ptr<const Factory::Entry>> entries;

    void insert(const QString& progId, Factory::Entry entry) {
        entries.insert(ProgId{progId}, std::make_shared<const Factory::Entry>(std::move(entry)));
    }
    std::shared_ptr<const Factory::Entry> find(const QString& progId) {
        QMutexLocker lock(&mutex);
        return entries.value(ProgId{progId.trimmed()});
    }
};

template <class T>
Factory::Entry entryOf() {
    return Factory::Entry{typeid(T), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }};
}

Registry& registry() {
    static Registry* r = [] {
        auto* reg = new Registry;
        // The outside components this system relies on.
        reg->insert(QStringLiteral("syscommon.syscommonc1"), entryOf<SysCommon::SysCommonC1>());
        reg->insert(QStringLiteral("syscommon.syscommonc2"), entryOf<SysCommon::SysCommonC2>());
        reg->insert(QStringLiteral("syscommon.syscommonc3"), entryOf<SysCommon::SysCommonC3>());
        reg->insert(QStringLiteral("syscommon.syscommonc6"), entryOf<SysCommon::SysCommonC6>());
        reg->insert(QStringLiteral("masterlib.masterlibc1"), entryOf<MasterLibC1>());
        reg->insert(QStringLiteral("masterlib.masterlibc2"), entryOf<MasterLibC2>());
        reg->insert(QStringLiteral("masterlib.masterlibc5"), entryOf<MasterLibC5>());
        reg->insert(QStringLiteral("masterlib.masterlibc6"), entryOf<MasterLibC6>());
        reg->insert(QStringLiteral("beryl.berylc2"), entryOf<BerylC2>());
        reg->insert(QStringLiteral("calcite.calcitec4"), entryOf<CalciteC4>());
        reg->insert(QStringLiteral("calcite.calcitec5"), entryOf<CalciteC5>());
        reg->insert(QStringLiteral("halite.halitec1"), entryOf<HaliteC1>());
        reg->insert(QStringLiteral("variscite.variscitec1"), entryOf<VarisciteC1>());
        return reg;
    }();
    return *r;
}

} // namespace

Factory::Entry Factory::Find(const QString& progId) {
    const auto e = registry().find(progId);
    return e ? *e : Entry{};
}

bool Factory::IsRegistered(const QString& progId) {
    const auto e = registry().find(progId);
    return e && *e;
}

std::shared_ptr<void> Factory::CreateAs(const QString& progId, std::type_index type) {
    const auto e = registry().find(progId);
    if (!e || !*e)
        throw Platform::ComError(429, QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。(%1)").arg(progId), progId);
    if (e->type == type)
        return e->create();
    if (e->asInterface && e->interfaceType == type)
        return e->asInterface(e->create());
    throw Platform::ComError(Platform::errTypeMismatch, QStringLiteral("型が一致しません。(%1)").arg(progId), progId);
}

void Factory::Put(const QString& progId, Entry entry) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const ProgId key{progId.trimmed()};
    if (entry)
        r.entries.insert(key, std::make_shared<const Entry>(std::move(entry)));
    else
        r.entries.remove(key);
}

} // namespace Outside
