/*
 * Checks the leaderboard and its row widget without the game flow: a small board with a single row
 * is built by hand on a bare engine. Two tests call the row directly, for the text of a position
 * and for the colours Setup picks, and the last one goes through Display to see how the board
 * makes and hides rows.
 */
#include "game/ui/Leaderboard.h"

#include <gtest/gtest.h>

#include "ShippedAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace {
/// A leaderboard with one authored row (position, name, coins, background, elimination bar).
class LeaderboardTest : public ::testing::Test {
protected:
    // The board is inactive while its row is put together, so the components wake up only once the
    // label and image pointers are set and the row is there to be found.
    void SetUp() override {
        UseShippedAssets();
        GameObject* board = GameObject::Create("Leaderboard");
        board->SetActive(false);
        GameObject* row = UiBuild::AddRect(*board, "Row")->gameObject();
        m_Row = row->AddComponent<LeaderboardPlayerSlot>();
        m_Row->m_Position = UiBuild::AddText(UiBuild::AddRect(*row, "Position"), "", 40);
        m_Row->m_PlayerName = UiBuild::AddText(UiBuild::AddRect(*row, "Name"), "", 40);
        m_Row->m_CoinAmount = UiBuild::AddText(UiBuild::AddRect(*row, "Coins"), "", 40);
        m_Row->m_Background = UiBuild::AddImage(UiBuild::AddRect(*row, "Background"), Color::black);
        m_Row->m_EliminationBar = UiBuild::AddImage(UiBuild::AddRect(*row, "Bar"), Color::red);
        m_Board = board->AddComponent<Leaderboard>();
        board->SetActive(true);
    }

    Engine m_Engine;
    // Plain pointers into the scene, set by SetUp and not owned by the fixture.
    LeaderboardPlayerSlot* m_Row = nullptr;
    Leaderboard* m_Board = nullptr;
};

TEST_F(LeaderboardTest, PositionsReadAsEnglishOrdinals) {
    struct Case {
        int position;
        const char* text;
    };
    // The last digit picks the suffix unless the last two digits are 11 to 13: 21 gives "21st",
    // but 111 ends in 11 and gives "111th". Zero falls under "th" as well.
    const Case cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
                          {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},
                          {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"}, {0, "0th"}};
    for (const Case& c : cases) EXPECT_EQ(m_Row->GetPositionText(c.position), c.text) << c.position;
    m_Row->m_AddPositionSuffix = false;
    EXPECT_EQ(m_Row->GetPositionText(22), "22");
}

TEST_F(LeaderboardTest, ARowTakesThePodiumColoursAndTheRacersColourByMode) {
    struct Case {
        int position;
        ColorMode mode;
        bool eliminated;
        Color positionColor, nameColor, background;
    };
    const Color racer = Color::cyan;
    // The third case is eliminated and still expects the racer's colour behind it, so the
    // Background mode wins over the eliminated colour. The elimination bar follows the flag in
    // whichever mode.
    const Case cases[] = {
        {1, ColorMode::PlayerName, false, m_Row->m_FirstPositionColor, racer, m_Row->m_StandardBackgroundColor},
        {2, ColorMode::PlayerName, true, m_Row->m_SecondPositionColor, racer, m_Row->m_EliminatedBackgroundColor},
        {3, ColorMode::Background, true, m_Row->m_ThirdPositionColor, Color::white, racer},
        {4, ColorMode::None, false, m_Row->m_PositionColor, Color::white, m_Row->m_StandardBackgroundColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The cases share one row, and Setup leaves the name's colour alone outside the PlayerName
        // mode. Without this reset the third case would still find the cyan of the second.
        m_Row->m_PlayerName->SetColor(Color::white);
        m_Row->m_ColorMode = c.mode;
        m_Row->Setup(c.position, "Pip", racer, 40, c.eliminated);
        EXPECT_EQ(m_Row->m_Position->color(), c.positionColor);
        EXPECT_EQ(m_Row->m_PlayerName->color(), c.nameColor);
        EXPECT_EQ(m_Row->m_Background->color(), c.background);
        EXPECT_EQ(m_Row->m_EliminationBar->gameObject()->activeSelf(), c.eliminated);
        EXPECT_EQ(m_Row->m_CoinAmount->text(), "$40");
    }
    m_Row->Setup(5, "Pip", racer, -1, false);
    EXPECT_EQ(m_Row->m_CoinAmount->text(), "") << "a negative amount shows none";
}

TEST_F(LeaderboardTest, DisplayClonesTheFirstRowAsNeededAndLeavesExtraRowsInactive) {
    std::vector<LeaderboardSlotData> rows;
    // Names and amounts differ per row, from "B" with 10 to "F" with 50, so a row shown in the
    // wrong place would be noticed.
    for (int i = 1; i <= 5; ++i) rows.push_back({i, std::string(1, char('A' + i)), Color::white, 10 * i, false});
    m_Board->Display(rows);
    ASSERT_EQ(m_Board->Slots().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(m_Board->Slots()[i]->gameObject()->activeSelf());
        EXPECT_EQ(m_Board->Slots()[i]->m_PlayerName->text(), rows[i].playerName) << "rows follow the sibling order";
    }
    // A shorter list switches rows off instead of removing them: of the 5 slots, indices 0 and 1
    // stay active and 2 to 4 go inactive.
    rows.resize(2);
    m_Board->Display(rows);
    ASSERT_EQ(m_Board->Slots().size(), 5u) << "cloned rows stay";
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m_Board->Slots()[i]->gameObject()->activeSelf(), i < 2);
}
}  // namespace
