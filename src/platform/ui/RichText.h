#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

/// One piece of parsed rich text: characters in one style, an inline sprite or a line break.
struct RichTextElement {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    /// Text: the characters, UTF-8.
    std::string text;
    /// Sprite: the sprite asset's name (empty: look the sprite up by `spriteName` alone).
    std::string spriteAsset;
    /// Sprite: picks the sprite by name instead of by index when not empty.
    std::string spriteName;
    /// Sprite: entry of the sprite asset.
    int spriteIndex = 0;
    /// Font size after size tags, in the label's units.
    float fontSize = 0;
    /// From colour tags; none means the label's own colour.
    std::optional<Color> color;
    bool bold = false;

    bool operator==(const RichTextElement&) const = default;
};

/// The label markup: `<size=N%>` (of the label's size), `<size=N>` (absolute), `<color=#RRGGBB>`,
/// `<color=#RRGGBBAA>` or a colour name (quotes optional), `<b>`, each closed by its `</…>` tag (each
/// kind nests on a stack of its own); `<sprite="ASSET" index=N>`, `<sprite="ASSET" name="NAME">`,
/// `<sprite name="NAME">`; `<br>`, a newline character or the two characters `\n` break the line.
/// Anything else that looks like a tag, and a malformed known tag, stays in the text as written; a
/// closing tag with nothing open is dropped.
namespace RichText {
/// Splits `text` into elements; adjacent characters of one style form one element. With `richText`
/// false only line breaks are recognised.
std::vector<RichTextElement> Parse(std::string_view text, float fontSize, bool richText = true);
}  // namespace RichText
