/*
 * Feeds raw bytes to the game's file readers, either through files in a scratch folder or by
 * decoding them directly. Each harness first makes a Run, which switches the data folder, empties
 * it and supplies an engine if there is none; its destructor puts the former folders back. Run
 * only remembers the resource root, so Asset switches that itself. Damaged input is no failure:
 * the checks compare what a first read kept with what a second read finds, and Asset has no check
 * beyond getting through its loads.
 */
#include "Harnesses.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/collectible/CollectibleProgress.h"
#include "framework/data/DataList.h"
#include "framework/data/SerializationHelper.h"
#include "framework/persistence/BinaryPrefs.h"
#include "framework/shop/ShopConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
/// One scratch folder for the whole run: an assets folder and a data folder.
struct World {
    // mkdtemp writes the unique name over the X's in place, so the pattern has to be a mutable
    // string. Without the folder no input can run, hence the abort.
    World() {
        std::string pattern = (fs::temp_directory_path() / "tumbleleg-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::create_directories(folder / "assets" / "Fuzz");
        fs::create_directories(folder / "data");
    }
    ~World() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    /// Empties the data folder of what the last input left (files set aside, temporary files).
    void ClearData() {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder / "data", ignored)) fs::remove_all(entry, ignored);
    }
    fs::path folder;
};

// Created on first use and removed at normal exit. An abort skips static destructors, so after a
// failure the folder and its files stay on disk.
World& TheWorld() {
    static World world;
    return world;
}

/// One input's run: the scratch folders are the assets and data folders, and whatever the process had before
/// comes back afterwards (the regression test runs inside the test suite). The log lines of the input's faults,
/// which is what the readers are for, are kept off stderr.
class Run {
public:
    // The old folders are saved in the initialiser list, before the body replaces the data folder.
    Run() : m_Root(Resources::Root()), m_Data(DataFolder::Current()) {
        DataFolder::SetCurrent(TheWorld().folder / "data");
        TheWorld().ClearData();
        if (!Engine::Exists()) {
            m_Engine.emplace();
            m_Engine->RegisterScene(0, "Fuzz", [] {});
            m_Engine->LoadSceneNow(0);
        }
    }
    ~Run() {
        Resources::SetRoot(m_Root);
        DataFolder::SetCurrent(m_Data);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    fs::path m_Root, m_Data;
    // Declared before the engine, so it is in place while the engine starts and is released only
    // after the engine is gone.
    LogCapture m_Quiet;
    std::optional<Engine> m_Engine;
};

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// reader opens it. Binary mode keeps them unaltered.
void Write(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

void Expect(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Faults in the first read are collected and ignored, since the input may be damaged. What the
// list then writes is its own output, so it must decode, read without faults and encode to the
// same text again.
template <class Record> void RoundTrip(const QuilloPackages::Tool::Data::Json& json, bool binary) {
    using namespace QuilloPackages::Tool::Data;
    DataList<Record> list;
    std::vector<std::string> errors;
    list.Read(json, errors);
    const std::string saved = SerializationHelper::Encode(list.Write(), binary);
    std::string error;
    const std::optional<Json> again = SerializationHelper::Decode(saved, binary, error);
    Expect(again.has_value(), "a written list does not read back");
    DataList<Record> second;
    std::vector<std::string> secondErrors;
    second.Read(*again, secondErrors);
    Expect(secondErrors.empty(), "a written list reads back with faults");
    Expect(SerializationHelper::Encode(second.Write(), binary) == saved, "a list changes over a save and a read");
}
}  // namespace

void Harnesses::Asset(const std::uint8_t* data, std::size_t size) {
    const Run run;
    World& world = TheWorld();
    Resources::SetRoot(world.folder / "assets");
    Write(world.folder / "assets" / "Fuzz" / "Input.prefab.json", Text(data, size));
    Write(world.folder / "assets" / "Fuzz" / "Input.asset.json", Text(data, size));
    Resources::LoadObject("Fuzz/Input");
    // With the prefab file gone, only the data asset can answer to the same name in the second
    // load.
    fs::remove(world.folder / "assets" / "Fuzz" / "Input.prefab.json");
    Resources::UnloadAll();
    Resources::LoadObject("Fuzz/Input");
    Resources::UnloadAll();
}

void Harnesses::Prefs(const std::uint8_t* data, std::size_t size) {
    const Run run;
    World& world = TheWorld();
    const fs::path file = world.folder / "data" / PlayerPrefs::c_FileName;
    Write(file, Text(data, size));
    PlayerPrefs::Load(file);
    // The baseline is what the first load kept, not the input itself, so entries dropped as
    // unreadable do not count as a change.
    const std::string kept = PlayerPrefs::PendingText();
    PlayerPrefs::Save();
    PlayerPrefs::Load(file);
    Expect(PlayerPrefs::PendingText() == kept, "preferences change over a save and a load");
    PlayerPrefs::Reset();
}

void Harnesses::Quillosave(const std::uint8_t* data, std::size_t size) {
    const Run run;
    using QuilloPackages::Tech::BinaryPrefs;
    World& world = TheWorld();
    Write(world.folder / "data" / (std::string("Key") + BinaryPrefs::c_Extension), Text(data, size));
    BinaryPrefs::Reset();
    // One file is asked for as each type in turn. The values are ignored, because a mismatch is
    // allowed; only the key's presence is compared across the save.
    BinaryPrefs::GetInt("Key", 0);
    BinaryPrefs::GetString("Key", "");
    BinaryPrefs::GetBool("Key", false);
    BinaryPrefs::GetFloat("Key", 0);
    BinaryPrefs::GetDouble("Key", 0);
    BinaryPrefs::GetClass<std::vector<int>>("Key");
    BinaryPrefs::GetClass<std::map<std::string, std::string>>("Key");
    const bool held = BinaryPrefs::HasKey("Key", false);
    BinaryPrefs::ForceSave();
    Expect(BinaryPrefs::HasKey("Key", false) == held, "a stored value is lost over a save");
    BinaryPrefs::Reset();
}

void Harnesses::DataList(const std::uint8_t* data, std::size_t size) {
    const Run run;
    using namespace QuilloPackages::Tool::Data;
    using namespace QuilloPackages::Tool::Collectible;
    // The same bytes are tried in both forms, and a form that does not decode is skipped.
    for (bool binary : {false, true}) {
        std::string error;
        const std::optional<Json> json = SerializationHelper::Decode(std::string(Text(data, size)), binary, error);
        if (!json) continue;
        RoundTrip<PlainProgress>(*json, binary);
        RoundTrip<PackProgress>(*json, binary);
        RoundTrip<CategoryProgress>(*json, binary);
        RoundTrip<QuilloPackages::Meta::Shop::ShopProgress>(*json, binary);
    }
}
