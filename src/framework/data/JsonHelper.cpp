/*
 * Moves text between files and the JSON templates of the header, logging failures here so that
 * callers need only test the result.
 */
#include "framework/data/JsonHelper.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"

namespace QuilloPackages::Tech::JsonHelper {

bool SaveText(const std::filesystem::path& path, const std::string& text, bool append) {
    std::string error;
    if (!append) {
        if (DataFolder::WriteFileAtomic(path, text, error)) return true;
        Debug::LogError(error);
        return false;
    }
    // Appending goes straight to the file, without the atomic replacement used above. The flush
    // comes before the test because buffered output may fail only then; a failed open also ends
    // there.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    if (out.flush()) return true;
    Debug::LogError("cannot append to " + path.string());
    return false;
}

std::optional<std::string> LoadText(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string text, error;
    if (DataFolder::ReadFile(path, text, error)) return text;
    Debug::LogError(error);
    return std::nullopt;
}

void LogFaults(const std::string& source, const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) Debug::LogError(source + ": " + fault);
}

}  // namespace QuilloPackages::Tech::JsonHelper
