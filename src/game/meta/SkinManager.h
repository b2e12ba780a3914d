#pragma once
#include "framework/structure/SingletonMB.h"

/// The skins the player owns and wears.
class SkinManager : public SingletonMB<SkinManager> {
public:
    /// Number of owned skins; −1 until the shop is ready.
    int GetUnlockedSkinCount() const { return -1; }
};
