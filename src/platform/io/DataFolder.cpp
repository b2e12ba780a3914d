/*
 * Finds, prepares and accesses the folder that holds the game's data. Resolve chooses a path,
 * Prepare creates it and tests writing, and SetCurrent makes it the base for the calls that take
 * relative paths; those go through Locate, which refuses paths leading outside. Single files are
 * replaced by writing a temporary file and renaming it. CommitChanges changes several files as
 * one: it stores a journal first, applies it and then deletes it, and ReplayJournal finishes a
 * commit whose journal is still there, so it needs SetCurrent to have been called. The current
 * folder, the temporary folders and the injected fault are shared by the whole process.
 */
#include "platform/io/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"

namespace {
// The variable exists only for its initialiser, which registers the reset before main runs. The
// reset leaves s_Temporary alone, so folders made earlier can still be recognised and removed.
[[maybe_unused]] const bool c_CurrentReset = ProcessReset::Register(ProcessReset::Layer::Platform, [] {
    DataFolder::SetCurrent({});
    DataFolder::InjectCommitFault(-1);
});
}  // namespace

namespace fs = std::filesystem;

namespace {
// Empty means that no data folder is set; Locate, CommitChanges and ReplayJournal check for that
// first.
fs::path s_Current;
// The number of commit steps allowed before a commit is made to stop; negative means no fault.
int s_CommitFault = -1;
// The folders this process made for its headless runs; nobody else will ever look into them.
std::vector<fs::path> s_Temporary;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// A variable that is set but empty counts as not set, so Resolve moves on to its next choice.
std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

fs::path HomeFolder() {
    if (auto home = NonEmptyEnv("HOME")) return *home;
    // Services and some containers start without $HOME; the password database still knows it.
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && *entry->pw_dir ? fs::path(entry->pw_dir) : fs::path();
}

fs::path MakeTemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "tumbleleg-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the name of the folder
    // really created.
    if (!::mkdtemp(pattern.data())) {
        Debug::LogError("cannot create a temporary data folder in " + base.string() + ": " + ErrnoText(errno));
        return {};
    }
    s_Temporary.push_back(pattern);
    return pattern;
}

// A write may take only part of the text, so the loop continues with the rest, and a signal that
// interrupts it is no failure. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(size_t(written));
    }
    return true;
}

/// The absolute path of relative inside the data folder, or nothing (logged) when there is no data folder or
/// relative would lead outside it.
// Makes a rename inside the folder durable; if this fails the new content is still in place, only less safe
// against a power cut, and there is nothing better to do about it.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the working directory and has to
    // be opened as ".".
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

// Local time to the second, so two calls within one second can give the same text; SetAside adds a
// counter for that case.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Turns a path relative to the data folder into a usable one, or logs why not and returns nothing.
// The action is only the verb for the log message.
std::optional<fs::path> Locate(const fs::path& relative, std::string_view action) {
    const std::string quoted = fmt::format("\"{}\"", relative.generic_string());
    if (s_Current.empty()) {
        Debug::LogError("cannot " + std::string(action) + " " + quoted + ": no data folder is set");
        return std::nullopt;
    }
    // Any ".." part is refused, even in "a/../b", which would stay inside. The test looks at the
    // path's text and needs no file to exist.
    const bool climbs =
        std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    if (relative.has_root_path() || climbs) {
        Debug::LogError("refused to " + std::string(action) + " " + quoted +
                        ": the path leads outside the data folder " + s_Current.string());
        return std::nullopt;
    }
    // Appending an empty path would add a trailing separator, so the folder itself is returned as
    // it is.
    return relative.empty() ? s_Current : s_Current / relative;
}

// Collects either regular files or folders. The names are relative to the data folder and not to
// the listed one: listing "saves" gives "saves/a.json", which can be passed straight back to
// ReadText or DeleteFile.
std::vector<std::string> List(const fs::path& relativeFolder, bool recursive, bool folders) {
    std::vector<std::string> names;
    const std::optional<fs::path> folder = Locate(relativeFolder, "list");
    if (!folder) return names;
    std::error_code ec;
    const fs::file_status status = fs::status(*folder, ec);
    // A folder that does not exist yet is simply empty, and no error is logged.
    if (status.type() == fs::file_type::not_found) return names;
    if (!fs::is_directory(status)) {
        Debug::LogError("cannot list " + folder->string() + ": " + (ec ? ec.message() : "it is not a folder"));
        return names;
    }
    auto keep = [&](const fs::directory_entry& entry) {
        // A separate error code, so that one entry whose type cannot be read is left out without
        // ending the whole listing.
        std::error_code typeError;
        if (folders ? entry.is_directory(typeError) : entry.is_regular_file(typeError))
            names.push_back(entry.path().lexically_relative(s_Current).generic_string());
    };
    if (recursive) {
        // The error code is tested before the iterator is used again. After a failure the names
        // found so far are still returned, and the error is logged below.
        for (fs::recursive_directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) keep(*it);
    } else {
        for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) keep(*it);
    }
    if (ec) Debug::LogError("cannot list " + folder->string() + ": " + ec.message());
    // Directory order is unspecified; sorting gives callers the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

fs::path DataFolder::Resolve(const std::optional<std::string>& cliDataDir, bool headless) {
    // An explicit folder, from the argument or the environment, wins even in a headless run; only
    // without one does such a run get a temporary folder.
    if (cliDataDir && !cliDataDir->empty()) return *cliDataDir;
    if (auto fromEnv = NonEmptyEnv("TUMBLELEG_DATA_DIR")) return *fromEnv;
    // A headless run (tests, simulations, benchmarks) must never read or overwrite a player's save.
    if (headless) return MakeTemporaryFolder();
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "tumbleleg";
    const fs::path home = HomeFolder();
    if (home.empty()) {
        Debug::LogError("cannot find a data folder: $HOME is not set and the user has no home folder");
        return {};
    }
    return home / ".local" / "share" / "tumbleleg";
}

// Makes sure the folder exists and can be written to. It reports through error and does not log.
// An empty path, which Resolve returns when it finds no folder, is refused here.
bool DataFolder::Prepare(const fs::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder: the path is empty";
        return false;
    }
    std::error_code ec;
    // Checked separately to give a clear message when a file stands where the folder should be.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        error = "data folder " + folder.string() + " is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "data folder " + folder.string() + " cannot be created: " + ec.message();
        return false;
    }
    // Permission bits do not tell the whole story (read-only mounts, ACLs, root): try it.
    const fs::path probe = folder / ".write-probe";
    // Without O_EXCL, a probe left behind by an earlier crash is reused instead of failing the
    // test.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "data folder " + folder.string() + " is not writable: " + ErrnoText(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void DataFolder::SetCurrent(fs::path folder) { s_Current = std::move(folder); }

const fs::path& DataFolder::Current() { return s_Current; }

std::vector<std::string> DataFolder::ListFiles(const fs::path& relativeFolder, bool recursive) {
    return List(relativeFolder, recursive, false);
}

std::vector<std::string> DataFolder::ListFolders(const fs::path& relativeFolder) {
    return List(relativeFolder, false, true);
}

// True for files and folders alike. A missing path is a plain false, while a failed check is
// logged and normally also gives false.
bool DataFolder::Exists(const fs::path& relative) {
    const std::optional<fs::path> path = Locate(relative, "look for");
    if (!path) return false;
    std::error_code ec;
    const bool exists = fs::exists(*path, ec);
    if (ec) Debug::LogError("cannot look for " + path->string() + ": " + ec.message());
    return exists;
}

// A missing file is logged as an error here, so callers that expect one to be absent should ask
// Exists first. On failure text keeps its old value.
bool DataFolder::ReadText(const fs::path& relative, std::string& text) {
    const std::optional<fs::path> path = Locate(relative, "read");
    if (!path) return false;
    std::string error;
    if (ReadFile(*path, text, error)) return true;
    Debug::LogError(error);
    return false;
}

bool DataFolder::WriteTextAtomic(const fs::path& relative, std::string_view text) {
    const std::optional<fs::path> path = Locate(relative, "write");
    if (!path) return false;
    std::string error;
    if (WriteFileAtomic(*path, text, error)) return true;
    Debug::LogError(error);
    return false;
}

bool DataFolder::DeleteFile(const fs::path& relative) {
    const std::optional<fs::path> path = Locate(relative, "delete");
    if (!path) return false;
    std::error_code ec;
    // Looks at a link itself and not at its target, so a link that points nowhere is still found,
    // and deleting removes the link only.
    const fs::file_status status = fs::symlink_status(*path, ec);
    // Nothing to delete counts as success, so deleting twice is fine.
    if (status.type() == fs::file_type::not_found) return true;
    if (fs::is_directory(status)) {
        Debug::LogError("cannot delete " + path->string() + " as a file: it is a folder");
        return false;
    }
    fs::remove(*path, ec);
    if (!ec) return true;
    Debug::LogError("cannot delete " + path->string() + ": " + ec.message());
    return false;
}

bool DataFolder::DeleteFolder(const fs::path& relative) {
    const std::optional<fs::path> path = Locate(relative, "delete");
    if (!path) return false;
    // Normalising catches other spellings of the data folder itself, such as "./", which becomes
    // ".".
    const fs::path normal = relative.lexically_normal();
    if (normal.empty() || normal == ".") {
        Debug::LogError("refused to delete the data folder " + s_Current.string() + " itself");
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(*path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    // A link to a folder ends up here too, because symlink_status reports the link, so its
    // target's contents are left alone.
    if (!fs::is_directory(status)) {
        Debug::LogError("cannot delete " + path->string() + " as a folder: it is not a folder");
        return false;
    }
    fs::remove_all(*path, ec);
    if (!ec) return true;
    Debug::LogError("cannot delete " + path->string() + ": " + ec.message());
    return false;
}

// Writes a temporary file beside the target, flushes it to disk, then renames it over the target,
// so a reader sees either the old or the new content. On failure the old target is untouched and
// the temporary file is unlinked. The path is used as given, without Locate's checks.
bool DataFolder::WriteFileAtomic(const fs::path& absolutePath, std::string_view text, std::string& error) {
    if (!absolutePath.has_filename()) {
        error = "cannot write " + absolutePath.string() + ": the path names no file";
        return false;
    }
    const fs::path parent = absolutePath.parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        error = "cannot write " + absolutePath.string() + ": cannot create its folder: " + ec.message();
        return false;
    }
    // One fixed temporary name per target: a temporary file left by a crash is simply overwritten next time.
    fs::path temporary = absolutePath;
    // Staying in the same folder keeps the rename within one file system; rename cannot replace a
    // file across two.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + absolutePath.string() + ": " + ErrnoText(errno);
        return false;
    }
    // Without the fsync a power cut after the rename can leave an empty file under the target's name.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved at once, because the close below may change errno.
    int failure = errno;
    // A failed close also means the data may not have been stored. An earlier write error keeps
    // its own code, being the first cause.
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && ::rename(temporary.c_str(), absolutePath.c_str()) == 0) {
        SyncFolder(parent);
        return true;
    }
    // Here only the rename can have failed, so errno is its reason.
    if (written) failure = errno;
    ::unlink(temporary.c_str());
    error = "cannot write " + absolutePath.string() + ": " + ErrnoText(failure);
    return false;
}

// Moves a file in one step, creating the target's folder if needed and replacing a file already
// there. Both paths are used as given and are not looked up in the data folder.
bool DataFolder::RenameFileAtomic(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::rename(from, to, ec);
    if (ec) {
        error = "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    SyncFolder(to.parent_path());
    // A move between folders changes two directories, so both are flushed, the one with the new
    // name first.
    if (from.parent_path() != to.parent_path()) SyncFolder(from.parent_path());
    return true;
}

// Renames a damaged file so that its content is kept and its name becomes free. Returns the new
// path, or an empty one with the reason in error.
fs::path DataFolder::SetAside(const fs::path& file, std::string& error) {
    const std::string stem = file.string() + ".corrupt-" + Timestamp();
    fs::path target = stem;
    std::error_code ec;
    // Rename would silently replace an earlier file, so a taken name gets "-1", then "-2" and so
    // on.
    for (int counter = 1; fs::exists(target, ec); ++counter) target = stem + "-" + std::to_string(counter);
    fs::rename(file, target, ec);
    if (!ec) return target;
    error = ec.message();
    return {};
}

// Reads until the end is reported, without asking for the size first. The content is collected
// separately, so text changes only when the whole file was read.
bool DataFolder::ReadFile(const fs::path& absolutePath, std::string& text, std::string& error) {
    const int fd = ::open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + absolutePath.string() + ": " + ErrnoText(errno);
        return false;
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            content.append(buffer, size_t(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = "cannot read " + absolutePath.string() + ": " + ErrnoText(errno);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    text = std::move(content);
    return true;
}

// Compares the paths as written: another spelling of the same folder is not recognised.
bool DataFolder::IsTemporary(const fs::path& folder) {
    return std::find(s_Temporary.begin(), s_Temporary.end(), folder) != s_Temporary.end();
}

void DataFolder::RemoveTemporary(const fs::path& folder) {
    // Protects a player's folder: only folders this process created are ever removed.
    if (!IsTemporary(folder)) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) Debug::LogWarning("cannot remove the temporary data folder " + folder.string() + ": " + ec.message());
    std::erase(s_Temporary, folder);
    if (s_Current == folder) s_Current.clear();
}

namespace {
constexpr std::string_view c_JournalHeader = "tumbleleg-commit 1\n";
// Being the last line, it shows DecodeJournal that the journal was not cut short.
constexpr std::string_view c_JournalEnd = "end\n";

/// Each change as one record: "write LENGTH PATH\n" and the bytes and "\n", or "delete PATH\n".
std::string EncodeJournal(const std::vector<DataFolder::FileChange>& changes, std::string& error) {
    std::string journal(c_JournalHeader);
    for (const DataFolder::FileChange& change : changes) {
        // Paths are stored relative to the data folder, so a replay still works when the folder
        // has been moved in between.
        const std::string relative = change.file.lexically_relative(s_Current).generic_string();
        // The relative path is empty when the two have no common base. A newline in a name would
        // break the record, whose first line ends at the first newline.
        if (relative.empty() || relative.starts_with("..") || relative.find('\n') != std::string::npos) {
            error =
                "cannot commit " + change.file.string() + ": it is not inside the data folder " + s_Current.string();
            return {};
        }
        if (change.text)
            journal += fmt::format("write {} {}\n{}\n", change.text->size(), relative, *change.text);
        else
            journal += fmt::format("delete {}\n", relative);
    }
    journal += c_JournalEnd;
    return journal;
}

/// The changes of a whole journal, or none when it is cut short or not one.
std::optional<std::vector<DataFolder::FileChange>> DecodeJournal(std::string_view journal) {
    if (!journal.starts_with(c_JournalHeader)) return std::nullopt;
    journal.remove_prefix(c_JournalHeader.size());
    std::vector<DataFolder::FileChange> changes;
    // Only an exact end line finishes the loop. A cut journal runs out of newlines or content
    // first, and anything after the end line makes "end" look like an unknown record; both give
    // nothing.
    while (journal != c_JournalEnd) {
        const size_t lineEnd = journal.find('\n');
        if (lineEnd == std::string_view::npos) return std::nullopt;
        const std::string_view line = journal.substr(0, lineEnd);
        journal.remove_prefix(lineEnd + 1);
        fs::path relative;
        std::optional<std::string> text;
        if (line.starts_with("delete ")) {
            relative = std::string(line.substr(7));
        } else if (line.starts_with("write ")) {
            // For "write 5 a.txt", then "hello" and "end", rest is "5 a.txt", the space is at 1
            // and the length is 5. journal[5] is the newline closing the content, and removing 6
            // bytes leaves just the end line.
            const std::string_view rest = line.substr(6);
            const size_t space = rest.find(' ');
            size_t length = 0;
            const auto [end, fault] = std::from_chars(rest.data(), rest.data() + space, length);
            if (space == std::string_view::npos || fault != std::errc() || end != rest.data() + space ||
                length >= journal.size() || journal[length] != '\n')
                return std::nullopt;
            relative = std::string(rest.substr(space + 1));
            // Content is taken by its length and not by lines, so it may itself contain newlines
            // or text that looks like a record.
            text = std::string(journal.substr(0, length));
            journal.remove_prefix(length + 1);
        } else {
            return std::nullopt;
        }
        const bool climbs =
            std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
        // The journal is read back from disk, so its paths get the same test as in Locate before
        // anything is written or deleted.
        if (relative.empty() || relative.has_root_path() || climbs) return std::nullopt;
        changes.push_back({s_Current / relative, std::move(text)});
    }
    return changes;
}

/// Counts a commit step; false when an injected fault stops the commit here.
bool StepAllowed(int& steps) { return s_CommitFault < 0 || steps++ < s_CommitFault; }

// Carries out the changes in list order and stops at the first failure, leaving the earlier ones
// in place. A change without text is a deletion, and a file already gone counts as deleted.
bool Apply(const std::vector<DataFolder::FileChange>& changes, int& steps, std::string& error) {
    for (const DataFolder::FileChange& change : changes) {
        if (!StepAllowed(steps)) {
            error = "commit stopped by an injected fault";
            return false;
        }
        if (change.text) {
            if (!DataFolder::WriteFileAtomic(change.file, *change.text, error)) return false;
        } else if (::unlink(change.file.c_str()) != 0 && errno != ENOENT) {
            error = "cannot delete " + change.file.string() + ": " + ErrnoText(errno);
            return false;
        }
    }
    return true;
}
}  // namespace

bool DataFolder::CommitChanges(const std::vector<FileChange>& changes, std::string& error) {
    if (s_Current.empty()) {
        error = "cannot commit: no data folder is set";
        return false;
    }
    const std::string journal = EncodeJournal(changes, error);
    // Even an empty list of changes yields a header and an end line, so an empty journal can only
    // mean that encoding failed.
    if (journal.empty()) return false;
    const fs::path journalFile = s_Current / c_JournalName;
    // Steps are counted before the journal, before each change and before the journal's removal.
    // With two changes, a fault of 0 stops before the journal is written, 1 after it, 2 after the
    // first change, 3 with both made but the journal left, and 4 lets the commit finish.
    int steps = 0;
    if (!StepAllowed(steps)) {
        error = "commit stopped by an injected fault";
        return false;
    }
    if (!WriteFileAtomic(journalFile, journal, error)) return false;
    // From here on the change is made: should a step fail, the next start replays the journal.
    if (!Apply(changes, steps, error)) return false;
    if (!StepAllowed(steps)) {
        error = "commit stopped by an injected fault";
        return false;
    }
    ::unlink(journalFile.c_str());
    SyncFolder(s_Current);
    return true;
}

// Finishes a commit that left its journal behind; without a journal it does nothing. It should run
// before the data files are read, or readers may see a half-made change.
void DataFolder::ReplayJournal() {
    if (s_Current.empty()) return;
    const fs::path journalFile = s_Current / c_JournalName;
    std::error_code ec;
    if (!fs::exists(journalFile, ec)) return;
    std::string journal, error;
    if (!ReadFile(journalFile, journal, error)) {
        Debug::LogError(error + "; the interrupted commit it holds is not applied");
        return;
    }
    const std::optional<std::vector<FileChange>> changes = DecodeJournal(journal);
    // Setting an unusable journal aside keeps its content and stops the next start from meeting it
    // again.
    if (!changes) {
        std::string renameError;
        const fs::path aside = SetAside(journalFile, renameError);
        Debug::LogError(
            journalFile.string() + ": not a whole commit journal; " +
            (aside.empty() ? "it cannot be set aside (" + renameError + ")" : "set aside as " + aside.string()) +
            ", nothing of it is applied");
        return;
    }
    int steps = 0;
    // An injected fault is meant for commits, so it is switched off during the replay and put back
    // afterwards.
    const int fault = std::exchange(s_CommitFault, -1);
    // All changes are applied from the first one, however far the commit got: writing the same
    // content again or deleting a missing file gives the same result.
    const bool applied = Apply(*changes, steps, error);
    s_CommitFault = fault;
    if (!applied) {
        Debug::LogError("cannot complete the interrupted commit of " + journalFile.string() + ": " + error +
                        "; it is tried again at the next start");
        return;
    }
    ::unlink(journalFile.c_str());
    SyncFolder(s_Current);
    Debug::Log("completed the commit a crash interrupted (" + std::to_string(changes->size()) + " files)");
}

// Stays in force for later commits until it is set again; a negative number removes it.
void DataFolder::InjectCommitFault(int stepsDone) { s_CommitFault = stepsDone; }
