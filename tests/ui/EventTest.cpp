#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "UiTest.h"
#include "engine/core/Assets.h"

namespace tf {
namespace {

enum class Reward { Coins, Key };
}  // namespace
// The unnamed namespace is closed around this because an explicit specialization may not be
// declared in a namespace nested inside the template's own. It stands before Receiver, whose
// Reflect hands over a method taking a Reward.
template <>
struct EnumInfo<Reward> {
    static std::vector<std::pair<std::string, int>> Entries() { return {{"Coins", 0}, {"Key", 1}}; }
};
namespace {

// A game component with bindable methods.
class Receiver : public Behaviour {
    TF_OBJECT(Receiver, Behaviour)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Add(int v) { calls.push_back("Add " + std::to_string(v)); }
    void Scale(float v) { calls.push_back("Scale " + std::to_string(v)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Give(Reward r) { calls.push_back("Give " + std::to_string(int(r))); }
    void Point(Ref<GameObject> go) { calls.push_back("Point " + (go ? go->name : std::string("none"))); }
    void Fail() { throw std::runtime_error("no such level"); }
    // A binding's method string is matched against the names given here. A method left out would
    // be reported as missing, the way Launch is below.
    static void Reflect(TypeBuilder<Receiver>& t) {
        t.Method("Ping", &Receiver::Ping)
            .Method("Add", &Receiver::Add)
            .Method("Scale", &Receiver::Scale)
            .Method("Say", &Receiver::Say)
            .Method("Give", &Receiver::Give)
            .Method("Point", &Receiver::Point)
            .Method("Fail", &Receiver::Fail);
    }
};

class EventTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TypeOf<Receiver>();
        target = world().CreateObject("Target");
        receiver = target->AddComponent<Receiver>();
    }
    EventBinding Bind(const char* method, Argument arg = {}, const char* component = "Receiver") {
        return {target, component, method, arg};
    }
    GameObject* target = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(EventTest, BindingsCallTheirMethodWithOrWithoutAnArgument) {
    Event e;
    // Arguments are converted to the parameter's type: 2.f becomes the int 2, the int 2 becomes
    // 2.000000, and the string Key becomes 1 through the entries above. Add without an argument
    // gets 0, since a plain Invoke brings no value to fill in.
    e.bindings = {Bind("Ping"),
                  Bind("Add", {3}),
                  Bind("Add", {2.f}),
                  Bind("Scale", {2}),
                  Bind("Say", {std::string("hi")}),
                  Bind("Give", {std::string("Key")}),
                  Bind("Point", {target->GetHandle()}),
                  Bind("Add")};
    std::vector<std::string> order;
    e.AddListener([&] { order.push_back("listener after " + std::to_string(receiver->calls.size())); });
    e.Invoke();
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping", "Add 3", "Add 2", "Scale 2.000000", "Say hi", "Give 1",
                                                         "Point Target", "Add 0"}));
    EXPECT_EQ(order, (std::vector<std::string>{"listener after 8"})) << "listeners run after the bindings";
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
    EXPECT_EQ(e.Validate(), "");

    receiver->calls.clear();
    Event changed;
    changed.bindings = {Bind("Scale"), Bind("Scale", {1.5f})};
    changed.InvokeFrom(nullptr, "onValueChanged", Argument{0.25f});
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Scale 0.250000", "Scale 1.500000"}))
        << "a binding's own argument wins over the event's value";
}

TEST_F(EventTest, BadBindingsAreLoggedByNameAndTheRestStillRun) {
    GameObject* other = world().CreateObject("Other");
    Event e;
    e.bindings = {Bind("Launch"),
                  Bind("Ping", {}, "Missile"),
                  Bind("Fail"),
                  Bind("Add", {std::string("three")}),
                  EventBinding{other, "Receiver", "Ping", {}},
                  EventBinding{nullptr, "Receiver", "Ping", {}},
                  Bind("Ping")};
    Button* owner = MakeButton("Next", MakeCanvas()->transform(), {}, nullptr);
    e.InvokeFrom(owner, "onClick");
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping"})) << "the last, good binding ran";
    EXPECT_TRUE(log().Contains("Canvas/Next/Button.onClick[0]: no method \"Launch\" on Receiver"));
    EXPECT_TRUE(log().Contains("onClick[1]: unknown component type \"Missile\""));
    EXPECT_TRUE(log().Contains("onClick[2]: Receiver.Fail failed: no such level"));
    EXPECT_TRUE(log().Contains("onClick[3]: Receiver.Add: the method takes int, the binding gives a string"));
    EXPECT_TRUE(log().Contains("onClick[4]: \"Other\" has no Receiver"));
    EXPECT_TRUE(log().Contains("onClick[5]: no target object"));
    EXPECT_TRUE(log().Contains("Canvas/Next/Button.onClick: a call failed, so none of this action's saves are kept"));
    EXPECT_EQ(log().Count(LogLevel::Error), 7);
    EXPECT_EQ(e.Validate(), "binding [0]: no method \"Launch\" on Receiver");
}

TEST_F(EventTest, GameObjectSetActiveOpensAndClosesPanels) {
    GameObject* panel = world().CreateObject("Panel");
    Event e;
    e.bindings = {{panel, "GameObject", "SetActive", {false}}};
    e.Invoke();
    EXPECT_FALSE(panel->activeSelf());
    e.bindings[0].argument = {true};
    e.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    e.bindings[0].method = "Destroy";
    EXPECT_NE(e.Validate().find("only SetActive"), std::string::npos);
}

// The first listener empties the list while Invoke is still going through it, so the call must not
// lose its place: both run, giving 2. The second Invoke finds no listener and the count stays.
TEST_F(EventTest, ListenersCanBeClearedFromInsideACall) {
    Event e;
    int calls = 0;
    e.AddListener([&] {
        ++calls;
        e.RemoveAllListeners();
    });
    e.AddListener([&] { ++calls; });
    e.Invoke();
    EXPECT_EQ(calls, 2) << "this call still reaches every listener it started with";
    e.Invoke();
    EXPECT_EQ(calls, 2);
}

namespace fs = std::filesystem;

class EventLayoutTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        RegisterUiTypes();
        // The process id and the test's name keep the folders apart when several test processes
        // run at once.
        root_ = fs::temp_directory_path() / ("twofold_ui_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefabs");
        Assets::SetRoot(root_);
    }
    // Assets is used through static calls, so its cache is emptied here, or a later test could be
    // given a prefab loaded by this one. The folder is removed last, after the base class has
    // finished its own teardown.
    void TearDown() override {
        Assets::ClearCache();
        EventTest::TearDown();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // load reads it. A stream creates no folders, which is why SetUp makes prefabs first.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    fs::path root_;
};

TEST_F(EventLayoutTest, ButtonLoadsItsBindingsFromALayoutAndCopiesPointAtTheCopy) {
    Write("prefabs/dialog.json", R"({"type": "Prefab", "root": {
        "name": "Dialog", "rect": {"sizeDelta": [400, 300]},
        "components": [{"type": "Canvas"}, {"type": "Receiver"}],
        "children": [{"name": "Ok", "rect": {"sizeDelta": [200, 80]},
            "components": [{"type": "Image", "color": "#30C050"},
                           {"type": "Button", "onClick": [
                               {"target": {"ref": ""}, "component": "Receiver", "method": "Add", "argument": 7},
                               {"target": {"ref": ""}, "component": "Receiver", "method": "Ping"}]}]}]}})");
    GameObject* tmpl = Assets::LoadPrefab("prefabs/dialog.json");
    // Instantiate has to redirect targets that lie within the prefab. Otherwise the copy's button
    // would call the Receiver on the template, and the copy's own list of calls would stay empty.
    GameObject* copy = Instantiate(*tmpl);
    auto* button = copy->transform().Find("Ok")->gameObject().GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.bindings.size(), 2u);
    EXPECT_EQ(button->onClick.bindings[0].target.Get(), copy) << "the copy's binding points at the copy";
    Tap(540, 960);
    EXPECT_EQ(copy->GetComponent<Receiver>()->calls, (std::vector<std::string>{"Add 7", "Ping"}));
}

TEST_F(EventLayoutTest, LoadingReportsBadBindingsAndBadValues) {
    Write("prefabs/bad.json", R"({"type": "Prefab", "root": {
        "name": "Bad", "rect": {}, "components": [{"type": "Canvas", "matchWidthOrHeight": 3}],
        "children": [
            {"name": "Ok", "rect": {}, "components": [{"type": "Image"},
                {"type": "Button", "onClick": [{"target": {"ref": ""}, "component": "LvlUI", "method": "Go"}]}]},
            {"name": "Slider", "rect": {}, "components": [{"type": "Slider", "minValue": 5, "maxValue": 1}]},
            {"name": "Label", "rect": {"sizeDelta": [-10, 20]}, "components": [{"type": "Text", "fontSize": 0}]}]}})");
    std::vector<std::string> problems;
    // If nothing is thrown, problems stays empty and the checks below fail, so a missing exception
    // does not go unnoticed.
    try {
        Assets::LoadPrefab("prefabs/bad.json");
    } catch (const AssetError& e) {
        problems = e.problems();
    }
    auto has = [&](const std::string& fragment) {
        for (auto& p : problems)
            if (p.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("root.components[0]: matchWidthOrHeight must be within 0..1"));
    EXPECT_TRUE(has("root.children[0].components[1]: onClick binding [0]: unknown component type \"LvlUI\""));
    EXPECT_TRUE(has("root.children[1].components[0]: minValue (5.000000) is above maxValue (1.000000)"));
    EXPECT_TRUE(has("root.children[2].components[0]: width must not be negative"));
    // The load gathers problems from the whole tree before it throws. Label has both a negative
    // width and a font size of 0 but adds a single entry, for the width, hence 4 and not 5.
    EXPECT_EQ(problems.size(), 4u);
}

}  // namespace
}  // namespace tf
