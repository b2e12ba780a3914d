#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Color.h"

/// Debug colour overrides of the current theme.
struct ColorValues {
    Color m_FloorColor;
    Color m_BackgroundColor;
    /// Saturation and value factor of the background's bottom colour against its top.
    float m_BackgroundGradientStrenght = 0;

    void Visit(Archive& archive) {
        archive.Field("m_FloorColor", m_FloorColor);
        archive.Field("m_BackgroundColor", m_BackgroundColor);
        archive.Field("m_BackgroundGradientStrenght", m_BackgroundGradientStrenght);
    }
};
