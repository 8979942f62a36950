#pragma once
// The layout reader behind Assets: parses asset files and builds what their documents describe.
// Every problem is collected with its JSON path; a document with problems throws AssetError and
// leaves nothing built.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"

namespace tf::detail {

using json = nlohmann::json;

// Reads and parses a file under the assets root, refusing nesting deeper than Assets::kMaxDepth
// and numbers beyond a double's range.
json ParseFile(const std::string& path);

// The same checks and errors without building the document (far cheaper for a large level): adds
// to `named` the .json paths its "prefab" and "asset" keys name, in document order.
void ScanNamedLayouts(const std::string& path, std::vector<std::string>& named);
// The same over the file's text, read already.
void ScanNamedLayouts(const std::string& path, const std::string& text, std::vector<std::string>& named);

// Throws unless `doc` is an object whose "type" is `expected`.
void CheckType(const json& doc, const std::string& path, const char* expected);

// The pending (not yet awake) root of a prefab document; the caller makes it a template.
GameObject* ReadPrefab(const json& doc, const std::string& path);

// The pending roots of a scene document; the caller commits them.
std::vector<GameObject*> ReadScene(const json& doc, const std::string& path);

// Fills `value`, of record type `type`, from a record document.
void ReadRecord(const json& doc, const std::string& path, const ValueType& type, void* value);

}  // namespace tf::detail
