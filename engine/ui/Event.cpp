#include "engine/ui/Event.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/NameLists.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"

namespace tf {

void EventBinding::Reflect(RecordBuilder<EventBinding>& r) {
    r.Field("target", &EventBinding::target)
        .Field("component", &EventBinding::component)
        .Field("method", &EventBinding::method)
        .Field("argument", &EventBinding::argument);
}

namespace {

// The case numbers follow the order of the alternatives in Argument's variant, so a change of that
// order must be repeated here.
const char* KindOf(const Argument& a) {
    switch (a.value.index()) {
        case 0: return "no argument";
        case 1: return "a bool";
        case 2: return "an int";
        case 3: return "a float";
        case 4: return "a string";
        default: return "a reference";
    }
}

// The binding's argument as the method wants it, or a message saying why it does not fit.
// An empty argument fits every method (it passes the type's zero value).
bool FitArgument(const ValueType* want, const Argument& given, Argument& out, std::string& why) {
    // Starting from a copy means that only the cases that convert need to write out; the others
    // just return true.
    out = given;
    // A null want stands for a method without a parameter, so whatever the binding gives is
    // accepted.
    if (!want || std::holds_alternative<std::monostate>(given.value)) return true;
    const auto& v = given.value;
    switch (want->kind) {
        case ValueKind::Bool:
            if (std::holds_alternative<bool>(v)) return true;
            break;
        case ValueKind::Int:
            if (std::holds_alternative<int>(v)) return true;
            // A whole float such as 3.0 becomes the int 3, while 2.5 drops through to the mismatch
            // message.
            if (auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f) {
                out.value = int(*f);
                return true;
            }
            break;
        case ValueKind::Float:
            // An int is accepted as it is: out still holds an int, not a float.
            if (std::holds_alternative<float>(v) || std::holds_alternative<int>(v)) return true;
            break;
        case ValueKind::String:
            if (std::holds_alternative<std::string>(v)) return true;
            break;
        case ValueKind::Enum: {
            // Layouts name enum values; the call takes the number.
            if (auto* s = std::get_if<std::string>(&v)) {
                for (auto& [name, value] : want->enumValues)
                    if (name == *s) {
                        out.value = value;
                        return true;
                    }
                why = "no value \"" + *s + "\" in the method's enum";
                return false;
            }
            // A number is accepted too, but only if it is the value of one of the enum's entries.
            if (auto* i = std::get_if<int>(&v)) {
                for (auto& [name, value] : want->enumValues)
                    if (value == *i) return true;
                why = "no value " + std::to_string(*i) + " in the method's enum";
                return false;
            }
            break;
        }
        case ValueKind::Ref:
            if (std::holds_alternative<Handle>(v)) return true;
            break;
        default: break;
    }
    why = std::string("the method takes ") + want->name + ", the binding gives " + KindOf(given);
    return false;
}

// A binding resolved to something callable, or a message saying what is missing.
struct Resolved {
    GameObject* target = nullptr;
    void* self = nullptr;                // the component, cast to its reflected class
    const MethodInfo* method = nullptr;  // nullptr with setActive: the built-in GameObject.SetActive
    bool setActive = false;
    Argument argument;
    std::string error;
};

// The first failing check fills error and returns, so callers must test error before using the
// rest. On success either setActive is true, with self and method left null, or both of those are
// set.
Resolved Resolve(const EventBinding& b, const Argument& fallback) {
    Resolved r;
    r.target = b.target.Get();
    if (!r.target) {
        // A handle that no longer leads to an object means the target was destroyed; no handle
        // means that none was set.
        r.error = b.target.GetHandle() ? "the target object is gone" : "no target object";
        return r;
    }
    // The binding's own argument wins over the value passed by the event. A slider that sends 0.7
    // to a binding with argument 1 therefore delivers 1.
    const Argument& given = std::holds_alternative<std::monostate>(b.argument.value) ? fallback : b.argument;
    // GameObject is not a component, so it is handled before the registry lookup, which is for
    // component types.
    if (b.component == "GameObject") {
        if (b.method != "SetActive") {
            r.error = "no method \"" + b.method + "\" on GameObject (only SetActive)";
            return r;
        }
        if (!FitArgument(ValueTypeOf<bool>(), given, r.argument, r.error)) return r;
        r.setActive = true;
        return r;
    }
    const TypeInfo* type = TypeRegistry::Find(b.component);
    if (!type) {
        r.error = "unknown component type \"" + b.component + "\" (method \"" + b.method + "\")";
        return r;
    }
    const MethodInfo* m = type->FindMethod(b.method);
    if (!m) {
        r.error = "no method \"" + b.method + "\" on " + b.component;
        return r;
    }
    Component* c = r.target->GetComponent(*type);
    if (!c) {
        r.error = "\"" + World::PathOf(*r.target) + "\" has no " + b.component + " (method \"" + b.method + "\")";
        return r;
    }
    if (!FitArgument(m->argType, given, r.argument, r.error)) {
        // FitArgument has already put its reason in r.error; this puts the component and method in
        // front of it.
        r.error = b.component + "." + b.method + ": " + r.error;
        return r;
    }
    // Methods that declare a name list get their string checked against it, so a misspelt name is
    // reported here instead of reaching the method.
    if (const auto* text = std::get_if<std::string>(&r.argument.value); text && m->names) {
        if (std::string why = NameLists::Check(m->names, *text); !why.empty()) {
            r.error = b.component + "." + b.method + ": " + why;
            return r;
        }
    }
    // The method's invoke takes an untyped pointer, so the component must first be cast to the
    // class the type was reflected for.
    r.self = type->cast(c);
    r.method = m;
    return r;
}

// Without an owner the path is left out, and a null eventName reads as "event", so a plain Invoke
// logs "event[0]" for its first binding.
std::string EventName(const Component* owner, const char* eventName) {
    std::string w = owner ? World::PathOf(owner->gameObject()) + "/" + owner->Type().name + "." : std::string();
    return w + (eventName ? eventName : "event");
}

std::string Where(const Component* owner, const char* eventName, size_t index) {
    return EventName(owner, eventName) + "[" + std::to_string(index) + "]";
}

}  // namespace

void Event::AddListener(std::function<void()> listener) {
    // An empty function is dropped here because calling one throws std::bad_function_call.
    if (listener) listeners_.push_back(std::move(listener));
}

void Event::RemoveAllListeners() { listeners_.clear(); }

void Event::Invoke() const { InvokeFrom(nullptr, nullptr); }

void Event::InvokeFrom(const Component* owner, const char* eventName, const Argument& value) const {
    // Most events have nobody to call (a health bar's value change): nothing to copy or save.
    if (bindings.empty() && listeners_.empty()) return;
    // Callees may change this event (add or clear listeners, rebind): call from a snapshot.
    // Clicks are rare, so the copy costs nothing that matters.
    std::vector<EventBinding> calls = bindings;
    std::vector<std::function<void()>> listeners = listeners_;
    // One event is one action of the player (a purchase: the payment, then the item): its saves
    // land together, all or none. A call that fails is logged and the rest still run (a panel
    // still closes), but the action failed, so none of its saves are kept.
    Preferences::Batch batch;
    bool failed = false;
    for (size_t i = 0; i < calls.size(); ++i) {
        const EventBinding& b = calls[i];
        Resolved r = Resolve(b, value);
        if (!r.error.empty()) {
            Log::Error(Where(owner, eventName, i) + ": " + r.error);
            failed = true;
            continue;
        }
        try {
            if (r.setActive)
                r.target->SetActive(std::get_if<bool>(&r.argument.value) && std::get<bool>(r.argument.value));
            else r.method->invoke(r.self, r.argument);
        } catch (const std::exception& e) {
            Log::Error(Where(owner, eventName, i) + ": " + b.component + "." + b.method + " failed: " + e.what());
            failed = true;
        } catch (...) {
            Log::Error(Where(owner, eventName, i) + ": " + b.component + "." + b.method + " failed: unknown error");
            failed = true;
        }
    }
    for (size_t i = 0; i < listeners.size(); ++i) {
        try {
            listeners[i]();
        } catch (const std::exception& e) {
            Log::Error(EventName(owner, eventName) + ": listener " + std::to_string(i) + " failed: " + e.what());
            failed = true;
        } catch (...) {
            Log::Error(EventName(owner, eventName) + ": listener " + std::to_string(i) + " failed: unknown error");
            failed = true;
        }
    }
    if (failed) Log::Error(EventName(owner, eventName) + ": a call failed, so none of this action's saves are kept");
    else batch.Commit();
}

std::string Event::Validate() const {
    for (size_t i = 0; i < bindings.size(); ++i) {
        // The empty fallback fits every method, so a binding without an argument passes here;
        // whether the event's run-time value suits it is tested only when the event is invoked.
        Resolved r = Resolve(bindings[i], {});
        if (!r.error.empty()) return "binding [" + std::to_string(i) + "]: " + r.error;
    }
    return {};
}

// Presents the event to reflection as a plain list of its bindings. The callbacks receive untyped
// pointers that must point to an Event, and listAt's result is valid only until the list is next
// resized.
void Event::DescribeValueType(ValueType& type) {
    type.kind = ValueKind::List;
    type.element = ValueTypeOf<EventBinding>();
    type.name = "list of EventBinding";
    type.listSize = [](const void* p) { return static_cast<const Event*>(p)->bindings.size(); };
    type.listResize = [](void* p, size_t n) { static_cast<Event*>(p)->bindings.resize(n); };
    type.listAt = [](void* p, size_t i) -> void* { return &static_cast<Event*>(p)->bindings[i]; };
    // Only bindings is assigned, so the destination keeps the listeners it already has.
    type.copy = [](void* dst, const void* src) {
        static_cast<Event*>(dst)->bindings = static_cast<const Event*>(src)->bindings;
    };
}

}  // namespace tf
