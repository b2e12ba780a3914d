/*
 * Sends each message either to the innermost live capture or to stderr and the log file, counting
 * errors on the way. Log, LogWarning and LogError all go through Write, which reads the state that
 * SetLogFile, SetConsoleLevel and the captures change. Captures form a stack through m_Outer, so
 * they must end in the reverse order of their creation.
 */
#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/ProcessReset.h"

namespace {
LogCapture* s_Capture = nullptr;
std::FILE* s_File = nullptr;
// Kept apart from the stream, so that a signal handler reads a plain int.
int s_FileDescriptor = -1;
LogLevel s_ConsoleLevel = LogLevel::Warning;
[[maybe_unused]] const bool c_ConsoleLevelReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Platform, s_ConsoleLevel);
int s_ErrorCount = 0;
// Indexed by int(level), so the order must match LogLevel: Error is 2 and gives "error".
constexpr const char* c_LevelNames[] = {"info", "warning", "error"};
}  // namespace

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
    // Must stay ahead of the capture branch, whose return would skip the count.
    if (level == LogLevel::Error) ++s_ErrorCount;
    std::string contextName = context ? context->name() : std::string();
    if (s_Capture) {
        s_Capture->m_Entries.push_back({level, std::string(message), std::move(contextName)});
        return;
    }
    // stdout is reserved for the machine-readable output of commands such as `sim`.
    for (std::FILE* out : {level >= s_ConsoleLevel ? stderr : nullptr, s_File}) {
        // Null marks an output not in use: at the default level an Info message gives {nullptr,
        // s_File} and reaches the file alone.
        if (!out) continue;
        if (contextName.empty())
            std::fprintf(out, "[%s] %.*s\n", c_LevelNames[int(level)], int(message.size()), message.data());
        else
            std::fprintf(out, "[%s] %.*s (%s)\n", c_LevelNames[int(level)], int(message.size()), message.data(),
                         contextName.c_str());
    }
}

bool Debug::SetLogFile(const std::filesystem::path& file, std::string& error) {
    // Cleared before the stream is closed, so that a signal handler running in between finds −1
    // and not a closed descriptor.
    s_FileDescriptor = -1;
    if (s_File) std::fclose(std::exchange(s_File, nullptr));
    if (file.empty()) return true;
    s_File = std::fopen(file.c_str(), "w");
    if (!s_File) {
        error = "cannot write the log " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // Line by line: a crash loses nothing already logged.
    std::setvbuf(s_File, nullptr, _IOLBF, 0);
    s_FileDescriptor = fileno(s_File);
    return true;
}

int Debug::LogFileDescriptor() { return s_FileDescriptor; }

void Debug::SetConsoleLevel(LogLevel level) { s_ConsoleLevel = level; }

int Debug::ErrorCount() { return s_ErrorCount; }

void Debug::Log(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

LogCapture::LogCapture() : m_Outer(s_Capture) { s_Capture = this; }
LogCapture::~LogCapture() { s_Capture = m_Outer; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    // An empty text is found in every message, so the default argument counts the whole level.
    int count = 0;
    for (const LogEntry& entry : m_Entries)
        if (entry.level == level && entry.message.find(text) != std::string::npos) ++count;
    return count;
}
