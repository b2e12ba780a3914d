#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/data/DataList.h"

namespace QuilloPackages::Tool::Data {

/// The record types the program knows, by full name: how the store turns a name in its description into a
/// list it can read. A name that is not here belongs to a type that no longer exists.
struct RecordType {
    std::string fullName;
    /// Config::c_BaseFullName or Progress::c_BaseFullName.
    std::string baseFullName;
    std::function<std::unique_ptr<IDataList>()> makeList;
};

class RecordTypes {
public:
    template <class T> static void Register() {
        static_assert(std::is_base_of_v<Config, T> || std::is_base_of_v<Progress, T>);
        const char* base = std::is_base_of_v<Config, T> ? Config::c_BaseFullName : Progress::c_BaseFullName;
        Table()[T::FullName()] = {T::FullName(), base, [] { return std::make_unique<DataList<T>>(); }};
    }
    /// Null for a name no type of the program carries.
    static const RecordType* Find(const std::string& fullName) {
        const auto found = Table().find(fullName);
        return found == Table().end() ? nullptr : &found->second;
    }
    static const std::map<std::string, RecordType>& All() { return Table(); }

private:
    static std::map<std::string, RecordType>& Table() {
        static std::map<std::string, RecordType> table;
        return table;
    }
};

}  // namespace QuilloPackages::Tool::Data

/// Lists a record type with the store (in its .cpp file); Tag names the registration uniquely in that file.
#define REGISTER_RECORD(Tag, ...)                                                                                    \
    namespace {                                                                                                      \
    const bool s_RegisteredRecord##Tag = (::QuilloPackages::Tool::Data::RecordTypes::Register<__VA_ARGS__>(), true); \
    }
