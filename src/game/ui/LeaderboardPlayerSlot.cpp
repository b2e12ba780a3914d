/*
 * Writes one racer's result into the widgets of a leaderboard row. The record overload unpacks its
 * fields into the other one, which sets texts, colours and the elimination bar; a widget that is
 * not set is skipped. Rows can be filled again with another racer, so a call overwrites what the
 * last one left.
 */
#include "game/ui/LeaderboardPlayerSlot.h"

#include <fmt/format.h>

#include "game/ui/OrdinalSuffix.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void LeaderboardPlayerSlot::Setup(const LeaderboardSlotData& data) {
    Setup(data.position, data.playerName, data.playerColor, data.coinAmount, data.isEliminated);
}

void LeaderboardPlayerSlot::Setup(int position, const std::string& playerName, const Color& playerColor, int coinAmount,
                                  bool isEliminated) {
    Label* name = m_PlayerName;
    Image* background = m_Background;
    if (name) name->SetText(playerName);
    const Color& standing = isEliminated ? m_EliminatedBackgroundColor : m_StandardBackgroundColor;
    // In Background mode the racer's colour takes the background, so elimination shows only
    // through the bar. In the other modes the background tells eliminated racers from the rest.
    if (m_ColorMode == ColorMode::Background) {
        if (background) background->SetColor(playerColor);
    } else {
        // With None the name keeps the colour it already has.
        if (m_ColorMode == ColorMode::PlayerName && name) name->SetColor(playerColor);
        if (background) background->SetColor(standing);
    }
    if (Label* place = m_Position) {
        place->SetText(GetPositionText(position));
        // Places 1 to 3 have their own colours; any other number, such as 4, takes
        // m_PositionColor.
        place->SetColor(position == 1   ? m_FirstPositionColor
                        : position == 2 ? m_SecondPositionColor
                        : position == 3 ? m_ThirdPositionColor
                                        : m_PositionColor);
    }
    // Zero is still a reward: with the default format 0 gives "$0" and 25 gives "$25", while -1
    // clears the text. The format is a field, so fmt can check it only at run time.
    if (Label* coins = m_CoinAmount)
        coins->SetText(coinAmount >= 0 ? fmt::format(fmt::runtime(m_CoinFormatting), coinAmount) : "");
    // Switched both ways, so a reused row loses the bar of an eliminated racer.
    if (Image* bar = m_EliminationBar) bar->gameObject()->SetActive(isEliminated);
}

// With the suffix, the form of the text follows the language in use.
std::string LeaderboardPlayerSlot::GetPositionText(int position) const {
    if (!m_AddPositionSuffix) return std::to_string(position);
    return LocalizedOrdinal(position);
}

void LeaderboardPlayerSlot::Visit(Archive& archive) {
    archive.Field("m_Position", m_Position);
    archive.Field("m_PlayerName", m_PlayerName);
    archive.Field("m_CoinAmount", m_CoinAmount);
    archive.Field("m_Background", m_Background);
    archive.Field("m_EliminationBar", m_EliminationBar);
    archive.Field("m_AddPositionSuffix", m_AddPositionSuffix);
    archive.Field("m_ColorMode", m_ColorMode);
    archive.Field("m_CoinFormatting", m_CoinFormatting);
    archive.Field("m_FirstPositionColor", m_FirstPositionColor);
    archive.Field("m_SecondPositionColor", m_SecondPositionColor);
    archive.Field("m_ThirdPositionColor", m_ThirdPositionColor);
    archive.Field("m_PositionColor", m_PositionColor);
    archive.Field("m_EliminatedBackgroundColor", m_EliminatedBackgroundColor);
    archive.Field("m_StandardBackgroundColor", m_StandardBackgroundColor);
}

REGISTER_COMPONENT(LeaderboardPlayerSlot)
