#pragma once
#include <memory>
#include <string>

#include "framework/data/RecordArchive.h"

namespace QuilloPackages::Tool::Data {

/// A record of the data store, known by its id. Every record type names itself with a static `FullName()`
/// (the name its list files carry) and declares its serialized fields in Visit, base class first.
class Data {
public:
    virtual ~Data() = default;
    int id = 0;
    virtual void Visit(RecordArchive& archive) { archive.Field("id", id); }
};

/// Content shipped with the game: immutable at run time, with a name.
class Config : public Data {
public:
    static constexpr const char* c_BaseFullName = "QuilloPackages.Tool.Data.IConfig";
    std::string name = "Name";
    void Visit(RecordArchive& archive) override {
        Data::Visit(archive);
        archive.Field("name", name);
    }
};

/// Player state bound to one config by its id.
class Progress : public Data {
public:
    static constexpr const char* c_BaseFullName = "QuilloPackages.Tool.Data.IProgress";
    int configId = 0;
    /// Returns the record to its state before any play.
    virtual void Reset() {}
    void Visit(RecordArchive& archive) override {
        Data::Visit(archive);
        archive.Field("configId", configId);
    }
};

/// Progress on configs of type T; the config itself is bound at start-up and not saved.
template <class T> class ProgressOf : public Progress {
public:
    using ConfigType = T;
    const std::shared_ptr<T>& GetConfig() const { return m_Config; }
    /// Binds the config and takes its id.
    virtual void SetConfig(std::shared_ptr<T> config) {
        configId = config ? config->id : 0;
        m_Config = std::move(config);
    }

private:
    std::shared_ptr<T> m_Config;
};

}  // namespace QuilloPackages::Tool::Data
