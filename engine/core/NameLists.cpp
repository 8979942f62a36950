/*
 * Keeps one list of names per kind in a process-wide map, sorted by Set because Check looks names
 * up by binary search.
 */
#include "engine/core/NameLists.h"

#include <algorithm>
#include <map>

namespace tf {

namespace {
std::map<std::string, std::vector<std::string>, std::less<>>& Lists() {
    static std::map<std::string, std::vector<std::string>, std::less<>> lists;
    return lists;
}
}  // namespace

void NameLists::Set(const std::string& kind, std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    Lists()[kind] = std::move(names);
}

void NameLists::Clear(const std::string& kind) { Lists().erase(kind); }

// A kind set to an empty list still has an entry, so it rejects every name but the empty one and
// besides.
std::string NameLists::Check(std::string_view kind, std::string_view name, std::string_view besides) {
    if (name.empty() || (!besides.empty() && name == besides)) return "";
    auto it = Lists().find(kind);
    if (it == Lists().end() || std::binary_search(it->second.begin(), it->second.end(), name)) return "";
    return "no " + std::string(kind) + " named \"" + std::string(name) + "\"";
}

}  // namespace tf
