#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The persistent data folder of a run (saves, preferences, analytics) and the file operations game code may
/// perform inside it. Relative paths are resolved under Current(); a path that is absolute or has a ".."
/// component is rejected with a logged error, so a name read from game data never reaches outside the folder.
/// Nothing here throws: failures are logged with the path and answered with false or an empty result.
namespace DataFolder {

/// Picks the folder: cliDataDir, else $TUMBLELEG_DATA_DIR, else (headless) a fresh temporary folder, else
/// $XDG_DATA_HOME/tumbleleg, else $HOME/.local/share/tumbleleg. Empty values count as unset. Returns an empty
/// path (and logs why) only when no temporary folder or home folder can be found.
std::filesystem::path Resolve(const std::optional<std::string>& cliDataDir, bool headless);

/// Creates the folder and its parents and checks that files can be created in it; on failure fills error with
/// one line naming the folder and the reason.
bool Prepare(const std::filesystem::path& folder, std::string& error);

/// Whether Resolve made this folder as a fresh temporary one in this process.
bool IsTemporary(const std::filesystem::path& folder);
/// Deletes a temporary folder that Resolve made, with everything in it; any other folder is left alone.
/// When it was the current folder, there is no current folder any more.
void RemoveTemporary(const std::filesystem::path& folder);
/// Makes folder the persistent data folder of this run.
void SetCurrent(std::filesystem::path folder);
/// The persistent data folder of this run; empty until SetCurrent.
const std::filesystem::path& Current();

/// Regular files under relativeFolder (and its sub-folders when recursive), as '/'-separated paths relative
/// to Current(), in byte order. A missing folder lists as empty without an error.
std::vector<std::string> ListFiles(const std::filesystem::path& relativeFolder, bool recursive);
/// Folders directly inside relativeFolder, as paths relative to Current(), in byte order.
std::vector<std::string> ListFolders(const std::filesystem::path& relativeFolder);
/// Whether a file or folder exists at relative.
bool Exists(const std::filesystem::path& relative);
/// Reads the whole file into text; false (logged) when it is missing or unreadable.
bool ReadText(const std::filesystem::path& relative, std::string& text);
/// Replaces the file with text so that a crash leaves either the old or the new content; creates parents.
bool WriteTextAtomic(const std::filesystem::path& relative, std::string_view text);
/// Deletes one file; a missing file counts as deleted, a folder is refused.
bool DeleteFile(const std::filesystem::path& relative);
/// Deletes a folder with everything in it; a missing folder counts as deleted, the data folder itself is refused.
bool DeleteFolder(const std::filesystem::path& relative);

/// Writes text to a temporary file next to absolutePath, flushes it to disk and renames it over absolutePath,
/// creating the parent folders. On failure returns false with one line in error and leaves the old file as it was.
bool WriteFileAtomic(const std::filesystem::path& absolutePath, std::string_view text, std::string& error);
/// Renames from over to (on the same file system, so a crash leaves one or the other), creating to's folder,
/// and makes the rename durable. On failure returns false with one line in error and leaves both as they were.
bool RenameFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
/// Renames a damaged file to its name + ".corrupt-" + the local time (and a counter when taken), so that the
/// next save does not overwrite what may be repaired by hand. Returns the new path, or empty with error set.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string& error);
/// Reads a whole file; on failure returns false with one line in error.
bool ReadFile(const std::filesystem::path& absolutePath, std::string& text, std::string& error);

/// One file of a commit: its absolute path inside Current(), and its new content, or none to delete it.
struct FileChange {
    std::filesystem::path file;
    std::optional<std::string> text;
};
/// The journal of a commit in progress, in Current().
constexpr std::string_view c_JournalName = "commit.journal";
/// Applies every change as one: the whole set goes first into the journal (written atomically; that is the commit
/// point), then to the files, then the journal is removed. A crash at any moment leaves either none of the changes
/// or a journal that ReplayJournal completes. On failure returns false with one line in error; when the journal
/// could not be written nothing changed.
bool CommitChanges(const std::vector<FileChange>& changes, std::string& error);
/// Start-up, before anything reads the folder: completes the commit a crash interrupted, if any. A journal that
/// cannot be read whole is set aside (logged) and nothing of it is applied.
void ReplayJournal();
/// Tests: the next commits stop, as a killed process would, once this many of their steps are done (the journal
/// in place is step 1, each file a step, the journal's removal the last); negative for no fault.
void InjectCommitFault(int stepsDone);

}  // namespace DataFolder
