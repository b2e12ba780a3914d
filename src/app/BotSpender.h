#pragma once
#include <array>
#include <cstddef>

#include "platform/core/Object.h"
#include "platform/math/Types.h"

class Button;
class MetaScreens;

/// The bot's shopping between races, through the same pointer taps a player makes: in the upgrade cohort
/// it buys upgrade steps while the wallet covers them (and no tap was refused), trying the other upgrade once; then
/// it opens the skin shop, buys on every page while the buy button takes a press, and closes the shop.
class BotSpender {
public:
    /// Frames the bot waits after each tap, for the screen to answer (a fade, the roulette).
    static constexpr int c_WaitFrames = 20;

    /// One frame of shopping on the main menu; false once there is nothing more to do this visit.
    bool Spend();
    /// A new visit of the main menu.
    void Reset();

private:
    bool SpendOnUpgrades(const MetaScreens& menu);
    bool SpendInShop(MetaScreens& menu);
    /// Presses the middle of the button when it is on show and takes presses.
    bool Tap(const Button* button);

    int m_WaitFrames = 0;
    bool m_Tapping = false;
    Vector2 m_TapPoint{0, 0};
    bool m_TriedOtherUpgrade = false;
    // The last buy tap, to tell a refused purchase from a made one.
    bool m_BuyTapped = false;
    size_t m_TappedCategory = 0;
    int m_StepAtTap = 0;
    std::array<bool, 2> m_Refused{};
    bool m_ShopVisited = false;
    int m_PagesSeen = 0;
    bool m_Done = false;
};
