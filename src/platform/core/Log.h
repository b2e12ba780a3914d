#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Object;

enum class LogLevel { Info, Warning, Error };

/// The engine log: three levels, an optional context object, and a capture hook for tests.
namespace Debug {
void Log(std::string_view message, const Object* context = nullptr);
void LogWarning(std::string_view message, const Object* context = nullptr);
void LogError(std::string_view message, const Object* context = nullptr);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
/// Error messages logged since the process started, captured ones included: what a run reports as its errors.
int ErrorCount();
/// The least level written to stderr: warnings unless set (`--verbose` sets Info, `--quiet` Error). The log file
/// gets every line, whatever the level.
void SetConsoleLevel(LogLevel level);
/// From now on every line goes to this file too (created or emptied); an empty path
/// closes it. Returns false with the reason when the file cannot be opened.
bool SetLogFile(const std::filesystem::path& file, std::string& error);
/// The open log file's descriptor, or −1: for a fatal-signal handler, which may only write(2).
int LogFileDescriptor();
}  // namespace Debug

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string contextName;
};

/// Records every message logged while it lives (and keeps them off stderr); captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return m_Entries; }
    /// Number of entries of that level whose message contains the text.
    int Count(LogLevel level, std::string_view text = {}) const;
    void Clear() { m_Entries.clear(); }

private:
    friend void Debug::Write(LogLevel, std::string_view, const Object*);
    std::vector<LogEntry> m_Entries;
    LogCapture* m_Outer;
};
