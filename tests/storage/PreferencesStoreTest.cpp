// What every store promises, run against each store.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "TempFolder.h"
#include "engine/storage/Preferences.h"

namespace tf {
namespace {

// The float's bits (the web build's standard library has no std::bit_cast).
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

using testing::TempFolder;

// Each factory hands out a fresh store through the same Make(), which is how one set of test
// bodies runs against every implementation.
struct MemoryFactory {
    std::unique_ptr<PreferencesStore> Make() { return std::make_unique<MemoryPreferences>(); }
};

struct SqliteFactory {
    // Lives in the factory, not in Make(), because the open database needs its directory for as
    // long as the store is in use.
    TempFolder folder;
    std::unique_ptr<PreferencesStore> Make() {
        std::string error;
        auto store = SqlitePreferences::Open(folder / "prefs.sqlite", &error);
        // A fatal ASSERT would not compile here: it returns void, and this function returns a
        // pointer.
        EXPECT_TRUE(store) << error;
        return store;
    }
};

template <class Factory>
class PreferencesStoreTest : public ::testing::Test {
protected:
    // Declaration order matters: store's initializer calls factory.Make(), so factory must be
    // built first. Destruction runs in reverse, so the store goes away before the folder that the
    // SQLite factory holds.
    Factory factory;
    std::unique_ptr<PreferencesStore> store = factory.Make();
};

struct StoreNames {
    // Every type other than MemoryFactory is labelled "Sqlite", so a third factory needs its own
    // branch here as well as an entry in Stores.
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryFactory> ? "Memory" : "Sqlite";
    }
};

using Stores = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(PreferencesStoreTest, Stores, StoreNames);

TYPED_TEST(PreferencesStoreTest, IntsRoundTrip) {
    // The fixture is a dependent base class in a typed test, so its members are only found through
    // this->.
    auto& s = *this->store;
    for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        s.SetInt("n", value);
        // The default 7 is not among the values, so a lost write can't pass as a successful one.
        EXPECT_EQ(s.GetInt("n", 7), value);
    }
}

TYPED_TEST(PreferencesStoreTest, FloatsRoundTripBitForBit) {
    auto& s = *this->store;
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -2.5f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        s.SetFloat("f", value);
        // Comparing bits catches what == would miss: -0.0f equals 0.0f, yet their sign bits
        // differ.
        EXPECT_EQ(Bits(s.GetFloat("f", 9.0f)), Bits(value)) << value;
    }
    s.SetFloat("f", std::nanf(""));
    // NaN is unequal to itself and only has to come back as some NaN; its payload bits are not
    // part of the promise.
    EXPECT_TRUE(std::isnan(s.GetFloat("f", 9.0f)));
}

TYPED_TEST(PreferencesStoreTest, StringsRoundTripAsBytes) {
    auto& s = *this->store;
    // The explicit length 10 (3 + 1 + 6) keeps the bytes after the nul; without it the string
    // would end at "nul". The letter e is spelled \x65 because a plain e after \x9F would be read
    // as another hex digit of that escape.
    const std::string values[] = {"", "hello", std::string("nul\0inside", 10),
                                  "Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80", std::string(100000, 'x')};
    for (const std::string& value : values) {
        s.SetString("s", value);
        // A non-empty default tells a stored empty string apart from an absent key.
        EXPECT_EQ(s.GetString("s", "default"), value);
    }
    s.SetString(std::string_view(), std::string_view());  // null data, zero length: still a key and a value
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetString("", "default"), "");
}

TYPED_TEST(PreferencesStoreTest, AbsentKeyGivesDefault) {
    auto& s = *this->store;
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetInt("missing", -5), -5);
    EXPECT_EQ(s.GetFloat("missing"), 0.0f);
    EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("missing"), "");
    EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(s.HasKey("missing"));  // reading does not create the key
}

TYPED_TEST(PreferencesStoreTest, ReadingAsAnotherTypeGivesDefault) {
    auto& s = *this->store;
    s.SetInt("int", 5);
    s.SetFloat("float", 3.0f);  // integral, still no int
    s.SetString("string", "5");
    EXPECT_EQ(s.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("int", "d"), "d");
    EXPECT_EQ(s.GetInt("float", -1), -1);
    EXPECT_EQ(s.GetString("float", "d"), "d");
    EXPECT_EQ(s.GetInt("string", -1), -1);
    EXPECT_EQ(s.GetFloat("string", -1.0f), -1.0f);
    // A read of the wrong type must leave the entry in place, not drop or convert it.
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(s.HasKey(key)) << key;
}

TYPED_TEST(PreferencesStoreTest, SettingAnotherTypeReplacesTheValue) {
    auto& s = *this->store;
    s.SetInt("k", 5);
    s.SetString("k", "text");
    // A key holds one value of one type: the int 5 must be gone, not kept beside the string.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k"), "text");
    s.SetFloat("k", 2.5f);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_EQ(s.GetFloat("k"), 2.5f);
}

TYPED_TEST(PreferencesStoreTest, KeysMatchExactly) {
    auto& s = *this->store;
    // Near misses of "Slot 1": a longer key sharing its prefix, another case, a trailing space,
    // the empty key, and one that continues after a nul (6 + 1 + 1 = 8 bytes).
    const std::string keys[] = {"Slot 1", "Slot 10", "slot 1", "Slot 1 ", "", std::string("Slot 1\0x", 8)};
    // All keys are written before any is read, so that keys treated as equal overwrite each other.
    // If case were ignored, "slot 1" would replace the first value and index 0 would read 102
    // instead of 100.
    for (int i = 0; i < int(std::size(keys)); ++i) s.SetInt(keys[i], i + 100);
    for (int i = 0; i < int(std::size(keys)); ++i) EXPECT_EQ(s.GetInt(keys[i]), i + 100) << i;
    // Deletion must match as strictly as lookup: the keys at index 1 and 5 both begin with "Slot
    // 1" and keep 101 and 105.
    s.DeleteKey("Slot 1");
    EXPECT_FALSE(s.HasKey("Slot 1"));
    EXPECT_EQ(s.GetInt("Slot 10"), 101);
    EXPECT_EQ(s.GetInt(std::string("Slot 1\0x", 8)), 105);
}

TYPED_TEST(PreferencesStoreTest, DeleteKeyForgetsOnlyThatKey) {
    auto& s = *this->store;
    s.SetInt("a", 1);
    s.SetString("b", "two");
    s.DeleteKey("a");
    s.DeleteKey("never-set");  // no-op
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", -1), -1);
    EXPECT_EQ(s.GetString("b"), "two");
    s.SetInt("a", 3);  // usable again after delete
    EXPECT_EQ(s.GetInt("a"), 3);
}

TYPED_TEST(PreferencesStoreTest, DeleteAllForgetsEveryKey) {
    auto& s = *this->store;
    s.SetInt("a", 1);
    s.SetFloat("b", 2.0f);
    s.SetString("c", "3");
    s.DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(s.HasKey(key)) << key;
    // Clearing removes the entries but leaves the store itself usable.
    s.SetInt("a", 4);
    EXPECT_EQ(s.GetInt("a"), 4);
}

}  // namespace
}  // namespace tf
