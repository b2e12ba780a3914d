#pragma once

class Sprite;

/// What the main menu's theme-unlock bar shows: the bar animates from m_FromWins to m_ToWins of m_CurrentRequired.
struct ZoningDisplayData {
    /// Icon of the theme being worked towards.
    const Sprite* m_CurrentThumbnail = nullptr;
    /// Icon shown once the bar is full: the theme after that one on an unlock.
    const Sprite* m_NextThumbnail = nullptr;
    int m_FromWins = 0;
    int m_ToWins = 0;
    /// Wins required for the theme being worked towards.
    int m_CurrentRequired = 0;
    /// Wins required for the following theme.
    int m_NextRequired = 0;
};
