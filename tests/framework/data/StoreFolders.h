/*
 * Builds a throwaway data store for tests: it points the asset root and the data folder at two
 * temporary folders, writes the registry description the database needs, and restores the globals
 * at the end. Config, progress and registry files go in before Start, since the database reads
 * them when it initialises; later changes show after a Restart. The asset root, the data folder
 * and the database are process-wide, so only one of these can be in use at a time.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/collectible/CollectibleProgress.h"
#include "framework/data/Database.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "support/TempFolder.h"

/// A data store over two temporary folders: shipped configs of the collectible kinds under `assets/Database/
/// Config/Release/` and the player's progress under the data folder's `Database/Progress/`. Write the files a
/// test needs, then `Start()`.
class StoreFolders {
public:
    // The earlier asset root is remembered before it is replaced, so that tests running afterwards
    // find the real assets again.
    StoreFolders() {
        m_PreviousRoot = Resources::Root();
        Resources::SetRoot(m_Assets.path());
        DataFolder::SetCurrent(m_Data.path());
        WriteInfo({"QuilloPackages.Tool.Collectible.CollectibleConfig", "QuilloPackages.Tool.Collectible.PackConfig",
                   "QuilloPackages.Tool.Collectible.CategoryConfig"},
                  {QuilloPackages::Tool::Collectible::PlainProgress::FullName(),
                   QuilloPackages::Tool::Collectible::PackProgress::FullName(),
                   QuilloPackages::Tool::Collectible::CategoryProgress::FullName()});
    }
    ~StoreFolders() {
        // Closes the database without writing, before the member folders are deleted; this body
        // runs ahead of the members' destructors.
        QuilloPackages::Tool::Data::Database::Dispose(false);
        DataFolder::SetCurrent({});
        Resources::SetRoot(m_PreviousRoot);
    }

    /// The description of a config registry and a progress registry holding these list types.
    void WriteInfo(const std::vector<std::string>& configs, const std::vector<std::string>& progress) {
        auto lists = [](const std::vector<std::string>& names) {
            nlohmann::json entries = nlohmann::json::array();
            for (const std::string& name : names) entries.push_back({{"fullName", name}, {"Name", name}});
            return entries;
        };
        // Progress uses the same parameter for reading and writing, while configs use different
        // ones. The counter starts at 0 and is raised past the ids found in the lists.
        const nlohmann::json info{
            {"IdCounter", 0},
            {"registryInfo",
             {{{"baseFullname", "QuilloPackages.Tool.Data.IConfig"},
               {"parsingInfo", {{"path", "Database/Config/"}, {"readingParams", {5}}, {"writingParams", {9}}}},
               {"dataLists", lists(configs)}},
              {{"baseFullname", "QuilloPackages.Tool.Data.IProgress"},
               {"parsingInfo", {{"path", "Database/Progress/"}, {"readingParams", {37}}, {"writingParams", {37}}}},
               {"dataLists", lists(progress)}}}}};
        Write(m_Assets.path() / "Database/DatabaseInfo.json", info.dump());
    }
    void WriteConfigs(const std::string& fullName, const nlohmann::json& records) {
        Write(m_Assets.path() / "Database/Config/Release" / (fullName + ".json"),
              nlohmann::json{{"data", records}}.dump());
    }
    /// version is "Temp/" or "Release/".
    std::filesystem::path ProgressFile(const std::string& fullName, const std::string& version = "Release/") const {
        // The file is named after the list's full type name, the same name the registry
        // description holds.
        return m_Data.path() / "Database/Progress" / version / (fullName + ".json");
    }
    void WriteProgress(const std::string& fullName, const std::string& text, const std::string& version = "Release/") {
        // The text is written as it is, without parsing, so that a test can plant damaged files.
        Write(ProgressFile(fullName, version), text);
    }
    nlohmann::ordered_json ReadProgress(const std::string& fullName, const std::string& version = "Release/") const {
        std::ifstream in(ProgressFile(fullName, version));
        // Parsing does not throw: a missing or damaged file gives a discarded value. The ordered
        // type keeps the fields in file order, which the test of the declaration order relies on.
        return nlohmann::ordered_json::parse(in, nullptr, false);
    }
    void Start() {
        QuilloPackages::Tool::Data::Database::Initialize([] {});
    }
    /// Ends the store with its write, as quitting does, and starts it again.
    void Restart() {
        // Passing true saves the lists first; the destructor passes false because its folders are
        // about to go.
        QuilloPackages::Tool::Data::Database::Dispose(true);
        Start();
    }
    const std::filesystem::path& data() const { return m_Data.path(); }

private:
    static void Write(const std::filesystem::path& file, const std::string& text) {
        // An ofstream does not create folders, so without this the write would fail silently. An
        // existing file is replaced.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Both folders live as long as this object, so paths taken from data() must not be used after
    // it.
    TempFolder m_Assets, m_Data;
    std::filesystem::path m_PreviousRoot;
};
