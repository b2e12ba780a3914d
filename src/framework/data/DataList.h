#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/Data.h"
#include "framework/data/DatabaseInfo.h"

namespace QuilloPackages::Tool::Data {

/// A list of records of one type, as the store keeps it. Elements are shared: copies of the list handed out
/// by the store hold the same records.
class IDataList {
public:
    virtual ~IDataList() = default;

    /// The list's entry in the store's description.
    std::shared_ptr<DataListInfo> Info;
    /// The file the list was read from, for messages; empty for a list made at run time.
    std::string source;

    /// The record type's full name.
    virtual std::string FullName() const = 0;
    virtual size_t Count() const = 0;
    virtual std::shared_ptr<Data> At(size_t index) const = 0;
    /// The first record with that id, or null.
    virtual std::shared_ptr<Data> ById(int id) const = 0;
    /// Appends a new record with that id and returns it.
    virtual std::shared_ptr<Data> CreateInstance(int id) = 0;
    /// Appends a clone of every record with duplicatedId, each given newId.
    virtual void Duplicate(int duplicatedId, int newId) = 0;
    /// Removes every record with that id.
    virtual void Remove(int id) = 0;
    virtual void RemoveAt(size_t index) = 0;
    /// Empties the list and forgets its entry.
    virtual void Dispose() = 0;

    /// Replaces the records with those of {"data": [...]}; faults go to errors with their JSON paths.
    virtual void Read(const Json& json, std::vector<std::string>& errors) = 0;
    virtual Json Write() const = 0;
};

template <class T> class DataList : public IDataList {
public:
    std::vector<std::shared_ptr<T>> data;

    std::string FullName() const override { return T::FullName(); }
    size_t Count() const override { return data.size(); }
    std::shared_ptr<Data> At(size_t index) const override { return data.at(index); }
    std::shared_ptr<Data> ById(int id) const override {
        const auto found = std::find_if(data.begin(), data.end(), [&](const auto& record) { return record->id == id; });
        return found == data.end() ? nullptr : *found;
    }
    std::shared_ptr<Data> CreateInstance(int id) override {
        auto record = std::make_shared<T>();
        record->id = id;
        data.push_back(record);
        return record;
    }
    void Add(std::shared_ptr<T> record) { data.push_back(std::move(record)); }
    void Duplicate(int duplicatedId, int newId) override {
        const size_t count = data.size();
        for (size_t i = 0; i < count; ++i) {
            if (data[i]->id != duplicatedId) continue;
            auto clone = std::make_shared<T>(*data[i]);
            clone->id = newId;
            data.push_back(std::move(clone));
        }
    }
    /// Replaces every record with that id by the given one.
    void Override(int id, const std::shared_ptr<T>& overriding) {
        for (auto& record : data)
            if (record->id == id) record = overriding;
    }
    void Remove(int id) override {
        std::erase_if(data, [&](const auto& record) { return record->id == id; });
    }
    void RemoveAt(size_t index) override { data.erase(data.begin() + std::ptrdiff_t(index)); }
    void Dispose() override {
        data.clear();
        Info.reset();
    }

    void Read(const Json& json, std::vector<std::string>& errors) override {
        data.clear();
        if (!json.is_object()) {
            errors.push_back("/: expected an object with a \"data\" array");
            return;
        }
        RecordArchive reader(json, "", errors);
        reader.Field("data", data);
    }
    Json Write() const override {
        Json json;
        RecordArchive writer(json);
        writer.Field("data", const_cast<std::vector<std::shared_ptr<T>>&>(data));
        return json;
    }
};

}  // namespace QuilloPackages::Tool::Data
