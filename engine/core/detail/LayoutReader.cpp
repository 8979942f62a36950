// The layout reader: turns parsed JSON documents into objects, components and records, collecting
// every problem with its JSON path instead of stopping at the first.
#include "engine/core/detail/LayoutReader.h"

#include <cstring>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/NameLists.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tf::detail {

namespace {

// Builds the "got ..." half of a message. Scalars are dumped as JSON, so a string shows up with
// its quotes.
std::string Describe(const json& j) {
    // Containers are summarised, not dumped: a value may be a large or deeply nested tree.
    if (j.is_array()) return j.empty() ? "[]" : "a list of " + std::to_string(j.size());
    if (j.is_object()) return j.empty() ? "{}" : "an object";
    // The replace handler substitutes bytes that are not valid UTF-8; the default one would throw
    // out of the middle of an error report.
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    // Limits the text to 40 bytes: a 50-byte dump becomes its first 37 bytes plus the three dots.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// The finite test comes first because infinity equals its own floor and would otherwise count as
// whole.
bool IsWhole(double d) { return std::isfinite(d) && d == std::floor(d); }

// A JSON number as an int, false when it lies outside the int range (never wraps).
bool ToInt(const json& j, int& out) {
    // Unsigned values need their own branch: 18446744073709551615 read as int64_t would turn into
    // -1 and pass a range test.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(u);
        return true;
    }
    double d = j.is_number_integer() ? double(j.get<int64_t>()) : j.get<double>();
    // Both int limits are exact in a double, so the comparison is exact at the edges: -2147483648
    // passes, -2147483649 fails. The negated form also turns NaN away, since every comparison with
    // it is false. A fraction would be cut off by the cast below, so the caller rules fractions
    // out first.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return false;
    out = j.is_number_integer() ? int(j.get<int64_t>()) : int(d);
    return true;
}

constexpr float kMaxVectorComponent = 1e6f;  // what a vector's part may hold (a million metres or degrees)

// A JSON number as a finite float, false when it would become infinity.
bool ToFloat(const json& j, float& out) {
    // The caller must have checked that j is a number, as get throws on other types. On failure
    // out keeps its old value.
    double d = j.get<double>();
    // 1e39 is an ordinary double but lies above the largest float, about 3.4e38, so it is refused
    // here before the cast.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

// Thrown when a file nests deeper than Assets::kMaxDepth.
struct TooDeep {};

// One load of one file: collects problems instead of stopping at the first.
class Loader {
public:
    explicit Loader(std::string file) : file_(std::move(file)) {}

    // A {"ref"} waiting for the whole document to be built. slot points straight into the object
    // or list element being filled, so that memory must not move or be freed before ResolveRefs
    // writes the handle there.
    struct PendingRef {
        Handle* slot;
        std::string path;
        const TypeInfo* target;
        std::string where;
        GameObject* docRoot;  // nullptr: scene (first segment names a root)
    };

    // Records one line as "file: where: what", leaving out the middle part when where is empty.
    // Recording does not stop the load; the Read functions look at Failed at the end and throw the
    // whole list together.
    void Problem(const std::string& where, const std::string& what) {
        problems_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    bool Failed() const { return !problems_.empty(); }
    std::vector<std::string>& problems() { return problems_; }

    // ---- Values ----
    void ReadValue(const ValueType& type, const json& j, void* out, const std::string& where, GameObject* docRoot) {
        // Returns void, so a case can report and leave in one statement with "return expect(...)".
        // On that path the scalar cases leave the target value as it was.
        auto expect = [&](const char* what) {
            Problem(where, std::string("expected ") + what + ", got " + Describe(j));
        };
        switch (type.kind) {
            case ValueKind::Bool:
                if (!j.is_boolean()) return expect("true or false");
                *static_cast<bool*>(out) = j.get<bool>();
                return;
            case ValueKind::Int: {
                // A float literal counts as an integer when it has no fraction: 3.0 is taken as 3,
                // while 2.5 is refused.
                if (!j.is_number() || (j.is_number_float() && !IsWhole(j.get<double>()))) return expect("an integer");
                int v = 0;
                if (!ToInt(j, v)) return expect("an integer from -2147483648 to 2147483647");
                *static_cast<int*>(out) = v;
                return;
            }
            case ValueKind::Float: {
                if (!j.is_number()) return expect("a number");
                float v = 0;
                if (!ToFloat(j, v)) return expect("a number within the range of a float");
                *static_cast<float*>(out) = v;
                return;
            }
            case ValueKind::String:
                if (!j.is_string()) return expect("a string");
                *static_cast<std::string*>(out) = j.get<std::string>();
                return;
            case ValueKind::Vec2: ReadFloats(j, static_cast<float*>(out), 2, where); return;
            case ValueKind::Vec3: ReadFloats(j, static_cast<float*>(out), 3, where); return;
            case ValueKind::Vec4: ReadFloats(j, static_cast<float*>(out), 4, where); return;
            // Files give rotations as three Euler angles, not as four quaternion components. The
            // quaternion is written when all three were read.
            case ValueKind::Quat: {
                Vector3 e{};
                if (ReadFloats(j, &e.x, 3, where)) *static_cast<Quaternion*>(out) = Transform::FromEuler(e);
                return;
            }
            case ValueKind::Color: ReadColor(j, *static_cast<Color*>(out), where); return;
            // null resets the whole sprite, while a string replaces just its name and leaves the
            // other members alone.
            case ValueKind::Sprite:
                if (j.is_null()) {
                    *static_cast<Sprite*>(out) = {};
                } else if (!j.is_string()) {
                    expect("a sprite name");
                } else {
                    static_cast<Sprite*>(out)->name = j.get<std::string>();
                }
                return;
            // Accepts the exact name or the integer value of a listed entry. Anything else,
            // including a whole float such as 1.0 or an integer not in the list, falls through to
            // the message that lists the valid names.
            case ValueKind::Enum: {
                if (j.is_string()) {
                    for (auto& [name, v] : type.enumValues)
                        if (name == j.get<std::string>()) return type.enumSet(out, v);
                } else if (int n = 0; j.is_number_integer() && ToInt(j, n)) {
                    for (auto& [name, v] : type.enumValues)
                        if (v == n) return type.enumSet(out, v);
                }
                std::string names;
                for (auto& [name, v] : type.enumValues) names += (names.empty() ? "" : ", ") + name;
                return Problem(where, "expected one of " + names + ", got " + Describe(j));
            }
            case ValueKind::Ref: ReadRef(type, j, static_cast<Handle*>(out), where, docRoot); return;
            case ValueKind::List: {
                if (!j.is_array()) return expect("a list");
                // The list gets its final size before the first element is read. ReadRef stores
                // pointers into the elements, and growing the list step by step could move them
                // before ResolveRefs runs.
                type.listResize(out, j.size());
                for (size_t i = 0; i < j.size(); ++i)
                    ReadValue(*type.element, j[i], type.listAt(out, i), where + "[" + std::to_string(i) + "]", docRoot);
                return;
            }
            // Fields the JSON does not mention keep the value they already have, so defaults
            // survive.
            case ValueKind::Record: ReadFields(type.fields, j, out, where, docRoot, nullptr); return;
            case ValueKind::Argument: {
                // The tests run from narrow to wide. An integer that fits an int stays an int;
                // 3000000000 does not fit, so it goes on to the float test and is stored as a
                // float. 3.0 is a float literal and becomes a float as well.
                auto& a = *static_cast<Argument*>(out);
                if (j.is_null()) a.value = std::monostate{};
                else if (j.is_boolean()) a.value = j.get<bool>();
                else if (int n = 0; j.is_number_integer() && ToInt(j, n)) a.value = n;
                else if (float f = 0; j.is_number() && ToFloat(j, f)) a.value = f;
                else if (j.is_number()) expect("a number within the range of a float");
                else if (j.is_string()) a.value = j.get<std::string>();
                else if (j.is_object() && (j.contains("ref") || j.contains("asset"))) {
                    // The variant must hold a Handle before std::get can hand out its address.
                    // That address may be queued as a slot, so the value must not be reassigned
                    // until references are resolved. An Argument has no declared target type, so
                    // its reference is read as one to a GameObject.
                    a.value = Handle{};
                    ReadRef(*ValueTypeOf<Ref<GameObject>>(), j, &std::get<Handle>(a.value), where, docRoot);
                } else {
                    expect("a value or a reference");
                }
                return;
            }
        }
    }

    // Fields of a record or component: every key must name a field.
    void ReadFields(const std::vector<FieldInfo>& fields, const json& j, void* owner, const std::string& where,
                    GameObject* docRoot, const TypeInfo* type, Object* obj = nullptr) {
        if (!j.is_object()) {
            Problem(where, "expected an object, got " + Describe(j));
            return;
        }
        std::string at;  // one buffer for every field's place
        for (auto& [key, value] : j.items()) {
            if (key == "type" || key.starts_with("//")) continue;  // "//": a designer's comment
            if (where.empty()) at.assign(key);
            else at.assign(where).append(".").append(key);
            if (type) {
                // A component: the field may belong to a base class.
                const TypeInfo* owning = nullptr;
                const FieldInfo* f = nullptr;
                for (const TypeInfo* t = type; t && !f; t = t->base)
                    for (auto& fi : t->fields)
                        if (fi.name == key) {
                            f = &fi;
                            owning = t;
                            break;
                        }
                if (!f) {
                    Problem(at, "unknown field of " + type->name);
                    continue;
                }
                ReadValue(*f->type, value, f->access(owning->cast(obj)), at, docRoot);
                CheckName(*f, value, at);
            } else {
                auto it = std::find_if(fields.begin(), fields.end(),
                                       [&name = key](const FieldInfo& f) { return f.name == name; });
                if (it == fields.end()) {
                    Problem(at, "unknown field");
                    continue;
                }
                ReadValue(*it->type, value, it->access(owner), at, docRoot);
                CheckName(*it, value, at);
            }
        }
    }

    // A text field that names one of a kind (a sound) holds a name of that kind's list; every
    // picture field names a "sprite".
    void CheckName(const FieldInfo& f, const json& value, const std::string& at) {
        const char* kind = f.names ? f.names : f.type->kind == ValueKind::Sprite ? "sprite" : nullptr;
        if (!kind || !value.is_string()) return;
        std::string why = NameLists::Check(kind, value.get<std::string>(), f.besides ? f.besides : "");
        if (!why.empty()) Problem(at, why);
    }

    // suffix: the key under where (".position"); the place is spelled out only for a problem.
    bool ReadFloats(const json& j, float* out, int n, const std::string& base, std::string_view suffix = {}) {
        auto place = [&] { return suffix.empty() ? base : base + std::string(suffix); };
        if (!j.is_array() || int(j.size()) != n) {
            const std::string where = place();
            Problem(where, "expected a list of " + std::to_string(n) + " numbers, got " + Describe(j));
            return false;
        }
        float v[4];
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) {
                Problem(place(), "expected a list of " + std::to_string(n) + " numbers, got " + Describe(j));
                return false;
            }
            if (!ToFloat(j[i], v[i])) {
                Problem(place() + "[" + std::to_string(i) + "]",
                        "expected a number within the range of a float, got " + Describe(j[i]));
                return false;
            }
            // Positions, sizes and angles far beyond any level: physics and the camera lose all
            // precision there (a collider a 1e38 away never meets anything, and a fight never ends).
            if (std::fabs(v[i]) > kMaxVectorComponent) {
                Problem(place() + "[" + std::to_string(i) + "]",
                        "expected a number from -1000000 to 1000000, got " + Describe(j[i]));
                return false;
            }
        }
        std::copy(v, v + n, out);
        return true;
    }

    void ReadColor(const json& j, Color& c, const std::string& where) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s.size() == 7 || s.size() == 9) {
                // Checking every digit first means std::stoi below gets two valid hex digits and
                // cannot throw.
                if (s[0] == '#' && std::all_of(s.begin() + 1, s.end(), ::isxdigit)) {
                    // Turns the two digits at i into 0..1. For "#FF8000", hex(1) is 255/255 = 1,
                    // hex(3) is 128/255, about 0.502, and hex(5) is 0; with seven characters alpha
                    // is 1.
                    auto hex = [&](int i) { return float(std::stoi(s.substr(size_t(i), 2), nullptr, 16)) / 255.f; };
                    c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
                    return;
                }
            }
        } else if (float v[4] = {0, 0, 0, 1};
                   j.is_array() && (j.size() == 3 || j.size() == 4) &&
                   std::all_of(j.begin(), j.end(), [](const json& x) { return x.is_number(); })) {
            // With three numbers, v[3] keeps its initial 1, so the colour is opaque. Components
            // are not clamped: 2.0 is stored as 2.0.
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) ok = ok && ToFloat(j[i], v[i]);
            if (ok) {
                c = {v[0], v[1], v[2], v[3]};
                return;
            }
        }
        // Reached by every form not accepted above: a wrong length, a non-hex digit, a list of the
        // wrong size or a number beyond a float.
        Problem(where, "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\"), got " + Describe(j));
    }

    void ReadRef(const ValueType& type, const json& j, Handle* out, const std::string& where, GameObject* docRoot) {
        *out = {};
        // null is a valid way to say "no reference": the handle has just been cleared and nothing
        // is reported.
        if (j.is_null()) return;
        // The object must hold this one key, so a {"ref"} with an extra or misspelt neighbour is
        // refused instead of half understood.
        if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
            // Without a document root and outside a scene there is nothing a path could start
            // from. That is the case for ReadRecord.
            if (!docRoot && !inScene_) {
                Problem(where, "a {\"ref\"} needs a layout; use {\"asset\": \"...\"} here");
                return;
            }
            // Queued, not looked up: the path may name an object that comes later in the document
            // and does not exist yet.
            refs_.push_back({out, j["ref"].get<std::string>(), type.refTarget, where, docRoot});
            return;
        }
        if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
            std::string path = j["asset"].get<std::string>();
            GameObject* tmpl = nullptr;
            // Assets are loaded at once, since they do not depend on how far this document has
            // been built. If that fails, the asset's own problems are listed below this one,
            // indented by two spaces.
            try {
                tmpl = Assets::LoadPrefab(path);
            } catch (const AssetError& e) {
                Problem(where, "cannot load asset \"" + path + "\"");
                for (auto& p : e.problems()) problems_.push_back("  " + p);
                return;
            }
            // The handle refers to the loaded prefab itself; no copy is made for the reference.
            Object* o = Select(tmpl, *type.refTarget);
            if (!o) Problem(where, "asset \"" + path + "\" has no " + type.refTarget->name + " on its root");
            else *out = o->GetHandle();
            return;
        }
        Problem(where, "expected {\"ref\": \"path\"}, {\"asset\": \"file.json\"} or null, got " + Describe(j));
    }

    // Finds what a type name means on one object: the object itself for GameObject, its transform
    // for the Transform family, otherwise a matching component. Asking for RectTransform on an
    // object with a plain Transform gives nullptr.
    static Object* Select(GameObject* go, const TypeInfo& target) {
        if (target.IsA(TypeOf<GameObject>())) return go;
        if (&target == &TypeOf<Transform>() || target.IsA(TypeOf<Transform>())) {
            Transform& t = go->transform();
            return t.Type().IsA(target) ? &t : nullptr;
        }
        return go->GetComponent(target);
    }

    // Must run after the last BuildNode and before ValidateBuilt, so that the checks see filled
    // references. sceneRoots is used for references without a docRoot; a prefab passes an empty
    // list.
    void ResolveRefs(const std::vector<GameObject*>& sceneRoots) {
        for (auto& r : refs_) {
            GameObject* found = nullptr;
            if (r.docRoot) {
                // An empty path or "." means the document's own root, which Find would have to
                // look for among its children.
                if (r.path.empty() || r.path == ".") found = r.docRoot;
                else if (Transform* t = r.docRoot->transform().Find(r.path)) found = &t->gameObject();
            } else {
                // In a scene the first segment picks the root: "Canvas/Panel/Button" looks for the
                // root "Canvas", then for "Panel/Button" below it. Without a slash, substr(0,
                // npos) is the whole path and the root itself is the target.
                std::string_view p = r.path;
                size_t slash = p.find('/');
                std::string_view first = p.substr(0, slash);
                for (GameObject* root : sceneRoots)
                    if (root->name == first) {
                        // The first root of that name decides. If the rest of the path is not
                        // found below it, a later root of the same name is not tried.
                        if (slash == std::string_view::npos) found = root;
                        else if (Transform* t = root->transform().Find(p.substr(slash + 1))) found = &t->gameObject();
                        break;
                    }
            }
            if (!found) {
                Problem(r.where, "no object at \"" + r.path + "\"");
                continue;
            }
            Object* o = Select(found, *r.target);
            if (!o) {
                Problem(r.where, "\"" + r.path + "\" has no " + r.target->name);
                continue;
            }
            *r.slot = o->GetHandle();
        }
        refs_.clear();
    }

    // ---- Layout nodes ----
    GameObject* BuildNode(const json& j, Transform* parent, const std::string& where, GameObject* docRoot) {
        // Builds one node and everything below it, still pending. nullptr means that nothing was
        // created for this node, so there is nothing to discard; its children are then not read.
        // Later problems are recorded and the object is still returned, so one load reports faults
        // throughout the tree.
        if (!j.is_object()) {
            Problem(where, "expected an object node, got " + Describe(j));
            return nullptr;
        }
        World& world = World::Current();
        GameObject* go = nullptr;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) {
                Problem(where + ".prefab", "expected a file path");
                return nullptr;
            }
            std::string path = j["prefab"].get<std::string>();
            GameObject* tmpl = nullptr;
            try {
                tmpl = Assets::LoadPrefab(path);
            } catch (const AssetError& e) {
                Problem(where + ".prefab", "cannot load \"" + path + "\"");
                for (auto& p : e.problems()) problems_.push_back("  " + p);
                return nullptr;
            }
            go = world.InstantiatePending(*tmpl, parent);
        } else {
            // A name that is not a string is reported by ReadNodeHeader.
            auto it = j.find("name");
            std::string name = it != j.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
            // Whether an object gets a RectTransform is settled here by the mere presence of
            // "rect"; ReadNodeHeader fills in its fields afterwards. A prefab copy keeps the kind
            // of transform its prefab has.
            go = world.CreatePending(name, parent, j.contains("rect"));
        }
        // The first node of a prefab becomes the start of all paths in that document. Children
        // receive it unchanged, and so do nested prefab nodes, so their "set" references are paths
        // in the outer document.
        if (!docRoot && !inScene_) docRoot = go;  // in a scene, paths start at a root object
        ReadNodeHeader(j, *go, where);

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Problem(where + ".components", "expected a list");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    AddComponentFrom((*it)[i], *go, where + ".components[" + std::to_string(i) + "]", docRoot);
        }
        // Runs after "components" and before "children": overrides can reach components this node
        // has just added, but a child path finds the prefab's own children, not those listed in
        // this node.
        if (auto it = j.find("set"); it != j.end()) ApplyOverrides(*it, *go, where + ".set", docRoot);
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Problem(where + ".children", "expected a list");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    BuildNode((*it)[i], &go->transform(), where + ".children[" + std::to_string(i) + "]", docRoot);
        }
        // The keys a node may have. A key newly read in BuildNode or ReadNodeHeader must be added
        // here too, or every file using it fails to load.
        static const char* kKeys[] = {"name", "tag",        "active",   "position", "rotation", "scale",
                                      "rect", "components", "children", "prefab",   "set"};
        for (auto& [key, v] : j.items())
            if (std::find_if(std::begin(kKeys), std::end(kKeys), [&name = key](const char* k) { return name == k; }) ==
                    std::end(kKeys) &&
                !key.starts_with("//"))
                Problem(where + "." + key, "unknown key of an object node");
        return go;
    }

    void ReadNodeHeader(const json& j, GameObject& go, const std::string& where) {
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) go.name = it->get<std::string>();
            else Problem(where + ".name", "expected a string");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) go.tag = it->get<std::string>();
            else Problem(where + ".tag", "expected a string");
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) go.SetActive(it->get<bool>());
            else Problem(where + ".active", "expected true or false");
        }
        Transform& t = go.transform();
        Vector3 v;
        if (auto it = j.find("position"); it != j.end())
            if (ReadFloats(*it, &v.x, 3, where, ".position")) t.SetLocalPosition(v);
        if (auto it = j.find("rotation"); it != j.end())
            if (ReadFloats(*it, &v.x, 3, where, ".rotation")) t.SetLocalEulerAngles(v);
        if (auto it = j.find("scale"); it != j.end()) {
            float f = 0;
            if (it->is_number() && ToFloat(*it, f)) t.SetLocalScale(Vector3(f));
            else if (it->is_number())
                Problem(where + ".scale", "expected a number within the range of a float, got " + Describe(*it));
            else if (ReadFloats(*it, &v.x, 3, where, ".scale")) t.SetLocalScale(v);
        }
        if (auto it = j.find("rect"); it != j.end()) {
            if (!t.Type().IsA(TypeOf<RectTransform>())) {
                Problem(where + ".rect", "this object has no RectTransform (its prefab root is not a UI element)");
            } else {
                ReadFields({}, *it, nullptr, where + ".rect", nullptr, &t.Type(), &t);
            }
        }
    }

    void AddComponentFrom(const json& j, GameObject& go, const std::string& where, GameObject* docRoot) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            Problem(where, "expected a component {\"type\": \"Name\", fields...}");
            return;
        }
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // A type that is registered but has no create function cannot be added from a file and is
        // reported as unknown as well.
        if (!type || !type->create) {
            Problem(where + ".type", "unknown component type \"" + typeName + "\"");
            return;
        }
        Component* c = nullptr;
        // Each object already has its one transform from creation, so a second must not be added
        // as a component.
        if (type->IsA(TypeOf<Transform>())) {
            Problem(where + ".type", "the transform is set by the node's position/rotation/scale/rect");
            return;
        }
        c = go.AddComponent(*type);  // pending: no callbacks yet
        ReadFields({}, j, nullptr, where, docRoot, type, c);
        // Noted for ValidateBuilt, because a check on the fields has to wait until references are
        // resolved.
        built_.push_back({c, where});
    }

    void ApplyOverrides(const json& j, GameObject& go, const std::string& where, GameObject* docRoot) {
        if (!j.is_object()) {
            Problem(where, "expected an object of \"Type\" or \"Child/Path:Type\" keys");
            return;
        }
        // Each key is "Type" or "Child/Path:Type", split at the last colon: "Body/Arm:Light" gives
        // the path "Body/Arm" and the type "Light". Since the last colon counts, a colon inside an
        // object name stays part of the path.
        for (auto& [key, fields] : j.items()) {
            std::string at = where + "." + key;
            std::string path, typeName = key;
            if (auto colon = key.rfind(':'); colon != std::string::npos) {
                path = key.substr(0, colon);
                typeName = key.substr(colon + 1);
            }
            GameObject* target = &go;
            if (!path.empty()) {
                Transform* t = go.transform().Find(path);
                if (!t) {
                    Problem(at, "no child \"" + path + "\" in the prefab");
                    continue;
                }
                target = &t->gameObject();
            }
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) {
                Problem(at, "unknown component type \"" + typeName + "\"");
                continue;
            }
            // Going through Select lets an override address the transform too, which
            // AddComponentFrom refuses.
            Object* o = Select(target, *type);
            if (!o) {
                Problem(at, "no " + typeName + " on \"" + (path.empty() ? target->name : path) + "\"");
                continue;
            }
            ReadFields({}, fields, nullptr, at, docRoot, type, o);
            // An overridden component is checked again with its new values, even though it came
            // from a prefab. The cast filters out a target that is not a component, such as the
            // GameObject itself.
            if (auto* c = dynamic_cast<Component*>(o)) built_.push_back({c, at});
        }
    }

    // Runs each noted component's check and reports a non-empty answer at the JSON path where its
    // fields were set. The pointers in built_ must still be alive, so this comes before any
    // Discard.
    void ValidateBuilt() {
        for (auto& [c, where] : built_) {
            for (const TypeInfo* t = &c->Type(); t; t = t->base)
                if (t->validate) {
                    std::string msg = t->validate(c);
                    if (!msg.empty()) Problem(where, msg);
                    break;  // the most derived check covers its bases
                }
        }
        built_.clear();
    }

    // Set by ReadScene before the first BuildNode. It leaves docRoot null for scene nodes, which
    // makes ResolveRefs start their paths at the scene's roots.
    bool inScene_ = false;

private:
    std::string file_;
    std::vector<std::string> problems_;
    std::vector<PendingRef> refs_;
    std::vector<std::pair<Component*, std::string>> built_;
};

}  // namespace

// Throws TooDeep when the text opens more than Assets::kMaxDepth lists and objects inside one
// another. One pass over the bytes, strings and comments skipped as the parser skips them; text
// that is not JSON is left to the parser to report.
void CheckDepth(std::string_view text) {
    int open = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '"': {
                // To the closing quote: the first quote after an even run of backslashes (memchr
                // skips the string's bytes much faster than a byte loop).
                const size_t open_at = i;
                for (;;) {
                    const void* q =
                        i + 1 < text.size() ? std::memchr(text.data() + i + 1, '"', text.size() - i - 1) : nullptr;
                    if (!q) return;  // unterminated: the parser reports it
                    i = size_t(static_cast<const char*>(q) - text.data());
                    size_t slashes = 0;
                    while (i - slashes - 1 > open_at && text[i - slashes - 1] == '\\') ++slashes;
                    if (slashes % 2 == 0) break;
                }
                break;
            }
            case '/':
                if (i + 1 < text.size() && text[i + 1] == '/') {
                    i = text.find('\n', i);
                    if (i == std::string_view::npos) return;
                } else if (i + 1 < text.size() && text[i + 1] == '*') {
                    i = text.find("*/", i + 2);
                    if (i == std::string_view::npos) return;
                    ++i;
                }
                break;
            case '[':
            case '{':
                if (open >= Assets::kMaxDepth) throw TooDeep{};
                ++open;
                break;
            case ']':
            case '}':
                if (open > 0) --open;
                break;
            default: break;
        }
    }
}

namespace {

// Runs parse over the file's text, depth checked first, and words its failures as the loader does.
// Every reader of a document walks it recursively; refusing deep nesting before parsing bounds
// those walks (and the stack they use) before any of them starts. Not with a parser callback: a
// callback makes the parser's time grow with the square of a list's length.
template <class Parse>
auto Guarded(const std::string& path, const std::string& text, Parse&& parse) {
    try {
        CheckDepth(text);
        return parse();
    } catch (const TooDeep&) {
        throw AssetError(
            {path + ": nested deeper than " + std::to_string(Assets::kMaxDepth) + " levels of lists and objects"});
    } catch (const json::out_of_range& e) {
        // A number literal beyond the range of a double ("1e400").
        std::string what = e.what();
        auto pos = what.find(']');
        throw AssetError({path + ": invalid JSON (" + (pos == std::string::npos ? what : what.substr(pos + 2)) + ")"});
    } catch (const json::parse_error& e) {
        // nlohmann reports a byte offset; give the line and column a designer can find.
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') ++line, col = 1;
            else ++col;
        }
        std::string what = e.what();
        auto pos = what.find("syntax error");
        throw AssetError({path + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
                          ": invalid JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")"});
    }
}

// Reads a document without building it: the string values of "prefab" and "asset" keys that name
// .json files, in document order. A parse error is thrown as the parser words it.
struct NamedLayoutsScan : nlohmann::json_sax<json> {
    std::vector<std::string>* named = nullptr;
    bool named_key = false;
    bool null() override { return named_key = false, true; }
    bool boolean(bool) override { return named_key = false, true; }
    bool number_integer(number_integer_t) override { return named_key = false, true; }
    bool number_unsigned(number_unsigned_t) override { return named_key = false, true; }
    bool number_float(number_float_t, const string_t&) override { return named_key = false, true; }
    bool string(string_t& value) override {
        if (named_key && value.size() > 5 && value.ends_with(".json")) named->push_back(value);
        named_key = false;
        return true;
    }
    bool binary(binary_t&) override { return named_key = false, true; }
    bool start_object(std::size_t) override { return named_key = false, true; }
    bool key(string_t& k) override {
        named_key = k == "prefab" || k == "asset";
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return named_key = false, true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (const auto* p = dynamic_cast<const json::parse_error*>(&e)) throw *p;
        if (const auto* r = dynamic_cast<const json::out_of_range*>(&e)) throw *r;
        throw json::parse_error::create(101, 0, e.what(), nullptr);
    }
};

}  // namespace

json ParseFile(const std::string& path) {
    const std::string text = Assets::ReadText(path);
    return Guarded(path, text, [&] { return json::parse(text, nullptr, true, true); });
}

void ScanNamedLayouts(const std::string& path, std::vector<std::string>& named) {
    ScanNamedLayouts(path, Assets::ReadText(path), named);
}

void ScanNamedLayouts(const std::string& path, const std::string& text, std::vector<std::string>& named) {
    Guarded(path, text, [&] {
        NamedLayoutsScan scan;
        scan.named = &named;
        return json::sax_parse(text, &scan, json::input_format_t::json, true, true);
    });
}

// Stops at once with a single problem instead of collecting: if the document is of another type,
// messages about its fields would only mislead.
void CheckType(const json& doc, const std::string& path, const char* expected) {
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw AssetError({path + ": expected an object with \"type\": \"" + expected + "\""});
    if (doc["type"].get<std::string>() != expected)
        throw AssetError(
            {path + ": type: expected \"" + expected + "\", got \"" + doc["type"].get<std::string>() + "\""});
}

// Builds the tree in the fixed order nodes, references, checks, and returns it still pending. doc
// must be an object with a "root" key, since operator[] on a const json requires the key to exist.
GameObject* ReadPrefab(const json& doc, const std::string& path) {
    World& world = World::Current();
    Loader loader(path);
    GameObject* root = nullptr;
    try {
        root = loader.BuildNode(doc["root"], nullptr, "root", nullptr);
        if (root) loader.ResolveRefs({});
        loader.ValidateBuilt();
    } catch (...) {
        if (root) world.Discard(root);
        throw;
    }
    // One problem is enough to reject the whole tree. The objects are freed without callbacks, and
    // the exception carries every message collected.
    if (loader.Failed()) {
        if (root) world.Discard(root);
        throw AssetError(std::move(loader.problems()));
    }
    return root;
}

// Returns the scene's roots in document order, still pending, so the caller decides when they are
// committed.
std::vector<GameObject*> ReadScene(const json& doc, const std::string& path) {
    World& world = World::Current();
    Loader loader(path);
    loader.inScene_ = true;
    std::vector<GameObject*> roots;
    auto discard = [&] {
        for (GameObject* r : roots) world.Discard(r);
    };
    try {
        auto it = doc.find("objects");
        if (it == doc.end() || !it->is_array()) {
            loader.Problem("objects", "expected a list of object nodes");
        } else {
            // Nodes that could not be created are left out, so roots holds no nulls for
            // ResolveRefs and Discard to trip over.
            for (size_t i = 0; i < it->size(); ++i)
                if (GameObject* g = loader.BuildNode((*it)[i], nullptr, "objects[" + std::to_string(i) + "]", nullptr))
                    roots.push_back(g);
        }
        // Waits until all roots exist, so an object in the first root can refer to one in the
        // last.
        loader.ResolveRefs(roots);
        loader.ValidateBuilt();
    } catch (...) {
        discard();
        throw;
    }
    if (loader.Failed()) {
        discard();
        throw AssetError(std::move(loader.problems()));
    }
    return roots;
}

// Fills a plain record without creating objects. References inside must be {"asset"} ones; a
// {"ref"} is reported, so nothing is queued and ResolveRefs is not needed. Valid fields are
// written as they are read, so after a throw value may be partly filled.
void ReadRecord(const json& doc, const std::string& path, const ValueType& type, void* value) {
    Loader loader(path);
    loader.ReadFields(type.fields, doc, value, "", nullptr, nullptr);
    if (loader.Failed()) throw AssetError(std::move(loader.problems()));
}

}  // namespace tf::detail
