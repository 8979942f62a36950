/*
 * Turns controller JSON into a checked AnimatorController and keeps the outcome per path. Parse
 * reads parameters, then states, then transitions, because conditions refer to parameters by name
 * and transitions refer to states by name; both become indices on the way. The helpers stop at the
 * first problem by throwing BadData, which Parse turns into an error result, so a half-filled
 * controller is not handed out. Load puts a process-wide cache in front of this, guarded by one
 * mutex.
 */
#include "engine/motion/AnimatorControllerLoader.h"

#include "engine/core/Assets.h"

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/motion/detail/ProceduralClips.h"

namespace tf {

namespace {

using Json = nlohmann::json;

// Thrown inside the parser with "<json path>: <what>"; caught once at the top.
struct BadData {
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw BadData{(path.empty() ? std::string("top level") : path) + ": " + what};
}

// Builds the path shown in messages: "states[2]" and "clip" give "states[2].clip", while an empty
// path gives the key alone, without a leading dot.
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Scalars are shown by value, but lists and objects only by kind, so a message does not swell when
// a large subtree sits in the wrong place. Numbers take the default branch.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "\"" + j.get<std::string>() + "\"";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return j.dump();
    }
}

// Rejects keys outside the list, so a misspelt optional key such as "lop" is reported and not
// silently replaced by its default. Whether a listed key is present is left to the readers below.
void ExpectObject(const Json& j, const std::string& path, std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail(path, "expected an object, found " + Describe(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
            Fail(Join(path, it.key()), "unknown key; expected one of " + list);
        }
    }
}

// The pointer aims into obj, so it is good only while the parsed document lives. A key holding
// null is still found, which makes the optional readers refuse an explicit null where a missing
// key would get the fallback.
const Json* Find(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// An empty string fails just like a wrong type, so callers can rely on at least one character.
std::string RequireString(const Json& obj, const std::string& path, const char* key, const char* expected) {
    const Json* v = Find(obj, key);
    if (!v) Fail(Join(path, key), std::string("missing; expected ") + expected);
    if (!v->is_string() || v->get<std::string>().empty())
        Fail(Join(path, key), std::string("expected ") + expected + ", found " + Describe(*v));
    return v->get<std::string>();
}

// The fallback covers only a missing key; a wrong type is an error. Whole numbers are accepted
// too, and range checks are left to the caller.
float OptionalNumber(const Json& obj, const std::string& path, const char* key, float fallback) {
    const Json* v = Find(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(Join(path, key), "expected a number, found " + Describe(*v));
    return v->get<float>();
}

bool OptionalBool(const Json& obj, const std::string& path, const char* key, bool fallback) {
    const Json* v = Find(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(Join(path, key), "expected true or false, found " + Describe(*v));
    return v->get<bool>();
}

const Json& OptionalList(const Json& obj, const std::string& path, const char* key) {
    // The static array gives a missing key something to refer to after the function returns, so
    // callers can loop over the result without a null test.
    static const Json empty = Json::array();
    const Json* v = Find(obj, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(Join(path, key), "expected a list, found " + Describe(*v));
    return *v;
}

void ParseParameters(const Json& root, AnimatorController& c) {
    const Json& list = OptionalList(root, "", "parameters");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = Index("parameters", i);
        const Json& p = list[i];
        ExpectObject(p, path, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = RequireString(p, path, "name", "a parameter name");
        // Only earlier entries are in c at this point, so a match means a duplicate. Conditions
        // find parameters by name and would reach just the first of two.
        if (c.FindParameter(param.name) >= 0)
            Fail(Join(path, "name"), "a second parameter named \"" + param.name + "\"");
        std::string type = RequireString(p, path, "type", "\"bool\", \"trigger\", \"float\" or \"int\"");
        if (type == "bool") param.type = AnimatorParameterType::Bool;
        else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
        else if (type == "float") param.type = AnimatorParameterType::Float;
        else if (type == "int") param.type = AnimatorParameterType::Int;
        else
            Fail(Join(path, "type"),
                 "unknown type \"" + type + "\"; expected \"bool\", \"trigger\", \"float\" or \"int\"");
        if (const Json* d = Find(p, "default")) {
            std::string dpath = Join(path, "default");
            // The type was settled above, whatever the key order in the file, and decides which
            // field takes the default. The other default fields keep their initial values.
            switch (param.type) {
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    if (!d->is_boolean()) Fail(dpath, "expected true or false, found " + Describe(*d));
                    param.defaultBool = d->get<bool>();
                    break;
                case AnimatorParameterType::Float:
                    if (!d->is_number()) Fail(dpath, "expected a number, found " + Describe(*d));
                    param.defaultFloat = d->get<float>();
                    break;
                case AnimatorParameterType::Int:
                    // The JSON library stores 3.0 as floating point, so it is refused here while 3
                    // passes.
                    if (!d->is_number_integer()) Fail(dpath, "expected a whole number, found " + Describe(*d));
                    param.defaultInt = d->get<int>();
                    break;
            }
        }
        c.parameters.push_back(std::move(param));
    }
}

void ParseStates(const Json& root, AnimatorController& c) {
    const Json* list = Find(root, "states");
    // Unlike parameters and transitions, this list is required and may not be empty, since
    // defaultState has to name one of its entries.
    if (!list) Fail("states", "missing; expected a list of states");
    if (!list->is_array() || list->empty())
        Fail("states", "expected a list of at least one state, found " + Describe(*list));
    for (size_t i = 0; i < list->size(); ++i) {
        std::string path = Index("states", i);
        const Json& s = (*list)[i];
        ExpectObject(s, path, {"name", "clip", "loop", "length", "speed"});
        AnimatorState state;
        state.name = RequireString(s, path, "name", "a state name");
        // ParseTransitions tests for this word before it looks up states, so a state with this
        // name could not be chosen as a source.
        if (state.name == "Any")
            Fail(Join(path, "name"), "\"Any\" names every state in transitions; pick another name");
        if (c.FindState(state.name) >= 0) Fail(Join(path, "name"), "a second state named \"" + state.name + "\"");
        state.clip = RequireString(s, path, "clip", "a clip name");
        if (!IsProceduralClip(state.clip))
            Fail(Join(path, "clip"), "unknown clip \"" + state.clip + "\"; expected one of " + ProceduralClipList());
        state.loop = OptionalBool(s, path, "loop", true);
        state.length = OptionalNumber(s, path, "length", 1);
        // exitTime is a fraction of this length, so zero is refused here, whereas a speed of zero
        // is accepted below.
        if (!(state.length > 0)) Fail(Join(path, "length"), "expected a length above 0 seconds");
        state.speed = OptionalNumber(s, path, "speed", 1);
        if (!(state.speed >= 0)) Fail(Join(path, "speed"), "expected a speed of 0 or more");
        c.states.push_back(std::move(state));
    }
}

// Ties one condition to a parameter already in c and checks that the mode suits its type. For
// example, "greater" on a bool fails with a path such as "transitions[0].conditions[1].mode".
AnimatorCondition ParseCondition(const Json& j, const std::string& path, const AnimatorController& c) {
    ExpectObject(j, path, {"param", "mode", "value"});
    AnimatorCondition cond;
    std::string name = RequireString(j, path, "param", "a parameter name");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) Fail(Join(path, "param"), "no parameter named \"" + name + "\" in parameters");
    std::string mode = RequireString(j, path, "mode", "\"true\", \"false\", \"trigger\", \"greater\" or \"less\"");
    AnimatorParameterType type = c.parameters[size_t(cond.parameter)].type;
    // Fail does not return, so once this check is passed the mode and the parameter type are known
    // to agree.
    auto needs = [&](bool ok, const char* what) {
        if (!ok) Fail(Join(path, "mode"), "\"" + mode + "\" needs " + what + " parameter; \"" + name + "\" is not one");
    };
    if (mode == "true" || mode == "false") {
        cond.mode = mode == "true" ? AnimatorConditionMode::True : AnimatorConditionMode::False;
        needs(type == AnimatorParameterType::Bool, "a bool");
    } else if (mode == "trigger") {
        cond.mode = AnimatorConditionMode::Trigger;
        needs(type == AnimatorParameterType::Trigger, "a trigger");
    } else if (mode == "greater" || mode == "less") {
        cond.mode = mode == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
        needs(type == AnimatorParameterType::Float || type == AnimatorParameterType::Int, "a float or int");
    } else {
        Fail(Join(path, "mode"),
             "unknown mode \"" + mode + "\"; expected \"true\", \"false\", \"trigger\", \"greater\" or \"less\"");
    }
    // Read whatever the mode, so a wrongly typed value is reported even beside "true". When it is
    // left out, "greater" and "less" get a threshold of 0.
    cond.value = OptionalNumber(j, path, "value", 0);
    return cond;
}

// Needs the parameters and states in place. Transitions are appended in file order, and Finish
// keeps that order within each of its lists.
void ParseTransitions(const Json& root, AnimatorController& c) {
    const Json& list = OptionalList(root, "", "transitions");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = Index("transitions", i);
        const Json& t = list[i];
        ExpectObject(t, path, {"from", "to", "conditions", "exitTime", "duration"});
        AnimatorTransition tr;
        std::string from = RequireString(t, path, "from", "a state name or \"Any\"");
        // kAny and a failed FindState are both -1, so the word is handled apart from the lookup.
        // Without this split and the check below, a misspelt state name would pass as a transition
        // from any state.
        if (from == "Any") {
            tr.from = AnimatorTransition::kAny;
        } else {
            tr.from = c.FindState(from);
            if (tr.from < 0)
                Fail(Join(path, "from"), "no state named \"" + from + "\"; expected a state name or \"Any\"");
        }
        std::string to = RequireString(t, path, "to", "a state name");
        tr.to = c.FindState(to);
        if (tr.to < 0) Fail(Join(path, "to"), "no state named \"" + to + "\"");
        const Json& conds = OptionalList(t, path, "conditions");
        for (size_t k = 0; k < conds.size(); ++k)
            tr.conditions.push_back(ParseCondition(conds[k], Index(Join(path, "conditions"), k), c));
        // Null means the same as leaving the key out: hasExitTime stays false. A value of 0 is
        // different, since it sets the flag and so satisfies the check at the end of the loop even
        // without conditions.
        if (const Json* e = Find(t, "exitTime"); e && !e->is_null()) {
            if (!e->is_number())
                Fail(Join(path, "exitTime"), "expected null or a number from 0 to 1, found " + Describe(*e));
            tr.exitTime = e->get<float>();
            if (!(tr.exitTime >= 0 && tr.exitTime <= 1))
                Fail(Join(path, "exitTime"), "expected null or a number from 0 to 1");
            tr.hasExitTime = true;
        }
        tr.duration = OptionalNumber(t, path, "duration", 0);
        if (!(tr.duration >= 0)) Fail(Join(path, "duration"), "expected a duration of 0 seconds or more");
        // A transition that needs nothing would fire every frame.
        if (tr.conditions.empty() && !tr.hasExitTime) Fail(path, "a transition needs conditions or an exitTime");
        c.transitions.push_back(std::move(tr));
    }
}

std::string CleanParseError(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 2, ..." -> "parse error at line 2, ..."
    auto close = what.find("] ");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The 2 skips the bracket and the space; text of another shape comes back unchanged.
    return what.rfind("[json.exception", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

// The lock guards both other members. The transparent comparator lets Load search with a
// string_view without building a string, and root stays unset until SetAssetRoot is called.
struct Cache {
    std::mutex lock;
    std::map<std::string, AnimatorControllerLoad, std::less<>> entries;
    std::optional<std::string> root;
};
Cache& GetCache() {
    // A local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static Cache c;
    return c;
}

}  // namespace

// Works on text alone, without touching files or the cache. Bad data comes back as a null
// controller with a message that starts with the source name.
AnimatorControllerLoad AnimatorControllerLoader::Parse(std::string_view text, std::string_view source) {
    std::string src(source);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // syntax, or a number beyond the range of a double
        return {nullptr, src + ": invalid JSON: " + CleanParseError(e.what())};
    }
    auto c = std::make_shared<AnimatorController>();
    c->source = src;
    try {
        ExpectObject(root, "", {"type", "parameters", "defaultState", "states", "transitions"});
        const Json* type = Find(root, "type");
        if (!type) Fail("type", "missing; expected \"AnimatorController\"");
        if (!type->is_string() || type->get<std::string>() != "AnimatorController")
            Fail("type", "expected \"AnimatorController\", found " + Describe(*type));
        ParseParameters(root, *c);
        ParseStates(root, *c);
        // Has to follow ParseStates, because the name is turned into an index into the finished
        // state list.
        std::string def = RequireString(root, "", "defaultState", "the name of a state");
        c->defaultState = c->FindState(def);
        if (c->defaultState < 0) Fail("defaultState", "no state named \"" + def + "\"");
        ParseTransitions(root, *c);
    } catch (const BadData& bad) {
        return {nullptr, src + ": " + bad.message};
    } catch (const Json::exception& e) {
        // Exceptions from the JSON library while values are read also become an error result, with
        // the library's own text in place of a JSON path.
        return {nullptr, src + ": " + CleanParseError(e.what())};
    }
    // Transitions must be complete by now, and this is the last point where the controller can be
    // changed: the result holds it as const.
    c->Finish();
    return {std::move(c), ""};
}

void AnimatorControllerLoader::SetAssetRoot(std::string root) {
    Cache& cache = GetCache();
    std::lock_guard lock(cache.lock);
    cache.root = std::move(root);
    // Entries are keyed by asset path alone, so those read under the previous root would otherwise
    // answer for files under the new one.
    cache.entries.clear();
}

// Takes the cache lock itself, and std::mutex is not recursive, so it must not be called with that
// lock held. The root is returned as a copy.
std::string AnimatorControllerLoader::AssetRoot() {
    Cache& cache = GetCache();
    std::lock_guard lock(cache.lock);
    if (cache.root) return *cache.root;
    return Assets::Root().string();  // the game's assets folder, as the host set it
}

void AnimatorControllerLoader::ClearCache() {
    Cache& cache = GetCache();
    std::lock_guard lock(cache.lock);
    // Controllers already handed out stay alive through their shared pointers; only later loads
    // read the files again.
    cache.entries.clear();
}

AnimatorControllerLoad AnimatorControllerLoader::Load(std::string_view assetPath) {
    Cache& cache = GetCache();
    {
        // The lock ends with this block, so reading and parsing do not hold up other threads, and
        // AssetRoot can take it in turn.
        std::lock_guard lock(cache.lock);
        auto it = cache.entries.find(assetPath);
        if (it != cache.entries.end()) return it->second;
    }
    AnimatorControllerLoad result;
    try {
        // Inside the assets folder, a regular file of bounded size, like every other asset.
        result = Parse(Assets::ReadFileUnder(AssetRoot(), assetPath), assetPath);
    } catch (const AssetError& e) {
        result.error = e.what();
    }
    std::lock_guard lock(cache.lock);
    // Two threads may both miss and parse the same path. emplace keeps the entry that arrived
    // first, and the later thread still returns its own result, a separate controller object.
    cache.entries.emplace(std::string(assetPath), result);
    return result;
}

}  // namespace tf
