#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/runtime/Log.h"

namespace Pelto {

// The classes of the game's code that derive from Base, in the order they are declared, so that
// the library can create "the game's own" derivative without naming it. C++ cannot list a
// program's classes, so each class is declared here once at start-up, in source order.
template <typename Base>
class Derivatives {
public:
    // Declares T (Base itself included). A second declaration of a class changes nothing.
    template <std::derived_from<Base> T>
    static void Declare(std::string name) {
        for (const Entry& entry : Entries())
            if (entry.type == std::type_index(typeid(T)))
                return;
        Entry entry{std::move(name), std::type_index(typeid(T)), nullptr};
        if constexpr (std::default_initializable<T>)
            entry.create = [] { return std::shared_ptr<Base>(std::make_shared<T>()); };
        Entries().push_back(std::move(entry));
    }

    // An instance of the first declared class that is neither Base nor one of the excluded ones,
    // made with its parameterless constructor. With none, logs an error and makes a Base.
    static std::shared_ptr<Base> InstantiateDerivative(const std::string& baseName,
                                                       const std::vector<std::type_index>& excluded) {
        for (const Entry& entry : Entries()) {
            if (entry.type == std::type_index(typeid(Base)) || !entry.create)
                continue;
            if (std::find(excluded.begin(), excluded.end(), entry.type) != excluded.end())
                continue;
            return entry.create();
        }
        engine::Log::Error(baseName + " の派生クラスが見当たりません。");
        return std::make_shared<Base>();
    }

    static std::vector<std::string> DeclaredNames() {
        std::vector<std::string> names;
        for (const Entry& entry : Entries())
            names.push_back(entry.name);
        return names;
    }
    // Forgets every declaration (tests that declare their own classes).
    static void Clear() { Entries().clear(); }

private:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Base>()> create;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace Pelto
