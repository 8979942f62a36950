#pragma once
// Event: what a button click or a slider change calls.
//
// An event holds two kinds of callee:
//   bindings   data from a layout: a target object, a component type on it, a method of that
//              component and at most one argument; copied with the object (Instantiate)
//   listeners  code callbacks added at run time with AddListener; they belong to this instance
//              and are not copied (a copy's listener would capture the original's owner)
//
//   "onClick": [{"target": {"ref": "LevelUI"}, "component": "LvlUI", "method": "ContinueToNextLevel"},
//               {"target": {"ref": "Menu"}, "component": "GameObject", "method": "SetActive",
//                "argument": false}]
//
// Invoke calls the bindings in order, then the listeners. A binding that names an unknown
// component or method, or whose target is gone, logs an error naming it and the rest still run;
// a call that throws is caught and logged the same way. Besides the reflected methods of
// components, a binding may name "GameObject" with "SetActive" (bool argument), as screen layouts
// open and close panels that way. The calls of one Invoke save in one Preferences batch, kept only
// when every call succeeded: one that fails drops the saves of them all (a purchase whose grant
// failed keeps its coins).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace tf {

// One bound call of an event (a record in layouts).
struct EventBinding {
    static constexpr const char* kTypeName = "EventBinding";

    Ref<GameObject> target;  // the object whose component is called
    std::string component;   // component type name, as layouts write it ("LvlUI")
    std::string method;      // a reflected method of that type ("ContinueToNextLevel")
    Argument argument;       // none, or the one value passed to the method

    static void Reflect(RecordBuilder<EventBinding>& r);
};

class Event {
public:
    std::vector<EventBinding> bindings;  // set by layouts; called first, in order

    // ---- Code listeners ----
    void AddListener(std::function<void()> listener);  // called after the bindings, in order added
    void RemoveAllListeners();                         // code listeners only; bindings stay

    // ---- Calling ----
    void Invoke() const;  // every binding, then every listener
    // The same, naming owner and eventName in error lines ("Canvas/Next/Button.onClick[0]: ...");
    // bindings without an argument of their own receive value (a slider's new value).
    void InvokeFrom(const Component* owner, const char* eventName, const Argument& value = {}) const;

    // ---- Checking layouts ----
    // "" when every binding has a live target carrying the component, and the method exists and
    // accepts the argument; else a message naming the first bad binding.
    std::string Validate() const;

    // Layouts write an event as a list of bindings; copying copies the bindings only.
    static void DescribeValueType(ValueType& type);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace tf
