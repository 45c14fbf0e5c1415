#pragma once
// Components created by programmatic name ("SysCommon.SysCommonC1",
// "MasterLib.MasterLibC6", "Beryl.BerylC2", "CustLookup.CustLookupC1", ...).
// A library registers its classes; a test installs a double in their place
// for the life of a scope:
//
//   auto msgs = Outside::Factory::Create<SysCommon::SysCommonC1>("SysCommon.SysCommonC1");
//   Outside::ScopedRegistration<Outside::BerylC2> fake("Beryl.BerylC2",
//       [] { return std::make_shared<FailingBeryl>(); });
//
// Names are matched whatever their case. An unknown name, or a name asked
// for as another type than it was registered with, raises
// Platform::ComError 429 / 13.
//
// A caller that hands a component more than its other callers do extends
// the component's interface and says so; what is registered as the
// extension is made for those that ask for the interface too (not the other
// way round: the extension's caller asks for the interface and looks for
// its extension on what was made):
//
//   namespace SlipSaveLib {
//   class RhodoniteC1 : public Outside::RhodoniteC1 {
//   public:
//       using FactoryInterface = Outside::RhodoniteC1;
//       std::shared_ptr<SaleTranLib::SaleTranC3> TranM;
//   };
//   }

#include "ComError.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace Outside {

class Factory {
public:
    template <class T>
    using Creator = std::function<std::shared_ptr<T>()>;

    struct Entry {
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<void>()> create;
        // The interface the registered type extends (void: none), and what
        // create made, seen as that interface.
        std::type_index interfaceType = typeid(void);
        std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> asInterface = {};
        explicit operator bool() const { return static_cast<bool>(create); }
    };

    template <class T>
    static void Register(const QString& progId, Creator<T> creator) {
        Entry entry{typeid(T), [creator] { return std::static_pointer_cast<void>(creator()); }};
        if constexpr (requires { typename T::FactoryInterface; }) {
            using I = typename T::FactoryInterface;
            static_assert(std::is_base_of_v<I, T>, "FactoryInterface names a base of the class");
            entry.interfaceType = typeid(I);
            entry.asInterface = [](const std::shared_ptr<void>& made) {
                return std::static_pointer_cast<void>(std::shared_ptr<I>(std::static_pointer_cast<T>(made)));
            };
        }
        Put(progId, std::move(entry));
    }

    template <class T>
    static std::shared_ptr<T> Create(const QString& progId) {
        return std::static_pointer_cast<T>(CreateAs(progId, typeid(T)));
    }

    static bool IsRegistered(const QString& progId);

    // The raw registry, for ScopedRegistration.
    static Entry Find(const QString& progId);
    static void Put(const QString& progId, Entry entry);  // an empty entry removes the name

private:
    static std::shared_ptr<void> CreateAs(const QString& progId, std::type_index type);
};

template <class T>
class ScopedRegistration {
public:
    ScopedRegistration(const QString& progId, Factory::Creator<T> creator)
        : m_progId(progId), m_previous(Factory::Find(progId)) {
        Factory::Register<T>(progId, std::move(creator));
    }
    ~ScopedRegistration() { Factory::Put(m_progId, m_previous); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    QString m_progId;
    Factory::Entry m_previous;
};

} // namespace Outside
