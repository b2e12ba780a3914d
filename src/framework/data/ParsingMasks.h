#pragma once

namespace QuilloPackages::Tool::Data {

/// Bit flags that say how and where a registry's lists are read and written. A mask is usable for an operation
/// when it shares a format bit (Json, Binary) and a place bit (Runtime, Editor) with the operation's mask.
struct ParsingMasks {
    static constexpr int Json = 1;
    static constexpr int Binary = 2;
    static constexpr int JsonNBin = 3;
    static constexpr int Runtime = 4;
    static constexpr int Editor = 8;
    static constexpr int RuntimeNEditor = 12;
    static constexpr int Any = 15;
    /// The whole registry is one file.
    static constexpr int isAtlas = 16;
    /// In the persistent data folder rather than among the shipped resources.
    static constexpr int isPersistant = 32;
    /// Written under Temp/ only.
    static constexpr int asTempVersion = 64;
    /// Written even when not dirty.
    static constexpr int Force = 128;

    static constexpr bool Usable(int mask, int operation) {
        return (mask & operation & JsonNBin) != 0 && (mask & operation & RuntimeNEditor) != 0;
    }
};

}  // namespace QuilloPackages::Tool::Data
