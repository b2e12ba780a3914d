#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

/// Rich text over its rectangle (see RichText for the tags), in DejaVu Sans. Glyphs take the label's colour
/// unless a colour tag says otherwise; inline sprites keep their own colours. Without the font files a
/// label draws nothing.
class Label final : public Graphic {
public:
    const std::string& text() const { return m_Text; }
    void SetText(std::string text);
    /// The em size in canvas units.
    float fontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    TextAlignment alignment() const { return m_Alignment; }
    void SetAlignment(TextAlignment alignment);
    /// Reads tags when set; otherwise shows them as written (line breaks still apply).
    bool richText() const { return m_RichText; }
    void SetRichText(bool richText);
    bool enableWordWrapping() const { return m_WordWrapping; }
    void SetEnableWordWrapping(bool wrapping);
    /// The whole label in bold.
    bool bold() const { return m_Bold; }
    void SetBold(bool bold);

    /// A rim of that colour around every glyph (not around inline sprites), so that text reads on any
    /// background; width in canvas units, 0 for none.
    const Color& outlineColor() const { return m_OutlineColor; }
    float outlineWidth() const { return m_OutlineWidth; }
    void SetOutline(const Color& color, float width);

    /// The extent of the text as last laid out (when last drawn), in the label's space.
    Rect textBounds() const { return m_Layout.bounds; }

    void PopulateMesh(UiMeshBuilder& builder, const Rect& rect) override;
    void Visit(Archive& archive) override;

private:
    std::string m_Text;
    float m_FontSize = 36;
    TextAlignment m_Alignment = TextAlignment::TopLeft;
    bool m_RichText = true;
    bool m_WordWrapping = true;
    bool m_Bold = false;
    Color m_OutlineColor = Color::black;
    float m_OutlineWidth = 0;

    // The layout is kept until the text, its rectangle, its pixel size or the atlas changes.
    TextLayout m_Layout;
    bool m_LayoutDirty = true;
    Rect m_LayoutRect;
    float m_LayoutPixelsPerUnit = 0;
};
