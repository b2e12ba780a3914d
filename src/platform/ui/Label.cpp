/*
 * Lays text out only when needed and turns the result into textured quads. Visit and the setters
 * that affect layout mark it dirty; PopulateMesh rebuilds it if that mark or one of its other
 * inputs calls for it, then emits the rim and the glyphs from the stored quads. Colours and
 * outline are applied while emitting, so changing them does not cost a new layout.
 */
#include "platform/ui/Label.h"

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/UiMeshBuilder.h"

template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 9> names{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                           "Right",   "BottomLeft", "Bottom",   "BottomRight"};
};

void Label::SetText(std::string text) {
    // Setting the same text again, as code that runs every frame may do, keeps the stored layout.
    if (text == m_Text) return;
    m_Text = std::move(text);
    m_LayoutDirty = true;
}

void Label::SetFontSize(float size) {
    m_FontSize = size;
    m_LayoutDirty = true;
}

void Label::SetAlignment(TextAlignment alignment) {
    m_Alignment = alignment;
    m_LayoutDirty = true;
}

void Label::SetRichText(bool richText) {
    m_RichText = richText;
    m_LayoutDirty = true;
}

void Label::SetEnableWordWrapping(bool wrapping) {
    m_WordWrapping = wrapping;
    m_LayoutDirty = true;
}

void Label::SetBold(bool bold) {
    m_Bold = bold;
    m_LayoutDirty = true;
}

void Label::SetOutline(const Color& color, float width) {
    m_OutlineColor = color;
    m_OutlineWidth = width;
}

void Label::Visit(Archive& archive) {
    Graphic::Visit(archive);
    archive.Field("m_Text", m_Text);
    archive.Field("m_FontSize", m_FontSize);
    archive.Field("m_Alignment", m_Alignment);
    archive.Field("m_RichText", m_RichText);
    archive.Field("m_WordWrapping", m_WordWrapping);
    archive.Field("m_Bold", m_Bold);
    archive.Field("m_OutlineColor", m_OutlineColor);
    archive.Field("m_OutlineWidth", m_OutlineWidth);
    // The archive may have written the fields directly, past the setters that mark the layout
    // dirty.
    m_LayoutDirty = true;
}

void Label::PopulateMesh(UiMeshBuilder& builder, const Rect& rect) {
    FontAtlas& atlas = Engine::Get().System<CanvasSystem>().fonts();
    if (!atlas.loaded()) return;
    // A new atlas generation makes the stored texture coordinates stale even when the label itself
    // is unchanged.
    if (m_LayoutDirty || rect != m_LayoutRect || builder.pixelsPerUnit() != m_LayoutPixelsPerUnit ||
        m_Layout.atlasGeneration != atlas.generation()) {
        TextLayoutSettings settings{
            rect, m_Alignment, m_WordWrapping, builder.pixelsPerUnit(), builder.minimumTextPixels(), m_Bold};
        m_Layout = LayoutText(RichText::Parse(m_Text, m_FontSize, m_RichText), settings, atlas);
        m_LayoutDirty = false;
        m_LayoutRect = rect;
        m_LayoutPixelsPerUnit = builder.pixelsPerUnit();
    }
    const Color color = drawColor();
    // White leaves an inline sprite its own colours, while the alpha lets it fade with the label.
    const Color spriteColor{1, 1, 1, color.a};
    if (m_OutlineWidth > 0 && m_OutlineColor.a > 0) {
        // Eight offset copies under the glyphs draw the rim.
        const float w = m_OutlineWidth, d = m_OutlineWidth * 0.7071f;
        // The diagonal offsets are scaled by about 1/√2 so that all eight copies lie equally far
        // out: a width of 2 moves them about 1.41 along each axis.
        const Vector2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {d, -d}, {-d, d}, {-d, -d}};
        Color rim = m_OutlineColor;
        rim.a *= color.a;
        for (const TextQuad& quad : m_Layout.quads)
            if (!quad.sprite)
                for (const Vector2& offset : offsets)
                    builder.AddQuad(quad.texture, quad.min + offset, quad.max + offset, quad.uv, rim);
    }
    // This pass comes after all the rims; in a single pass, the rim of one glyph would cover part
    // of the glyph before it.
    for (const TextQuad& quad : m_Layout.quads) {
        Color shown = quad.sprite ? spriteColor : quad.color ? *quad.color : color;
        // A tag's colour lacks the label's alpha, so it is multiplied in here: 0.5 from the tag
        // and 0.5 from the label draw at 0.25.
        if (quad.color && !quad.sprite) shown.a *= color.a;
        builder.AddQuad(quad.texture, quad.min, quad.max, quad.uv, shown);
    }
}

REGISTER_COMPONENT(Label)
