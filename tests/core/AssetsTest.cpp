#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "TestWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Singleton.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

enum class Mode { Calm, Angry };
}  // namespace
// A specialization must be declared in a namespace that encloses the primary template, so the
// anonymous namespace is closed before it and reopened after it. The numbers have to equal the
// enumerators' values: "Angry" gives 1, which is Mode::Angry.
template <>
struct EnumInfo<Mode> {
    static std::vector<std::pair<std::string, int>> Entries() { return {{"Calm", 0}, {"Angry", 1}}; }
};
namespace {

// kTypeName is the string a file's "type" carries when the whole file is a Row. Inside
// TestConfig::rows the entries need no "type", since the field already fixes it.
struct Row {
    static constexpr const char* kTypeName = "Row";
    int value = 0;
    Color color;
    static void Reflect(RecordBuilder<Row>& r) { r.Field("value", &Row::value).Field("color", &Row::color); }
};

// Covers a list of records, a plain number and a reference to another asset. level ends up
// pointing at the shared prefab template, not at a copy in the scene.
struct TestConfig {
    static constexpr const char* kTypeName = "TestConfig";
    std::vector<Row> rows;
    float speed = 0;
    Ref<GameObject> level;
    static void Reflect(RecordBuilder<TestConfig>& r) {
        r.Field("rows", &TestConfig::rows).Field("speed", &TestConfig::speed).Field("level", &TestConfig::level);
    }
};

class Foe : public Behaviour {
    TF_OBJECT(Foe, Behaviour)
public:
    // The default differs from the 8 in the prefab and the 16 in the scene override, so a value
    // that was not applied shows up in the tests.
    int value = 2;
    Mode mode = Mode::Calm;
    Ref<Transform> plate;
    Ref<Foe> buddy;
    std::vector<float> weights;
    Vector3 offset{0, 0, 0};
    // Records whether plate was already set when Awake ran. It is left out of Reflect because it
    // is a result of the run, not data from a file.
    bool awakeSawPlate = false;
    void Awake() override { awakeSawPlate = bool(plate); }
    // An empty string means the component is valid. Other text becomes a load problem placed at
    // the component, not at one field: value -1 gives "objects[0].components[0]: value must not be
    // negative".
    std::string Validate() const { return value < 0 ? "value must not be negative" : ""; }
    static void Reflect(TypeBuilder<Foe>& t) {
        t.Field("value", &Foe::value)
            .Field("mode", &Foe::mode)
            .Field("plate", &Foe::plate)
            .Field("buddy", &Foe::buddy)
            .Field("weights", &Foe::weights)
            .Field("offset", &Foe::offset);
    }
};

class AssetsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The result is not needed. The call builds the type description of Foe before a file
        // refers to it by the string "Foe".
        TypeOf<Foe>();
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        root_ = fs::temp_directory_path() / ("twofold_assets_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder with the same name, and stray files in it
        // would change what CheckAll and LoadAll find.
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefabs");
        fs::create_directories(root_ / "resources");
        Assets::SetRoot(root_);
        // Records stay loaded between calls, so without this a test could receive those of the
        // test before it.
        Resources::Clear();
    }
    void TearDown() override {
        // Records may hold references to objects, so they are released while the world still
        // stands. The folder goes last.
        Resources::Clear();
        TestWorld::TearDown();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load. The parent folder must already exist, because opening a stream creates none.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    // Returns the problems of an AssetError, or an empty list when fn finishes normally. Any other
    // exception passes through and fails the test.
    std::vector<std::string> ErrorsOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const AssetError& e) {
            return e.problems();
        }
        return {};
    }
    fs::path root_;
};

// The component comes before the children in the text, yet its plate refers to the child "Plate".
// The loader therefore has to resolve references after the whole tree is built.
const char* kFoe = R"({"type": "Prefab", "root": {
    "name": "Foe", "tag": "Enemy", "position": [0, 0, 30],
    "components": [{"type": "Foe", "value": 8, "mode": "Angry", "plate": {"ref": "Plate"}, "weights": [1, 2.5]}],
    "children": [{"name": "Plate", "position": [0, 2, 0]}]}})";

TEST_F(AssetsTest, PrefabLoadsAsTemplateAndInstancesCopyIt) {
    Write("prefabs/foe.json", kFoe);
    GameObject* tmpl = Assets::LoadPrefab("prefabs/foe.json");
    EXPECT_TRUE(tmpl->IsTemplate());
    // The template's id is derived from its path, so it does not depend on the order in which
    // assets are loaded.
    EXPECT_EQ(tmpl->GetInstanceID(), Assets::StableId("prefabs/foe.json"));
    EXPECT_EQ(FindObjectOfType<Foe>(), nullptr) << "templates are not in the scene";
    EXPECT_EQ(Assets::LoadPrefab("prefabs/foe.json"), tmpl) << "loaded once";

    GameObject* copy = Instantiate(*tmpl);
    auto* foe = copy->GetComponent<Foe>();
    EXPECT_EQ(foe->value, 8);
    EXPECT_EQ(foe->mode, Mode::Angry);
    EXPECT_EQ(foe->weights, (std::vector<float>{1, 2.5f}));
    // The copy's plate must be the copy's own child. Pointing at the template's "Plate" would mean
    // the reference was copied without being remapped.
    EXPECT_EQ(foe->plate.Get(), copy->transform().Find("Plate"));
    // Awake may use references, so Instantiate has to remap them before it calls Awake.
    EXPECT_TRUE(foe->awakeSawPlate);
    EXPECT_EQ(copy->tag, "Enemy");
}

// A file read ahead is built from what was read then; a broken one still fails where it is built,
// naming the file; another file's load leaves the one read ahead for its own build.
TEST_F(AssetsTest, APrefabReadAheadBuildsLaterAsIfReadThen) {
    Write("prefabs/foe.json", kFoe);
    const size_t objects = world().ObjectCount();
    Assets::ReadPrefabAhead("prefabs/foe.json");
    EXPECT_EQ(world().ObjectCount(), objects) << "reading ahead builds nothing";
    Write("prefabs/foe.json", "{ not json");  // what was read ahead is what gets built
    GameObject* tmpl = Assets::LoadPrefab("prefabs/foe.json");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->GetComponent<Foe>()->value, 8);

    Write("prefabs/broken.json", "{ not json");
    Assets::ReadPrefabAhead("prefabs/broken.json");
    try {
        Assets::LoadPrefab("prefabs/broken.json");
        ADD_FAILURE() << "a broken file read ahead must still fail its build";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("prefabs/broken.json"), std::string::npos) << e.what();
    }

    Write("prefabs/a.json", R"({"type": "Prefab", "root": {"name": "A"}})");
    Write("prefabs/b.json", R"({"type": "Prefab", "root": {"name": "B"}})");
    Assets::ReadPrefabAhead("prefabs/a.json");
    EXPECT_EQ(Assets::LoadPrefab("prefabs/b.json")->name, "B");
    EXPECT_EQ(Assets::LoadPrefab("prefabs/a.json")->name, "A");
}

TEST_F(AssetsTest, SceneWithPrefabInstancesOverridesAndCrossReferences) {
    Write("prefabs/foe.json", kFoe);
    // A names B before B appears in the list, so references between objects wait until all of them
    // exist. A key of "set" is a component on the instance's root, or a child path and a component
    // joined by a colon, as in "Plate:Transform". An empty override is allowed.
    Write("scene.json", R"({"type": "Scene", "objects": [
        {"prefab": "prefabs/foe.json", "name": "A", "position": [1, 0, 40], "set": {"Foe": {"value": 16, "buddy": {"ref": "B"}}}},
        {"prefab": "prefabs/foe.json", "name": "B", "set": {"Plate:Transform": {}}}]})");
    auto roots = Assets::LoadScene("scene.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->GetComponent<Foe>();
    EXPECT_EQ(a->value, 16);
    EXPECT_EQ(roots[0]->transform().position(), Vector3(1, 0, 40));
    // The file names the object "B", but the field is a Ref<Foe>, so the reference resolves to the
    // Foe component on that object.
    EXPECT_EQ(a->buddy.Get(), roots[1]->GetComponent<Foe>());
    EXPECT_EQ(a->plate.Get(), roots[0]->transform().Find("Plate")) << "the instance's inner refs point into it";
    EXPECT_EQ(FindObjectOfType<Foe>(), a);
}

TEST_F(AssetsTest, BadFilesNameFilePlaceAndExpectationAndBuildNothing) {
    Write("prefabs/foe.json", kFoe);
    Assets::LoadPrefab("prefabs/foe.json");  // its template stays; the count below leaves it out
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is a prefix of the first problem. The number cases sit on different
    // limits: 1e400 overflows a double and fails in the parser, while 1e300 and 1e39 fit a double
    // but exceed the float maximum of about 3.4e38. 3000000000 is above 2147483647.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 in a signed conversion. In the
    // syntax case the stray brace is the 14th character of the second line, counting the leading
    // space.
    const Case cases[] = {
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "value": "eight"}]}]})",
         "bad.json: objects[0].components[0].value: expected an integer, got \"eight\""},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Nope"}]}]})",
         "bad.json: objects[0].components[0].type: unknown component type \"Nope\""},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "speed": 1}]}]})",
         "bad.json: objects[0].components[0].speed: unknown field of Foe"},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "plate": {"ref": "Nowhere/X"}}]}]})",
         "bad.json: objects[0].components[0].plate: no object at \"Nowhere/X\""},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "mode": "Sad"}]}]})",
         "bad.json: objects[0].components[0].mode: expected one of Calm, Angry, got \"Sad\""},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "value": -1}]}]})",
         "bad.json: objects[0].components[0]: value must not be negative"},
        {R"({"type": "Scene", "objects": [{"prefab": "prefabs/missing.json"}]})",
         "bad.json: objects[0].prefab: cannot load \"prefabs/missing.json\""},
        {"{\"type\": \"Scene\",\n \"objects\": [}", "bad.json: line 2, column 14: invalid JSON"},
        {R"({"type": "Scene", "objects": [{"name": 7}]})", "bad.json: objects[0].name: expected a string"},
        {R"({"type": "Scene", "objects": [{"name": ["A"], "prefab": "prefabs/foe.json"}]})",
         "bad.json: objects[0].name: expected a string"},
        {R"({"type": "Scene", "objects": [{"position": [0, 0, 1e400]}]})", "bad.json: invalid JSON (number overflow"},
        {R"({"type": "Scene", "objects": [{"position": [0, 1e300, 0]}]})",
         "bad.json: objects[0].position[1]: expected a number within the range of a float, got 1e+300"},
        {R"({"type": "Scene", "objects": [{"scale": -1e39}]})", "bad.json: objects[0].scale: expected a number within"},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "value": 3000000000}]}]})",
         "bad.json: objects[0].components[0].value: expected an integer from -2147483648 to 2147483647, got "
         "3000000000"},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "value": -3e9}]}]})",
         "bad.json: objects[0].components[0].value: expected an integer from"},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "mode": 18446744073709551615}]}]})",
         "bad.json: objects[0].components[0].mode: expected one of Calm, Angry"},
        {R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "weights": [1, 1e39]}]}]})",
         "bad.json: objects[0].components[0].weights[1]: expected a number within the range of a float"},
    };
    for (auto& c : cases) {
        Write("bad.json", c.text);
        // Taken anew for each case, so that one failed load is compared only with the state just
        // before it.
        size_t before = world().ObjectCount();
        auto problems = ErrorsOf([] { Assets::LoadScene("bad.json"); });
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(problems[0].substr(0, std::string(c.expected).size()), c.expected) << problems[0];
        EXPECT_EQ(world().ObjectCount(), before) << "nothing half-built: " << c.text;
    }
}

TEST_F(AssetsTest, DeepNestingIsRefusedBeforeAnyReaderRecurses) {
    // Builds open repeated depth times, then inner, then close repeated as often: nest(2, "[",
    // "]", "1") gives "[[1]]".
    auto nest = [](int depth, const std::string& open, const std::string& close, const std::string& inner) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += inner;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    // Deep enough to overflow the stack of a recursive reader or printer.
    const std::string scenes[] = {
        R"({"type": "Scene", "objects": [{"components": [{"type": "Foe", "weights": )" + nest(70000, "[", "]", "1") +
            "}]}]}",
        R"({"type": "Scene", "objects": [)" + nest(12000, R"({"children": [)", "]}", "") + "]}",
    };
    // The first text nests 70000 lists. The second nests 12000 nodes, each adding two levels, its
    // object and its children list. Both must end in exactly one problem, the one about depth.
    for (auto& text : scenes) {
        Write("deep.json", text);
        auto problems = ErrorsOf([] { Assets::LoadScene("deep.json"); });
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], "deep.json: nested deeper than 64 levels of lists and objects");
    }
    // Right at the limit a file still loads: 31 nodes inside each other plus the document.
    Write("ok.json", R"({"type": "Scene", "objects": [)" + nest(30, R"({"children": [)", "]}", "{}") + "]}");
    // The document's object and its list are 2 levels, the 30 outer nodes add 60 and the innermost
    // object 1, which makes 63. One more node would make 65 and pass the limit of 64.
    EXPECT_EQ(Assets::LoadScene("ok.json").size(), 1u);
}

// The depth is counted before parsing, as the parser reads the text: brackets inside strings
// (escaped quotes included) and comments do not count, and one past the limit is refused.
TEST_F(AssetsTest, TheDepthCountSkipsStringsAndComments) {
    auto nest = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    // Strings ending in an escaped backslash, and escaped backslashes before an escaped quote.
    const std::string noise = R"("name": "[[[[{{{{ \" [[[[", "path": "c:\\", "odd": "\\\" [[[[", "":"",
        /* [[[[[[ */ // {{{{{{{{
)";
    // The document and its list of objects are two levels; a component's list field takes the rest.
    auto scene = [&](int depth) {
        return R"({"type": "Scene", )" + noise + R"("objects": [{"components": [{"type": "Foe", "weights": )" +
               nest(depth) + "}]}]}";
    };
    Write("ok.json", scene(Assets::kMaxDepth - 5));
    for (const std::string& problem : ErrorsOf([] { Assets::LoadScene("ok.json"); }))
        EXPECT_EQ(problem.find("nested deeper"), std::string::npos) << problem;
    Write("deep.json", scene(Assets::kMaxDepth - 4));
    auto problems = ErrorsOf([] { Assets::LoadScene("deep.json"); });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "deep.json: nested deeper than 64 levels of lists and objects");
}

// The content hash is the polynomial its comment defines, whatever the length (the fast path takes
// four chunks a step, the tail one at a time), and the values scripts/levels computes.
TEST_F(AssetsTest, TheContentHashIsThePolynomialScriptsLevelsComputes) {
    const uint64_t p = (uint64_t(1) << 61) - 1;
    auto reference = [&](std::string_view bytes) {
        unsigned __int128 h = 0;
        for (size_t i = 0; i < bytes.size(); i += 7) {
            uint64_t w = 0;
            for (size_t k = 0; k < 7 && i + k < bytes.size(); ++k) w |= uint64_t(uint8_t(bytes[i + k])) << (8 * k);
            h = (h * Assets::kHashBase + w) % p;
        }
        return uint64_t((h * Assets::kHashBase + bytes.size()) % p);
    };
    std::string bytes;
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(Assets::ContentHash(bytes), reference(bytes)) << n << " bytes";
        bytes.push_back(char(n * 37 + 11));
    }
    // As scripts/levels' content_hash gives them.
    EXPECT_EQ(Assets::ContentHashText(""), "0000000000000000");
    EXPECT_EQ(Assets::ContentHashText("a"), "021e0a99abab050d");
    EXPECT_EQ(Assets::ContentHashText(R"({"type": "Prefab"})"), "13ab576af6cd8d7c");
    std::string all;
    for (int i = 0; i < 3 * 256; ++i) all.push_back(char(i % 256));
    EXPECT_EQ(Assets::ContentHashText(all), "1052185a8d9e2799");
    // A byte changed, two bytes swapped, a zero byte added at the end: each changes the hash.
    const uint64_t h = Assets::ContentHash(all);
    std::string changed = all, swapped = all;
    changed[100] ^= 1;
    std::swap(swapped[100], swapped[101]);
    EXPECT_NE(Assets::ContentHash(changed), h);
    EXPECT_NE(Assets::ContentHash(swapped), h);
    EXPECT_NE(Assets::ContentHash(all + std::string(1, '\0')), h);
}

TEST_F(AssetsTest, OnlyBoundedRegularFilesInsideTheFolderAreRead) {
    // Opening a FIFO for reading blocks until a writer appears, so the loader has to look at the
    // kind of file before it opens it.
    ASSERT_EQ(::mkfifo((root_ / "prefabs/fifo.json").c_str(), 0600), 0);
    // The link sits inside the folder but leads to a device that supplies bytes without end, so a
    // size limit checked after reading would come too late.
    fs::create_symlink("/dev/zero", root_ / "prefabs/zero.json");
    // One byte over the limit. The content is blank, so the size must be reported before the text
    // is parsed.
    Write("prefabs/big.json", std::string(Assets::kMaxFileBytes + 1, ' '));
    const std::pair<const char*, const char*> cases[] = {
        {"prefabs/fifo.json", "prefabs/fifo.json: not a regular file"},
        {"prefabs/zero.json", "prefabs/zero.json: not a regular file"},
        {"prefabs/big.json", "prefabs/big.json: larger than 16 MB"},
        {"../outside.json", "../outside.json: expected a path inside the assets folder"},
        {"prefabs/none.json", "prefabs/none.json: file not found"},
    };
    for (auto& [path, expected] : cases) {
        // The init-capture gives the lambda an ordinary name for path, because some compilers
        // refuse to capture a structured binding directly.
        auto problems = ErrorsOf([&p = path] { Assets::LoadPrefab(p); });
        ASSERT_FALSE(problems.empty()) << path;
        EXPECT_EQ(problems[0].substr(0, std::string(expected).size()), expected) << problems[0];
    }
    auto problems = Assets::CheckAll();  // the check walks the folder without blocking on the FIFO
    EXPECT_EQ(problems.size(), 1u) << "the oversized file; links and FIFOs are not regular files";
}

TEST_F(AssetsTest, PrefabThatContainsItselfIsAnError) {
    Write("prefabs/loop.json", R"({"type": "Prefab", "root": {"children": [{"prefab": "prefabs/loop.json"}]}})");
    auto problems = ErrorsOf([] { Assets::LoadPrefab("prefabs/loop.json"); });
    ASSERT_FALSE(problems.empty());
    bool found = false;
    // The cycle is found while a nested prefab is being loaded, so its message may be wrapped or
    // come after others. All problems are searched rather than just the first.
    for (auto& p : problems) found |= p.find("contains itself") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(AssetsTest, ResourcesLoadRecordsByTypeWithAssetReferences) {
    Write("prefabs/foe.json", kFoe);
    Write("resources/a.json", R"({"type": "TestConfig", "speed": 2.5, "level": {"asset": "prefabs/foe.json"},
        "rows": [{"value": 2, "color": "#FF8000"}, {"value": 4, "color": [0, 1, 0]}]})");
    Write("resources/other.json", R"({"type": "SomethingElse"})");
    auto all = Resources::LoadAll<TestConfig>();
    // other.json has a type that no record here declares. It is passed over without an error and
    // adds nothing to the result.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->speed, 2.5f);
    ASSERT_EQ(all[0]->rows.size(), 2u);
    // The hex form gives each channel two digits: 80 is 128, so green is 128 / 255, about 0.502.
    // The second row uses the list form of a color.
    EXPECT_NEAR(all[0]->rows[0].color.g, 128 / 255.f, 1e-6);
    EXPECT_EQ(all[0]->level.Get(), Assets::LoadPrefab("prefabs/foe.json"));
    EXPECT_EQ(Resources::LoadAll<TestConfig>()[0], all[0]) << "loaded once";
}

TEST_F(AssetsTest, ResourcesOfOneTypeNeverHandOutAnotherTypesLoadedRecord) {
    Write("resources/a.json", R"({"type": "TestConfig", "speed": 1})");
    Write("resources/b.json", R"({"type": "Row", "value": 7})");
    // Loading Row first leaves the record of b.json in memory before TestConfig is asked for. A
    // lookup that took loaded records without comparing types would return it as a TestConfig.
    ASSERT_EQ(Resources::LoadAll<Row>().size(), 1u);
    auto configs = Resources::LoadAll<TestConfig>();
    ASSERT_EQ(configs.size(), 1u) << "the Row loaded before is not a TestConfig";
    EXPECT_EQ(configs[0]->speed, 1.f);
    EXPECT_EQ(Resources::LoadAll<Row>().size(), 1u);
}

TEST_F(AssetsTest, CheckAllReportsEveryProblem) {
    Write("prefabs/foe.json", kFoe);
    Write("prefabs/bad1.json", R"({"type": "Prefab", "root": {"components": [{"type": "Foe", "value": 1.5}]}})");
    Write("prefabs/bad2.json", R"({"type": "Mystery"})");
    auto problems = Assets::CheckAll();
    // The valid foe.json adds no entry, and a problem in bad1.json does not stop the check from
    // reaching bad2.json. The order by path is part of what is expected.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "prefabs/bad1.json: root.components[0].value: expected an integer, got 1.5");
    EXPECT_EQ(problems[1], "prefabs/bad2.json: type: unknown asset type \"Mystery\"");
}

TEST_F(AssetsTest, SceneSwitchBuildsTheNewSceneOrFallsBackToThePreviousOne) {
    fs::create_directories(root_ / "scenes");
    Write("scenes/a.json", R"({"type": "Scene", "objects": [{"name": "InA"}]})");
    Write("scenes/b.json", R"({"type": "Scene", "objects": [{"name": "InB"}]})");
    Write("scenes/bad.json", R"({"type": "Scene", "objects": [{"components": [{"type": "Nope"}]}]})");
    Assets::LoadScene("scenes/a.json");
    // Loading through Assets does not go through SceneLoader, so the running scene is named here
    // by hand. The name "a" stands for scenes/a.json.
    SceneLoader::SetCurrentScene("a");
    auto* loader = world().CreateObject("Menu")->AddComponent<SceneLoader>();
    // This only asks for the switch. The caller belongs to the old scene's world and is still
    // running, so nothing is torn down until Tick ends the frame.
    loader->LoadScene("b");
    EXPECT_NE(world().Find("InA"), nullptr) << "the switch waits for the end of the frame";
    Tick();
    EXPECT_EQ(world().Find("InA"), nullptr);
    EXPECT_NE(world().Find("InB"), nullptr);
    EXPECT_EQ(SceneLoader::CurrentScene(), "b");

    // True does not mean that the requested scene is running. "bad" names an unknown component, so
    // the loader builds "b" again, and the log line tells the two outcomes apart.
    EXPECT_TRUE(SceneLoader::SwitchNow(world(), "bad"));
    EXPECT_NE(world().Find("InB"), nullptr) << "a broken scene brings the previous one back";
    EXPECT_TRUE(log().Contains("SceneLoader: scene \"bad\" cannot be loaded; back to \"b\""));
}

// ---- Singletons ----

class Manager : public Singleton<Manager> {
    TF_OBJECT(Manager, Behaviour)
};
class BaseManager : public Singleton<BaseManager> {
    TF_OBJECT(BaseManager, Behaviour)
};
// Inherits Instance from Singleton<BaseManager>, so it shares the base's single slot instead of
// having one of its own.
class DerivedManager : public BaseManager {
    TF_OBJECT(DerivedManager, BaseManager)
};

class SingletonTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The singleton state outlives a world. Without the reset, the test that destroys Manager
        // would leave Instance returning null for tests that run later.
        ResetSingletonsForTests();
    }
};

TEST_F(SingletonTest, FirstAccessMakesANamedObjectAndSecondReturnsIt) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name, "Manager (Singleton)");
    EXPECT_EQ(Manager::Instance(), m);
}

TEST_F(SingletonTest, BaseAccessorFindsDerivedComponentInScene) {
    // The component is added before the first access, so Instance must find it in the scene
    // instead of making a new object.
    auto* d = world().CreateObject("GM")->AddComponent<DerivedManager>();
    EXPECT_EQ(BaseManager::Instance(), d);
}

TEST_F(SingletonTest, AfterDestroyInstanceWarnsAndReturnsNull) {
    Manager* m = Manager::Instance();
    Destroy(&m->gameObject());
    // Destroy takes effect at the end of the frame, so Instance would still find the manager
    // without this step.
    Tick();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    // Each access after the destruction warns again, so two calls give two lines, and no
    // replacement object is made.
    EXPECT_EQ(log().Count(LogLevel::Warning, "[Singleton] Instance 'Manager' already destroyed. Returning null."), 2);
}

}  // namespace
}  // namespace tf
