#include "framework/persistence/SaveTransaction.h"

#include "framework/data/Database.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"

namespace QuilloPackages::Tech {

bool SaveTransaction::Commit() {
    using Tool::Data::Database;
    std::vector<DataFolder::FileChange> changes = Database::PendingChanges();
    // Preferences that must not be saved over (an unreadable file) stay out; the rest is still one commit.
    const bool withPrefs = !PlayerPrefs::File().empty();
    if (withPrefs) changes.push_back({PlayerPrefs::File(), PlayerPrefs::PendingText()});
    std::string error;
    if (!DataFolder::CommitChanges(changes, error)) {
        Debug::LogError("progress not saved, it stays in memory: " + error);
        return false;
    }
    Database::MarkWritten();
    if (withPrefs) PlayerPrefs::MarkSaved();
    return true;
}

}  // namespace QuilloPackages::Tech
