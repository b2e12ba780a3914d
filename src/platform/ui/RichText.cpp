/*
 * Turns label markup into a flat list of styled elements in one pass from left to right.
 * Parser::Run sends characters and line breaks straight to the list and offers each `<...>` span
 * to Tag, which either consumes it or refuses it; after a refusal the `<` becomes ordinary text
 * and reading goes on right behind it. Tags change two stacks and a bold depth, and each new
 * element takes a snapshot of them through Styled. A refused tag must leave that state and the
 * list untouched, because its characters are then read again as text.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: bytes of UTF-8 text can be negative as plain char, and tolower is
    // undefined for those.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips one pair of quotes. The size check keeps a lone quote from counting as both the opening
// and the closing one.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// Succeeds only when the number is the whole text: `12px` stops at the p and is refused.
// from_chars takes no leading space or plus sign and ignores the locale. `value` may already be
// written when this returns false, so callers discard it then.
bool ParseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// As ParseFloat, for whole numbers: `1.5` stops at the dot and a number too large for an int is
// refused.
bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Both views point into the text being parsed, so whatever an element keeps is copied into a
// string. `hasValue` tells `b` from `b=`, whose values are both empty.
struct Attribute {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};

// Splits `name=value name2="value 2"` into attributes; false when a quote is left open.
bool SplitAttributes(std::string_view content, std::vector<Attribute>& attributes) {
    // `sprite="Coin" index=2` becomes (sprite, Coin) and (index, 2).
    size_t i = 0;
    while (i < content.size()) {
        while (i < content.size() && content[i] == ' ') ++i;
        if (i >= content.size()) break;
        size_t nameStart = i;
        while (i < content.size() && content[i] != '=' && content[i] != ' ') ++i;
        Attribute attribute{content.substr(nameStart, i - nameStart), {}, false};
        if (i < content.size() && content[i] == '=') {
            ++i;
            size_t valueStart = i;
            if (i < content.size() && content[i] == '"') {
                // A quoted value runs to the next quote, so it may contain spaces; an unquoted one
                // ends at the first space.
                size_t close = content.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                i = close + 1;
            } else {
                while (i < content.size() && content[i] != ' ') ++i;
            }
            attribute.value = Unquote(content.substr(valueStart, i - valueStart));
            attribute.hasValue = true;
        }
        // No spaces may surround the equals sign: in `size =20` the name ends at the space, `=20`
        // is left without a name and the whole tag is refused.
        if (attribute.name.empty()) return false;
        attributes.push_back(attribute);
    }
    return true;
}

// Each kind of tag has its own stack, so tags need not close in the order they opened.
class Parser {
public:
    Parser(float fontSize, bool richText) : m_BaseSize(fontSize), m_RichText(richText) {}

    std::vector<RichTextElement> Run(std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            char c = text[i];
            if (c == '\n') {
                LineBreak();
                ++i;
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                LineBreak();
                i += 2;
            } else if (c == '\r') {
                // Dropped, so that `\r\n` makes one break and leaves no stray character.
                ++i;
            } else if (c == '<' && m_RichText) {
                // A `>` closes this tag only if no other `<` comes first. In `a < b <b>c` the
                // first `<` meets another before any `>`, so it is text and only `<b>` is tried.
                size_t close = text.find('>', i + 1);
                size_t nextOpen = text.find('<', i + 1);
                if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
                    Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                } else {
                    Character(c);
                    ++i;
                }
            } else {
                Character(c);
                ++i;
            }
        }
        // Empties the parser's own list, so a Parser serves one Run.
        return std::move(m_Elements);
    }

private:
    float fontSize() const { return m_Sizes.empty() ? m_BaseSize : m_Sizes.back(); }
    std::optional<Color> color() const {
        return m_Colors.empty() ? std::nullopt : std::optional<Color>(m_Colors.back());
    }
    bool bold() const { return m_BoldDepth > 0; }

    RichTextElement Styled(RichTextElement::Kind kind) const {
        RichTextElement element;
        element.kind = kind;
        element.fontSize = fontSize();
        element.color = color();
        element.bold = bold();
        return element;
    }

    // Appends to the last element while the style is unchanged, so `a<b></b>c` gives the single
    // element "ac". It works on bytes, and the bytes of one UTF-8 character stay together because
    // no tag can come between them.
    void Character(char c) {
        if (m_Elements.empty() || m_Elements.back().kind != RichTextElement::Kind::Text ||
            m_Elements.back().fontSize != fontSize() || m_Elements.back().color != color() ||
            m_Elements.back().bold != bold())
            m_Elements.push_back(Styled(RichTextElement::Kind::Text));
        m_Elements.back().text.push_back(c);
    }

    // A break carries its style as well: the layout takes an empty line's height from the size of
    // the break.
    void LineBreak() { m_Elements.push_back(Styled(RichTextElement::Kind::LineBreak)); }

    // Returns true when the tag is consumed. Each branch checks everything before it changes a
    // stack or the list.
    bool Tag(std::string_view content) {
        if (content.empty() || content.front() == ' ') return false;
        if (content.front() == '/') {
            std::string_view name = content.substr(1);
            if (EqualsIgnoreCase(name, "size")) {
                if (!m_Sizes.empty()) m_Sizes.pop_back();
            } else if (EqualsIgnoreCase(name, "color")) {
                if (!m_Colors.empty()) m_Colors.pop_back();
            } else if (EqualsIgnoreCase(name, "b")) {
                if (m_BoldDepth > 0) --m_BoldDepth;
            } else {
                // The name must match exactly, so `</sprite>` and `</b >` stay in the text.
                return false;
            }
            return true;
        }
        std::vector<Attribute> attributes;
        if (!SplitAttributes(content, attributes) || attributes.empty()) return false;
        const Attribute& head = attributes.front();
        bool single = attributes.size() == 1;
        if (EqualsIgnoreCase(head.name, "br") && !head.hasValue && single) {
            LineBreak();
            return true;
        }
        if (EqualsIgnoreCase(head.name, "b") && !head.hasValue && single) {
            ++m_BoldDepth;
            return true;
        }
        if (EqualsIgnoreCase(head.name, "color") && head.hasValue && single) {
            Color parsed;
            if (!ColorUtility::TryParseHtmlString(head.value, parsed)) return false;
            m_Colors.push_back(parsed);
            return true;
        }
        if (EqualsIgnoreCase(head.name, "size") && head.hasValue && single) {
            std::string_view value = head.value;
            float size = 0;
            if (!value.empty() && value.back() == '%') {
                if (!ParseFloat(value.substr(0, value.size() - 1), size)) return false;
                // Relative to the label's size, not to the enclosing tag: in a label of size 40,
                // `<size=50%>` inside `<size=80>` gives 20.
                size = m_BaseSize * size / 100.0f;
            } else if (!ParseFloat(value, size)) {
                return false;
            }
            if (size < 0) return false;
            m_Sizes.push_back(size);
            return true;
        }
        if (EqualsIgnoreCase(head.name, "sprite")) return Sprite(attributes);
        return false;
    }

    bool Sprite(const std::vector<Attribute>& attributes) {
        RichTextElement element = Styled(RichTextElement::Kind::Sprite);
        // Colour tags do not reach sprites.
        element.color.reset();
        const Attribute& head = attributes.front();
        if (head.hasValue) {
            // A bare number (`<sprite=3>`) would index a default sprite asset, which this game has none of.
            int number = 0;
            if (head.value.empty() || ParseInt(head.value, number)) return false;
            element.spriteAsset = std::string(head.value);
        }
        for (size_t i = 1; i < attributes.size(); ++i) {
            const Attribute& attribute = attributes[i];
            if (!attribute.hasValue) return false;
            if (EqualsIgnoreCase(attribute.name, "index")) {
                if (!ParseInt(attribute.value, element.spriteIndex) || element.spriteIndex < 0) return false;
            } else if (EqualsIgnoreCase(attribute.name, "name")) {
                element.spriteName = std::string(attribute.value);
            } else {
                return false;
            }
        }
        // An index alone is not enough: `<sprite index=2>` names no asset to look in and stays
        // text. `<sprite="Coin">` passes with index 0.
        if (element.spriteAsset.empty() && element.spriteName.empty()) return false;
        m_Elements.push_back(std::move(element));
        return true;
    }

    float m_BaseSize;
    bool m_RichText;
    std::vector<float> m_Sizes;
    std::vector<Color> m_Colors;
    // A depth rather than a flag, so in `<b><b>x</b>y</b>` the y is still bold. It never drops
    // below zero.
    int m_BoldDepth = 0;
    std::vector<RichTextElement> m_Elements;
};
}  // namespace

// Each call gets a fresh Parser, so a tag left open in one text does not style the next.
std::vector<RichTextElement> RichText::Parse(std::string_view text, float fontSize, bool richText) {
    return Parser(fontSize, richText).Run(text);
}
