#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One line per element: T'text'@size, with #RRGGBBAA for a tag colour and b for bold; [asset#index] or
// [name] for sprites; / for a line break.
std::string Describe(const std::vector<RichTextElement>& elements) {
    std::string out;
    for (const RichTextElement& element : elements) {
        if (!out.empty()) out += ' ';
        switch (element.kind) {
            case RichTextElement::Kind::Text: {
                char size[32];
                std::snprintf(size, sizeof size, "%g", double(element.fontSize));
                out += "T'";
                out += element.text;
                out += "'@";
                out += size;
                if (element.color) {
                    out += '#';
                    out += ColorUtility::ToHtmlStringRGBA(*element.color);
                }
                if (element.bold) out += "b";
                break;
            }
            case RichTextElement::Kind::Sprite:
                out += '[';
                if (element.spriteName.empty()) {
                    out += element.spriteAsset;
                    out += '#';
                    out += std::to_string(element.spriteIndex);
                } else {
                    out += element.spriteName;
                }
                out += ']';
                break;
            case RichTextElement::Kind::LineBreak:
                out += "/";
                break;
        }
    }
    return out;
}

TEST(RichText, ParsesTagsOfTheGameTexts) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "T'plain'@40"},
        {"", ""},
        // The rank text: number and a smaller suffix.
        {"21<size=50%>st</size>", "T'21'@40 T'st'@20"},
        {"<size=250%>x5", "T'x5'@100"},
        {"<size=24>abs</size>", "T'abs'@24"},
        {"<color=#FF000080>r</color>g", "T'r'@40#FF000080 T'g'@40"},
        {"<color=#00FF00>unclosed", "T'unclosed'@40#00FF00FF"},
        {"<color=\"red\">named</color>", "T'named'@40#FF0000FF"},
        {"<color=#ff0000ff>Bob</color> will be eliminated", "T'Bob'@40#FF0000FF T' will be eliminated'@40"},
        {"<b>B</b>n", "T'B'@40b T'n'@40"},
        // Each kind of tag has its own stack: a size closed inside a colour leaves the colour open.
        {"<size=200%><color=#0000FF>x</size>y</color>z", "T'x'@80#0000FFFF T'y'@40#0000FFFF T'z'@40"},
        {"<color=#FF0000><color=#0000FF>in</color>out</color>", "T'in'@40#0000FFFF T'out'@40#FF0000FF"},
        {"<size=50%><size=200%>a</size>b</size>c", "T'a'@80 T'b'@20 T'c'@40"},
        // Sprites as the end screens and the shop write them.
        {"<sprite=\"Coin\" index=0>120", "[Coin#0] T'120'@40"},
        {"+<sprite=\"Coin\" index=0>", "T'+'@40 [Coin#0]"},
        {"<sprite=\"Coin\" index=0> 35", "[Coin#0] T' 35'@40"},
        {"<sprite=Icons index=2>", "[Icons#2]"},
        {"<sprite name=\"Tick\">", "[Tick]"},
        // Line breaks: a newline, the two characters backslash and n, and <br>.
        {"SUPER\nSTART!", "T'SUPER'@40 / T'START!'@40"},
        {"x\\n5", "T'x'@40 / T'5'@40"},
        {"a<br>b", "T'a'@40 / T'b'@40"},
        {"<size=50%>\n</size>", "/"},
        // Closing tags with nothing open are dropped.
        {"</size></color></b>x", "T'x'@40"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.text, 40)), c.expected) << c.text;
}

TEST(RichText, KeepsUnknownAndMalformedTagsAsText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<i>hi</i>", "T'<i>hi</i>'@40"},
        {"<color=nothex>a", "T'<color=nothex>a'@40"},
        {"<color=#12345>a", "T'<color=#12345>a'@40"},
        {"<size=abc%>a", "T'<size=abc%>a'@40"},
        {"<size=-5>a", "T'<size=-5>a'@40"},
        {"<size>a", "T'<size>a'@40"},
        {"a<b", "T'a<b'@40"},
        {"a < b > c", "T'a < b > c'@40"},
        {"<<b>x", "T'<'@40 T'x'@40b"},
        {"<>", "T'<>'@40"},
        {"<sprite=3>", "T'<sprite=3>'@40"},
        {"<sprite=\"Coin\" index=-1>", "T'<sprite=\"Coin\" index=-1>'@40"},
        {"<sprite=\"Coin\" frame=2>", "T'<sprite=\"Coin\" frame=2>'@40"},
        {"<sprite=\"Coin index=0>", "T'<sprite=\"Coin index=0>'@40"},
        {"</i>", "T'</i>'@40"},
        // Unknown tags inside known ones keep the style around them.
        {"<size=50%><u>x</u></size>", "T'<u>x</u>'@20"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.text, 40)), c.expected) << c.text;
}

TEST(RichText, PlainTextModeShowsTagsButBreaksLines) {
    EXPECT_EQ(Describe(RichText::Parse("<b>x</b>\ny", 10, false)), "T'<b>x</b>'@10 / T'y'@10");
}

}  // namespace
