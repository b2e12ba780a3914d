#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Image;
class Label;

/// One row of the race leaderboard, as the end screen fills it.
struct LeaderboardSlotData {
    /// Finishing position, 1 for the winner.
    int position = 1;
    std::string playerName;
    Color playerColor = Color::white;
    /// The row's reward; a negative value shows no amount.
    int coinAmount = -1;
    /// The racer is out of an elimination race.
    bool isEliminated = false;
};

/// Which element of a row takes the racer's colour.
enum class ColorMode { None = 0, PlayerName = 1, Background = 2 };
template <> struct EnumNames<ColorMode> {
    static constexpr std::array<std::string_view, 3> names{"None", "PlayerName", "Background"};
};

/// A leaderboard row widget: position with its ordinal suffix, name, reward, background and the bar
/// that marks an eliminated racer.
class LeaderboardPlayerSlot : public Component {
public:
    Ref<Label> m_Position, m_PlayerName, m_CoinAmount;
    Ref<Image> m_Background, m_EliminationBar;
    bool m_AddPositionSuffix = true;
    ColorMode m_ColorMode = ColorMode::PlayerName;
    /// "{0}" takes the amount.
    std::string m_CoinFormatting = "${0}";
    Color m_FirstPositionColor = Color::yellow;
    Color m_SecondPositionColor = Color::gray;
    Color m_ThirdPositionColor = Color::red;
    Color m_PositionColor = Color::white;
    Color m_EliminatedBackgroundColor = Color::red;
    Color m_StandardBackgroundColor = Color::black;

    void Setup(const LeaderboardSlotData& data);
    void Setup(int position, const std::string& playerName, const Color& playerColor, int coinAmount,
               bool isEliminated);
    /// The position with its English ordinal suffix (1st, 2nd, 3rd, 4th … 11th, 12th, 13th … 21st, 22nd),
    /// or the plain number without m_AddPositionSuffix.
    std::string GetPositionText(int position) const;

    void Visit(Archive& archive) override;
};
