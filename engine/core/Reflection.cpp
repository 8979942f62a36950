#include "engine/core/Reflection.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace tf {

// The nearest class wins: a field declared again under the same name hides the base's one.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

void TypeInfo::ForEachField(Object* obj, const std::function<void(const FieldInfo&, void*)>& fn) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    // The chain was gathered from derived to base, so it is walked backwards. Each class casts obj
    // itself, because access expects a pointer to the class that declared the field.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) fn(f, f.access((*it)->cast(obj)));
}

namespace {
// Living inside a function, the map exists before its first use, even during static
// initialisation.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> t;
    return t;
}
std::recursive_mutex& TypesLock() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    std::lock_guard lock(TypesLock());
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

void TypeRegistry::Add(const TypeInfo* type) { detail::CheckedRegister(type); }

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::lock_guard lock(TypesLock());
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

namespace detail {

std::unique_ptr<ValueType> MakeScalar(ValueKind kind, const char* name) {
    auto vt = std::make_unique<ValueType>();
    vt->kind = kind;
    vt->name = name;
    return vt;
}

void CheckedRegister(const TypeInfo* info) {
    std::lock_guard lock(TypesLock());
    // An existing entry is left in place, so registering the same TypeInfo twice does nothing,
    // while a second type under a taken name throws and the first stays registered.
    auto [it, inserted] = Types().emplace(info->name, info);
    if (!inserted && it->second != info) throw std::logic_error("two component types are named " + info->name);
}

}  // namespace detail

}  // namespace tf
