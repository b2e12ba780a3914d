#pragma once

namespace QuilloPackages::Tech {

/// Saves the preferences and the data store's lists together, for changes that span both (a purchase takes coins
/// from one and grants an upgrade step or a skin in the other): after a crash at any moment the next start finds
/// all of the change or none of it. Start-up completes an interrupted commit (DataFolder::ReplayJournal) before
/// either store is read.
namespace SaveTransaction {
/// Commits both stores as they are in memory now; false after a logged error (the values stay in memory and are
/// saved again later as usual).
bool Commit();
}  // namespace SaveTransaction

}  // namespace QuilloPackages::Tech
