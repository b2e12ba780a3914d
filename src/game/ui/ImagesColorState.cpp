/*
 * Tints a serialized list of images in one of three serialized colours, chosen by a round's
 * result. SetColor picks the colour once, then applies it to each image in the list, skipping
 * empty references.
 */
#include "game/ui/ImagesColorState.h"

#include "platform/core/Archive.h"
#include "platform/ui/Image.h"

void ImagesColorState::SetColor(EGameModeResult result) {
    const Color color = result == EGameModeResult::VICTORY  ? m_WinColor
                        : result == EGameModeResult::DEFEAT ? m_LoseColor
                                                            : m_NoResultColor;
    for (const Ref<Image>& image : m_Images)
        if (Image* target = image) target->SetColor(color);
}

void ImagesColorState::Visit(Archive& archive) {
    archive.Field("m_Images", m_Images);
    archive.Field("m_NoResultColor", m_NoResultColor);
    archive.Field("m_WinColor", m_WinColor);
    archive.Field("m_LoseColor", m_LoseColor);
}
