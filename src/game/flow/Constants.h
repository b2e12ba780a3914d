#pragma once
#include <array>
#include <optional>
#include <string_view>

/// The A/B-test cohorts the game knows, the resource paths of the level data, and small shared helpers.
/// Every cohort test asks the publisher services again; nothing is cached here.
struct Constants {
    /// Cohort keys, compared with the player's cohort by ordinal equality.
    struct AbTest {
        static constexpr std::string_view c_LD1 = "LD_1";
        static constexpr std::string_view c_LDTracking = "LDTracking";
        static constexpr std::string_view c_LDUpfront = "LDUpfront";
        static constexpr std::string_view c_AdOnFinish = "AdOnFinish";
        static constexpr std::string_view c_AdOnFinishWithCooldown = "AdOnFinishWithCooldown";
        static constexpr std::string_view c_EnhancedZoning = "EnhancedZoning";
        static constexpr std::string_view c_EliminationRace = "EliminationRace";
        static constexpr std::string_view c_NoClimbingLD = "NoClimbingLD";
        static constexpr std::string_view c_GlideLightLongerLevels = "LongerLevelsWithGlide";
        static constexpr std::string_view c_ParachuteEnd = "ParachuteEnd";
        static constexpr std::string_view c_FeverModeV1 = "FeverModeV1";
        static constexpr std::string_view c_SkarnelCamera = "SkarnelCamera";
        static constexpr std::string_view c_3AIOnOneLane = "3AIOnOneLane";
        static constexpr std::string_view c_6AIOnOneLane = "6AIOnOneLane";
        static constexpr std::string_view c_20AIOnOneLane = "20AIOnOneLane";
        static constexpr std::string_view c_SoloMode = "SoloMode";
        static constexpr std::string_view c_PinballStart = "PinballStart";
        static constexpr std::string_view c_SkyChunks = "SkyChunks";
        static constexpr std::string_view c_Incremental1 = "Incremental1";
        static constexpr std::string_view c_InteractiveObstacles1 = "InteractiveObstacles1";
        /// Every key above, for the cohort debug menu.
        static constexpr std::array<std::string_view, 20> c_All{c_LD1,
                                                                c_LDTracking,
                                                                c_LDUpfront,
                                                                c_AdOnFinish,
                                                                c_AdOnFinishWithCooldown,
                                                                c_EnhancedZoning,
                                                                c_EliminationRace,
                                                                c_NoClimbingLD,
                                                                c_GlideLightLongerLevels,
                                                                c_ParachuteEnd,
                                                                c_FeverModeV1,
                                                                c_SkarnelCamera,
                                                                c_3AIOnOneLane,
                                                                c_6AIOnOneLane,
                                                                c_20AIOnOneLane,
                                                                c_SoloMode,
                                                                c_PinballStart,
                                                                c_SkyChunks,
                                                                c_Incremental1,
                                                                c_InteractiveObstacles1};

        /// Same as Constants::IsABTestSet.
        static bool IsSetTo(std::optional<std::string_view> cohortName);
        /// The cohort is "LD_1", "LDTracking" or "LDUpfront"; false when it is absent or empty.
        static bool IsNewLDABTest();
        /// The cohort is "20AIOnOneLane", "6AIOnOneLane" or "3AIOnOneLane"; false when it is absent or empty.
        static bool IsOneLaneABTest();
    };

    /// Resource paths of the level data; each loads every asset of its kind stored under it.
    struct Data {
        static constexpr std::string_view c_WorldChunkPath = "WorldChunks/";
        static constexpr std::string_view c_ABTestWorldChunkPath = "WorldChunksAB/";
        static constexpr std::string_view c_SoloWorldChunkPath = "WorldChunksSolo/";
        static constexpr std::string_view c_TrapsWorldChunkPath = "WorldChunksTraps/";
        static constexpr std::string_view c_RythmDataPath = "GenerationRythm/";
        static constexpr std::string_view c_TrapsRythmDataPath = "GenerationRythmTraps/";
        static constexpr std::string_view c_EnhancedWorldThemePath = "Themes/EnhancedThemes";
        static constexpr std::string_view c_WorldThemePath = "Themes/ColorThemes";
    };

    /// Whether the player's cohort equals cohortName; an absent cohort equals only an absent name.
    static bool IsABTestSet(std::optional<std::string_view> cohortName);

    /// Overwrites every element of a list or array with none (its empty value), keeping the length.
    template <class Range> static void SetNull(Range& range) {
        for (auto& element : range) element = {};
    }
};
