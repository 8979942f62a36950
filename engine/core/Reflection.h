#pragma once
// The reflection registry: every component and configuration record lists its fields and its
// bindable methods once, in a static Reflect function. The same description serves loading layouts,
// copying objects (Instantiate) and remapping references inside a copied tree.
//
//   class EnemyControl : public Behaviour {
//       TF_OBJECT(EnemyControl, Behaviour)
//   public:
//       int enemyValue = 2;
//       Ref<Text> back;
//       void Punch();
//       static void Reflect(TypeBuilder<EnemyControl>& t) {
//           t.Field("enemyValue", &EnemyControl::enemyValue).Field("back", &EnemyControl::back)
//            .Method("Punch", &EnemyControl::Punch);
//       }
//   };
//
//   struct Power { int powerValue = 0; Material powerMaterial;
//       static void Reflect(RecordBuilder<Power>& r) { r.Field("powerValue", &Power::powerValue) ... } };
//
// Field types: bool, int, float, std::string, Vector2/3/4, Quaternion (Euler degrees in layouts),
// Color, Sprite, Material, enums with EnumInfo, Ref<T>, std::vector<T>, records, Event.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace tf {

class Component;
class GameObject;
struct ValueType;
struct TypeInfo;

// ---- Values ---------------------------------------------------------------------------------

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Sprite,
    Enum,
    Ref,
    List,
    Record,
    Argument
};

// One field of a component or record: a name, a value type and a way to reach the value.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> access;  // owner: the record, or the class the field belongs to
    const char* names = nullptr;               // a text naming one of a kind ("sound", see NameLists.h), or nullptr
    const char* besides = nullptr;             // ... or this word besides (e.g. "none")
};

// Describes a value type (what a field holds).
struct ValueType {
    ValueKind kind{};
    std::string name;                                      // for messages ("int", "list of Power", ...)
    std::function<void(void* dst, const void* src)> copy;  // plain assignment
    // Enum
    std::vector<std::pair<std::string, int>> enumValues;
    std::function<int(const void*)> enumGet;
    std::function<void(void*, int)> enumSet;
    // Ref
    const TypeInfo* refTarget = nullptr;  // GameObject, Transform or a component type
    // List
    const ValueType* element = nullptr;
    std::function<size_t(const void*)> listSize;
    std::function<void(void*, size_t)> listResize;
    std::function<void*(void*, size_t)> listAt;
    // Record
    std::vector<FieldInfo> fields;
    std::function<std::shared_ptr<void>()> make;  // a default-constructed record
};

// A bound call's one argument: none, a scalar, a text or a reference.
struct Argument {
    std::variant<std::monostate, bool, int, float, std::string, Handle> value;
    bool operator==(const Argument&) const = default;
};

// Enums name their values for layouts by specialising EnumInfo:
//   template <> struct tf::EnumInfo<MotionType> {
//       static std::vector<std::pair<std::string, int>> Entries() { return {{"Infinitely", 0}, ...}; } };
template <class E>
struct EnumInfo;

// ---- Component types -------------------------------------------------------------------------

// A bindable method: zero or one argument.
struct MethodInfo {
    std::string name;
    const ValueType* argType = nullptr;  // nullptr: no argument
    std::function<void(void* self, const Argument& arg)> invoke;
    const char* names = nullptr;  // a text argument naming one of a kind (see NameLists.h), or nullptr
};

// Describes an Object class (GameObject, Transform or a component).
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types and GameObject
    std::function<void*(Object*)> cast;                  // Object* -> this class's pointer
    std::vector<FieldInfo> fields;                       // declared by this class (not its bases)
    std::vector<MethodInfo> methods;
    std::function<std::string(Object*)> validate;  // "" when the loaded values make sense
    uint32_t callbacks = ~0u;                      // which per-frame callbacks a behaviour overrides (kCalls* bits)
    bool IsA(const TypeInfo& other) const {        // inline: every component search asks it of each component
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindField(std::string_view field) const;  // this class, then bases
    const MethodInfo* FindMethod(std::string_view method) const;
    // Calls fn(field, address) for every field of obj, base classes first.
    void ForEachField(Object* obj, const std::function<void(const FieldInfo&, void*)>& fn) const;
};

// The registry of component types by name (what layouts write in "type").
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(const TypeInfo* type);  // called once per type by TypeOf<T>
    static std::vector<const TypeInfo*> All();
};

template <class T>
const TypeInfo& TypeOf();
template <class T>
const ValueType* ValueTypeOf();

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        for (auto& f : info_.fields) TF_ASSERT(f.name != name, "duplicate field name");
        info_.fields.push_back(
            {name, ValueTypeOf<M>(), [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        lastIsMethod_ = false;
        return *this;
    }

    // The text field (or text-taking method) just added names one of a kind: a layout's value is
    // checked against NameLists when that kind has a list.
    TypeBuilder& Names(const char* kind, const char* besides = nullptr) {
        if (lastIsMethod_) {
            TF_ASSERT(!info_.methods.empty() && info_.methods.back().argType &&
                          info_.methods.back().argType->kind == ValueKind::String,
                      "Names() after a method that takes no text");
            info_.methods.back().names = kind;
        } else {
            TF_ASSERT(!info_.fields.empty() && (info_.fields.back().type->kind == ValueKind::String ||
                                                info_.fields.back().type->kind == ValueKind::Sprite),
                      "Names() after a field that holds no text");
            info_.fields.back().names = kind;
            info_.fields.back().besides = besides;
        }
        return *this;
    }

    template <class C>
    TypeBuilder& Method(const char* name, void (C::*fn)()) {
        info_.methods.push_back({name, nullptr, [fn](void* self, const Argument&) { (static_cast<T*>(self)->*fn)(); }});
        lastIsMethod_ = true;
        return *this;
    }

    template <class C, class A>
    TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back({name, ValueTypeOf<Arg>(), [fn](void* self, const Argument& arg) {
                                     (static_cast<T*>(self)->*fn)(ArgumentAs<Arg>(arg));
                                 }});
        lastIsMethod_ = true;
        return *this;
    }

    template <class Arg>
    static Arg ArgumentAs(const Argument& a) {
        if constexpr (std::is_same_v<Arg, bool>) {
            if (auto* v = std::get_if<bool>(&a.value)) return *v;
            return false;
        } else if constexpr (std::is_same_v<Arg, int>) {
            if (auto* v = std::get_if<int>(&a.value)) return *v;
            if (auto* f = std::get_if<float>(&a.value)) return int(*f);
            return 0;
        } else if constexpr (std::is_same_v<Arg, float>) {
            if (auto* v = std::get_if<float>(&a.value)) return *v;
            if (auto* i = std::get_if<int>(&a.value)) return float(*i);
            return 0.f;
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            if (auto* v = std::get_if<std::string>(&a.value)) return *v;
            return {};
        } else if constexpr (std::is_enum_v<Arg>) {
            if (auto* v = std::get_if<int>(&a.value)) return Arg(*v);
            return Arg{};
        } else {
            // Ref<U>
            Arg r;
            if (auto* h = std::get_if<Handle>(&a.value)) {
                Object* o = Object::Resolve(*h);
                r = Arg(o ? ResolveArgTarget<Arg>(o) : nullptr);
            }
            return r;
        }
    }

private:
    template <class R>
    static auto ResolveArgTarget(Object* o);
    TypeInfo& info_;
    bool lastIsMethod_ = false;  // what Names() applies to
};

template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(ValueType& type) : type_(type) {}
    template <class M, class C>
    RecordBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another record");
        for (auto& f : type_.fields) TF_ASSERT(f.name != name, "duplicate field name");
        type_.fields.push_back(
            {name, ValueTypeOf<M>(), [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }
    // The text field just added names one of a kind (see TypeBuilder::Names).
    RecordBuilder& Names(const char* kind, const char* besides = nullptr) {
        TF_ASSERT(!type_.fields.empty() && type_.fields.back().type->kind == ValueKind::String,
                  "Names() after a field that holds no text");
        type_.fields.back().names = kind;
        type_.fields.back().besides = besides;
        return *this;
    }

private:
    ValueType& type_;
};

// Declares a reflected Object class: its name, its reflected base and the Type() override.
#define TF_OBJECT(Class, BaseClass)                                               \
public:                                                                           \
    using ReflectBase = BaseClass;                                                \
    static constexpr const char* kTypeName = #Class;                              \
    const ::tf::TypeInfo& Type() const override { return ::tf::TypeOf<Class>(); } \
                                                                                  \
private:

// Per-frame callbacks a behaviour class overrides; the frame loop skips the others.
enum : uint32_t { kCallsUpdate = 1, kCallsFixedUpdate = 2, kCallsLateUpdate = 4 };

// ---- Implementation details -----------------------------------------------------------------

namespace detail {
template <class T>
concept HasComponentReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};
template <class T>
concept HasRecordReflect = requires(RecordBuilder<T>& b) {
    T::Reflect(b);
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
concept HasEnumInfo = requires {
    EnumInfo<T>::Entries();
};
template <class T>
uint32_t BehaviourCallbacks();  // defined in Component.h, with Behaviour

std::unique_ptr<ValueType> MakeScalar(ValueKind kind, const char* name);
Component* GetComponentByType(GameObject* go, const TypeInfo& type);  // defined with GameObject
GameObject* AsGameObject(Object* o);                                  // nullptr when not one
void CheckedRegister(const TypeInfo* info);
}  // namespace detail

template <class T>
template <class R>
auto TypeBuilder<T>::ResolveArgTarget(Object* o) {
    using U = typename detail::IsRef<R>::Target;
    if constexpr (std::is_same_v<U, GameObject>) {
        return detail::AsGameObject(o);
    } else {
        GameObject* go = detail::AsGameObject(o);
        if (go) return static_cast<U*>(detail::GetComponentByType(go, TypeOf<U>()));
        const TypeInfo& t = o->Type();
        return t.IsA(TypeOf<U>()) ? static_cast<U*>(o) : static_cast<U*>(nullptr);
    }
}

// Built on first use; the pointer is published before Reflect runs, so a class may hold Ref<Self>.
// Registration happens on the main thread.
template <class T>
const TypeInfo& TypeOf() {
    static TypeInfo* info = nullptr;
    if (info) return *info;
    {
        auto* ti = new TypeInfo();  // lives for the process, like the class itself
        info = ti;
        ti->name = T::kTypeName;
        if constexpr (!std::is_same_v<typename T::ReflectBase, void>) ti->base = &TypeOf<typename T::ReflectBase>();
        ti->cast = [](Object* o) -> void* { return static_cast<T*>(o); };
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            ti->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires { typename T::IsBehaviourTag; }) ti->callbacks = detail::BehaviourCallbacks<T>();
        if constexpr (requires(const T& t) {
                          { t.Validate() } -> std::convertible_to<std::string>;
                      })
            ti->validate = [](Object* o) -> std::string { return static_cast<T*>(o)->Validate(); };
        if constexpr (detail::HasComponentReflect<T>) {
            TypeBuilder<T> b(*ti);
            T::Reflect(b);
        }
        detail::CheckedRegister(ti);
    }
    return *info;
}

template <class T>
const ValueType* ValueTypeOf() {
    static const ValueType* type = [] {
        std::unique_ptr<ValueType> vt;
        if constexpr (std::is_same_v<T, bool>) vt = detail::MakeScalar(ValueKind::Bool, "bool");
        else if constexpr (std::is_same_v<T, int>) vt = detail::MakeScalar(ValueKind::Int, "int");
        else if constexpr (std::is_same_v<T, float>) vt = detail::MakeScalar(ValueKind::Float, "float");
        else if constexpr (std::is_same_v<T, std::string>) vt = detail::MakeScalar(ValueKind::String, "string");
        else if constexpr (std::is_same_v<T, Vector2>) vt = detail::MakeScalar(ValueKind::Vec2, "vector2");
        else if constexpr (std::is_same_v<T, Vector3>) vt = detail::MakeScalar(ValueKind::Vec3, "vector3");
        else if constexpr (std::is_same_v<T, Vector4>) vt = detail::MakeScalar(ValueKind::Vec4, "vector4");
        else if constexpr (std::is_same_v<T, Quaternion>) vt = detail::MakeScalar(ValueKind::Quat, "rotation");
        else if constexpr (std::is_same_v<T, Color>) vt = detail::MakeScalar(ValueKind::Color, "colour");
        else if constexpr (std::is_same_v<T, Sprite>) vt = detail::MakeScalar(ValueKind::Sprite, "sprite");
        else if constexpr (std::is_same_v<T, Argument>) vt = detail::MakeScalar(ValueKind::Argument, "argument");
        else if constexpr (std::is_enum_v<T>) {
            static_assert(detail::HasEnumInfo<T>, "enum field without EnumInfo");
            vt = std::make_unique<ValueType>();
            vt->kind = ValueKind::Enum;
            vt->name = "enum";
            vt->enumValues = EnumInfo<T>::Entries();
            vt->enumGet = [](const void* p) { return int(*static_cast<const T*>(p)); };
            vt->enumSet = [](void* p, int v) { *static_cast<T*>(p) = T(v); };
        } else if constexpr (detail::IsRef<T>::value) {
            vt = std::make_unique<ValueType>();
            vt->kind = ValueKind::Ref;
            vt->refTarget = &TypeOf<typename detail::IsRef<T>::Target>();
            vt->name = "reference to " + vt->refTarget->name;
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            vt = std::make_unique<ValueType>();
            vt->kind = ValueKind::List;
            vt->element = ValueTypeOf<E>();
            vt->name = "list of " + vt->element->name;
            vt->listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            vt->listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            vt->listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (requires(ValueType & v) { T::DescribeValueType(v); }) {
            vt = std::make_unique<ValueType>();  // the type describes itself (Event)
            T::DescribeValueType(*vt);
        } else if constexpr (detail::HasRecordReflect<T>) {
            vt = std::make_unique<ValueType>();
            vt->kind = ValueKind::Record;
            if constexpr (requires { T::kTypeName; }) vt->name = T::kTypeName;
            else vt->name = "record";
            RecordBuilder<T> b(*vt);
            T::Reflect(b);
            vt->make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be reflected");
        }
        if (!vt->copy)
            vt->copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
        return vt.release();  // lives for the process
    }();
    return type;
}

}  // namespace tf
