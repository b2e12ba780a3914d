#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Resources.h"
#include "platform/core/ScriptableObject.h"

class WorldChunk;

/// The kind of one section of a level.
enum class ERythmType : std::int32_t { ROLL = 0, CLIMB = 1, PEACE = 2, INTERACTIVE_OBSTACLE = 3 };

template <> struct EnumNames<ERythmType> {
    static constexpr std::array<std::string_view, 4> names{"ROLL", "CLIMB", "PEACE", "INTERACTIVE_OBSTACLE"};
};

/// Sky-run flags, tested bit by bit: SPAWNABLE may be laid in a sky run, RECEIVABLE may have one attached
/// at its end; 3 means both.
enum class ESkyCompatibility : std::int32_t { NONE = 0, SPAWNABLE = 1, RECEIVABLE = 2 };

/// One kind of course piece: its template and when and where the composer may use it.
class WorldChunkData : public ScriptableObject {
public:
    /// The template, loaded when a course first lays the chunk; a template that cannot be loaded is logged.
    WorldChunk* Prefab() const;
    LazyRef<WorldChunk> m_Prefab;
    /// Inclusive level window (first, last); −1 leaves that side open.
    Vector2Int m_MinMaxLevel{-1, -1};
    ERythmType m_RythmType = ERythmType::ROLL;
    /// Never two assistance chunks in a row while another candidate exists.
    bool m_Assistance = false;
    ESkyCompatibility m_SkyCompatibility = ESkyCompatibility::NONE;

    /// Whether the saved level lies in the window; read afresh on every call.
    bool IsUsable() const;
    bool IsSpawnableInSky() const;
    bool CanReceiveSkyChunksAtEnd() const;

    void Visit(Archive& archive) override;
};
