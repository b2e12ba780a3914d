#pragma once
#include <vector>

#include "game/flow/EGameMode.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"

class Archive;
class Image;

/// Colours a set of images by a round's result: won, lost or not played yet.
struct ImagesColorState {
    std::vector<Ref<Image>> m_Images;
    Color m_NoResultColor = Color::gray;
    Color m_WinColor = Color::green;
    Color m_LoseColor = Color::red;

    /// Every image takes the colour of the result (the no-result colour for NONE and anything else).
    void SetColor(EGameModeResult result);
    void Visit(Archive& archive);
};
