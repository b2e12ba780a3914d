/*
 * Writes small JSON assets and prefabs into a temporary folder and checks what the resource loader
 * makes of them. The fixture sets up an engine with a scene; a test then writes its files, points
 * the loader at the folder with SetRoot, loads by path without the file ending, and looks at the
 * returned objects or the captured log lines. Tuning stands for a data asset and Walker for a
 * component holding one reference to an asset and one to an object inside its own prefab. Results
 * and failures stay in the loader between calls, so a test that changes its files or wants its
 * errors again calls SetRoot once more.
 */
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Archive.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ScriptableObject.h"
#include "platform/core/Transform.h"

namespace fs = std::filesystem;

namespace {
enum class Mood { Calm, Angry };
}  // namespace

// The specialization has to stand outside the unnamed namespace, in a namespace that encloses the
// primary template. The names follow the order of the enumerators: "Angry" at index 1 is
// Mood::Angry.
template <> struct EnumNames<Mood> { static constexpr std::array<std::string_view, 2> names{"Calm", "Angry"}; };

namespace {
class Tuning : public ScriptableObject {
public:
    float m_Speed = 1;
    Mood m_Mood = Mood::Calm;
    std::vector<int> m_Steps;
    void Visit(Archive& archive) override {
        // Both limits show up in the error text: a file giving 1000 is refused with "outside the
        // range 0 to 100".
        archive.Field("m_Speed", m_Speed, {0, 100});
        archive.Field("m_Mood", m_Mood);
        archive.Field("m_Steps", m_Steps);
    }
};

class Walker : public Component {
public:
    // Written in JSON as an asset path such as "Tuning/Fast".
    Ref<Tuning> m_Tuning;
    // Written as "#" and a path of child names below the prefab's root, such as "#Leg/Foot".
    Ref<Transform> m_Foot;
    void Visit(Archive& archive) override {
        archive.Field("m_Tuning", m_Tuning);
        archive.Field("m_Foot", m_Foot);
    }
};

/// A throw-away assets folder.
class ResourcesTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    ResourcesTest() : m_Root(fs::temp_directory_path() / ("tl-resources-" + std::to_string(::getpid()))) {
        fs::create_directories(m_Root);
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
    }
    ~ResourcesTest() override {
        // The body of the destructor runs before the members go, so the loaded objects are
        // released while m_Engine still exists.
        Resources::UnloadAll();
        fs::remove_all(m_Root);
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((m_Root / relative).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader finds the whole text. An existing file is overwritten, which lets a test
        // write the same path once per case.
        std::ofstream(m_Root / relative) << text;
    }
    fs::path m_Root;
    Engine m_Engine;
};

TEST_F(ResourcesTest, PrefabWithAssetAndInnerReferencesLoadsAndInstantiates) {
    Write("Tuning/Fast.asset.json", R"({"type": "Tuning", "m_Speed": 7, "m_Mood": "Angry", "m_Steps": [1, 2]})");
    Write("Racers/Walker.prefab.json", R"({
        "layer": "Default", "position": [0, 1, 0],
        "components": [{"type": "Walker", "m_Tuning": "Tuning/Fast", "m_Foot": "#Leg/Foot"}],
        "children": [{"name": "Leg", "children": [{"name": "Foot", "position": [0, -1, 0]}]}]})");
    Resources::SetRoot(m_Root);

    auto* tuning = Resources::Load<Tuning>("Tuning/Fast");
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->m_Mood, Mood::Angry);
    EXPECT_EQ(tuning->m_Steps, (std::vector<int>{1, 2}));

    auto* prefab = Resources::Load<GameObject>("Racers/Walker");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(prefab->activeInHierarchy());  // a template never runs hooks
    GameObject* racer = Instantiate(prefab);
    auto* walker = racer->GetComponent<Walker>();
    // The reference holds the very object that Load returned above: an asset is loaded once and
    // shared, also by instances of a prefab.
    EXPECT_EQ(walker->m_Tuning.get(), tuning);
    // An inner reference must lead to the instance's own Foot, not to the one in the template.
    EXPECT_EQ(walker->m_Foot.get(), racer->transform()->Find("Leg/Foot"));
    // The heights add up along the chain: 1 for the root, 0 for Leg and -1 for Foot give 0.
    EXPECT_EQ(walker->m_Foot->position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(Resources::LoadAll<Tuning>("Tuning").size(), 1u);
}

TEST_F(ResourcesTest, BadFilesFailWithOneLineNamingFileAndJsonPath) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;  // part of the error line after the file name
    };
    // The cases below keep only pointers into this string and deepChildren, so both must live as
    // long as the array does.
    const std::string deepJson =
        R"({"type": "Tuning", "m_Steps": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string deepChildren = "{}";
    // Every pass wraps the text in one more object and one more array. Forty passes give 1 + 2 *
    // 40 = 81 levels of JSON, which stays under the limit of 128, so it is the limit of 32 nested
    // objects that refuses the file.
    for (int level = 0; level < 40; ++level) deepChildren = R"({"children": [)" + deepChildren + "]}";
    // The two huge speeds fail at different stages: 1e300 fits a double but becomes infinite as a
    // float, so the range check refuses it, while 1e999 does not even fit a double and is refused
    // as malformed JSON.
    const Case cases[] = {
        {"Bad/NameNumber.prefab.json", R"({"name": 5})", "/name: expected a string"},
        {"Bad/DeepJson.asset.json", deepJson.c_str(), "nested deeper than 128 levels"},
        {"Bad/DeepChildren.prefab.json", deepChildren.c_str(), "objects nested deeper than 32 levels"},
        {"Bad/Malformed.asset.json", R"({"type": "Tuning", )", "malformed JSON"},
        {"Bad/NoType.asset.json", R"({"m_Speed": 1})", "expected an object with a \"type\""},
        {"Bad/UnknownAsset.asset.json", R"({"type": "Nope"})", "/type: unknown asset type 'Nope'"},
        {"Bad/UnknownField.asset.json", R"({"type": "Tuning", "m_Sped": 1})", "/m_Sped: unknown field"},
        {"Bad/WrongKind.asset.json", R"({"type": "Tuning", "m_Speed": "fast"})", "/m_Speed: expected"},
        {"Bad/BadEnum.asset.json", R"({"type": "Tuning", "m_Mood": "Sleepy"})", "/m_Mood: unknown value 'Sleepy'"},
        {"Bad/WrongElement.asset.json", R"({"type": "Tuning", "m_Steps": [1, "x"]})", "/m_Steps/1: expected"},
        {"Bad/TooFast.asset.json", R"({"type": "Tuning", "m_Speed": 1000})",
         "/m_Speed: 1000 is outside the range 0 to 100"},
        {"Bad/Infinite.asset.json", R"({"type": "Tuning", "m_Speed": 1e300})", "/m_Speed: inf is outside the range"},
        {"Bad/Overflow.asset.json", R"({"type": "Tuning", "m_Speed": 1e999})", "malformed JSON"},
        {"Bad/HugeScale.prefab.json", R"({"scale": [1e9, 1, 1]})", "/scale: expected an array of 3 numbers from"},
        {"Bad/UnknownComponent.prefab.json", R"({"components": [{"type": "Nope"}]})",
         "/components/0/type: unknown component type 'Nope'"},
        {"Bad/MissingInner.prefab.json", R"({"components": [{"type": "Walker", "m_Foot": "#Leg"}]})",
         "/components/0/m_Foot: no object '#Leg' in this prefab"},
    };
    for (const Case& c : cases) Write(c.file, c.text);
    Resources::SetRoot(m_Root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = c.file;
        // Cuts at the first dot, so "Bad/NoType.asset.json" becomes "Bad/NoType", the form the
        // loader takes.
        path = path.substr(0, path.find('.'));
        LogCapture capture;
        EXPECT_EQ(Resources::LoadObject(path), nullptr);
        // A fresh capture per case makes this the count for one file. It has to be an ASSERT
        // because the first entry is read next.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1);
        const std::string& line = capture.entries()[0].message;
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
    Resources::SetRoot(m_Root);  // failures are remembered; start afresh to see them all again
    LogCapture quiet;
    // One error comes back for each broken file, and the folder holds no others.
    EXPECT_EQ(Resources::LoadEverything().size(), std::size(cases));
}

// One broken colour file must not take the racer that uses it, and the roster holding the racer, with it.
TEST_F(ResourcesTest, ABrokenReferenceLoadsAsMissingWithItsOwnErrorAndItsParentLoads) {
    struct Case {
        const char* reference;
        int errors;  // the reference's own line, and the broken file's
    };
    Write("Tuning/Broken.asset.json", R"({"type": "Tuning", "m_Speed": "fast"})");
    for (const Case& c : {Case{"Tuning/None", 1}, Case{"Tuning/Broken", 2}}) {
        SCOPED_TRACE(c.reference);
        Write("Racers/Walker.prefab.json",
              std::string(R"({"components": [{"type": "Walker", "m_Tuning": ")") + c.reference + R"("}]})");
        Write("Game/Roster.prefab.json", R"({"children": [{"prefab": "Racers/Walker"}]})");
        // Without a new start, the second pass would get the roster and walker kept from the first
        // and log nothing.
        Resources::SetRoot(m_Root);
        LogCapture capture;
        // Loading the roster pulls in the walker, which in turn pulls in the tuning, so the error
        // arises two files down.
        auto* roster = Resources::Load<GameObject>("Game/Roster");
        ASSERT_NE(roster, nullptr);
        ASSERT_EQ(roster->transform()->childCount(), 1);
        const auto* walker = roster->transform()->GetChild(0)->GetComponent<Walker>();
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->m_Tuning.get(), nullptr);
        EXPECT_EQ(capture.Count(LogLevel::Error), c.errors);
        EXPECT_EQ(capture.Count(LogLevel::Error, std::string("m_Tuning: missing asset '") + c.reference + "'"), 1);
    }
}

// A variant is its original plus what it adds; references reach into the original's copy.
TEST_F(ResourcesTest, ANestedPrefabTakesTheComponentsAndChildrenAddedOnIt) {
    Write("Racers/Walker.prefab.json", R"({"name": "Walker", "children": [{"name": "Leg"}]})");
    Write("Racers/Hatted.prefab.json",
          R"({"prefab": "Racers/Walker", "name": "Hatted", "components": [{"type": "Walker", "m_Foot": "#Leg"}],
              "children": [{"name": "Hat"}]})");
    Resources::SetRoot(m_Root);
    LogCapture capture;
    auto* hatted = Resources::Load<GameObject>("Racers/Hatted");
    ASSERT_NE(hatted, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(hatted->name(), "Hatted");
    ASSERT_EQ(hatted->transform()->childCount(), 2);
    EXPECT_EQ(hatted->transform()->GetChild(1)->gameObject()->name(), "Hat");
    const auto* walker = hatted->GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    // The original's children come first, so index 0 is the copied Leg and index 1 the added Hat.
    // "#Leg" is written in the variant but finds the child that came with the copy.
    EXPECT_EQ(walker->m_Foot.get(), hatted->transform()->GetChild(0));
    EXPECT_EQ(Resources::Load<GameObject>("Racers/Walker")->GetComponent<Walker>(), nullptr)
        << "the original is untouched";
}

TEST_F(ResourcesTest, PrefabThatNestsItselfIsRefusedWithoutCrashing) {
    Write("Loop/A.prefab.json", R"({"children": [{"prefab": "Loop/A"}]})");
    Resources::SetRoot(m_Root);
    LogCapture capture;
    // Unlike a missing asset in a component's field, which only leaves that field null, a prefab
    // nesting itself makes the whole load fail.
    EXPECT_EQ(Resources::LoadObject("Loop/A"), nullptr);
    EXPECT_GE(capture.Count(LogLevel::Error, "refers to itself"), 1);
}
}  // namespace

// The registered names are the ones the JSON gives as "type"; a name without registration, like
// 'Nope' above, is an error.
REGISTER_ASSET(Tuning)
REGISTER_COMPONENT(Walker)

// Odd things in and around an assets folder are reported or skipped, never thrown out of the loader.
TEST_F(ResourcesTest, OddFoldersAndNamesNeverThrowAndUnreadableFoldersAreReported) {
    Write("Tuning/Fast.asset.json", R"({"type": "Tuning", "m_Speed": 3})");
    // This link points to itself, so resolving it ends in a file system error and not in a plain
    // "not found".
    fs::create_symlink("Loop", m_Root / "Loop");
    // This one leads back to its own folder. Following it would list Fast again as
    // Tuning/Self/Fast, and so on without end.
    fs::create_directory_symlink(".", m_Root / "Tuning" / "Self");
    Resources::SetRoot(m_Root);
    LogCapture capture;
    // Longer than the 255 bytes a file name may usually have, so even asking whether the file
    // exists fails.
    EXPECT_EQ(Resources::LoadObject(std::string(300, 'x')), nullptr);
    EXPECT_EQ(Resources::LoadObject("Loop"), nullptr);
    EXPECT_EQ(Resources::AssetPaths(""), std::vector<std::string>{"Tuning/Fast"});
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    if (::geteuid() != 0) {  // root reads every folder
        fs::create_directories(m_Root / "Locked");
        fs::permissions(m_Root / "Locked", fs::perms::none);
        const std::vector<std::string> errors = Resources::LoadEverything();
        // Rights come back before the checks, since a failing ASSERT leaves the test at once and
        // the fixture must still be able to delete the folder.
        fs::permissions(m_Root / "Locked", fs::perms::owner_all);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find((m_Root / "Locked").string() + ": folder cannot be read"), std::string::npos)
            << errors[0];
    }
    // Entries here can vanish or refuse reading during the walk, so the errors are not
    // predictable; only the absence of an exception is checked.
    Resources::SetRoot("/proc");
    EXPECT_NO_THROW(Resources::LoadEverything());
}
