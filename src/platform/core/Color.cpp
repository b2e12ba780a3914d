/*
 * Converts colours between float channels, bytes, HSV and HTML text, and blends and combines them
 * channel by channel. Float channels become bytes through one clamping and rounding helper, so the
 * Color32 conversion and the hex writers agree on every value. Parsing runs the other way: text
 * becomes a Color32, which converts to floats when it is handed to the caller. The arithmetic does
 * not clamp, so HDR values survive until a byte conversion cuts them off.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/math/Mathf.h"

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping comes before scaling so the result fits a byte instead of wrapping: 0.2 gives 51
    // and 1.7 gives 255.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

struct NamedColor {
    std::string_view name;
    Color32 color;
};

// The names rich text and the assets may use, with their conventional HTML values.
constexpr std::array c_NamedColors = {
    NamedColor{"red", {255, 0, 0, 255}},           NamedColor{"cyan", {0, 255, 255, 255}},
    NamedColor{"blue", {0, 0, 255, 255}},          NamedColor{"darkblue", {0, 0, 160, 255}},
    NamedColor{"lightblue", {173, 216, 230, 255}}, NamedColor{"purple", {128, 0, 128, 255}},
    NamedColor{"yellow", {255, 255, 0, 255}},      NamedColor{"lime", {0, 255, 0, 255}},
    NamedColor{"fuchsia", {255, 0, 255, 255}},     NamedColor{"white", {255, 255, 255, 255}},
    NamedColor{"silver", {192, 192, 192, 255}},    NamedColor{"grey", {128, 128, 128, 255}},
    NamedColor{"black", {0, 0, 0, 255}},           NamedColor{"orange", {255, 165, 0, 255}},
    NamedColor{"brown", {165, 42, 42, 255}},       NamedColor{"maroon", {128, 0, 0, 255}},
    NamedColor{"green", {0, 128, 0, 255}},         NamedColor{"olive", {128, 128, 0, 255}},
    NamedColor{"navy", {0, 0, 128, 255}},          NamedColor{"teal", {0, 128, 128, 255}},
    NamedColor{"aqua", {0, 255, 255, 255}},        NamedColor{"magenta", {255, 0, 255, 255}},
};

// Returns -1 for anything that is not a hex digit, which makes ParseHex reject the whole string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Digits of "RGB[A]" (one per channel, doubled: F → FF) or "RRGGBB[AA]" (two per channel).
bool ParseHex(std::string_view digits, Color32& color) {
    // The length picks the form. Five digits fail on the remainder, while two digits (two
    // channels), ten (five channels) and none at all fail on the channel count.
    const std::size_t perChannel = digits.size() <= 4 ? 1 : 2;
    const std::size_t channels = digits.size() / perChannel;
    if (digits.size() % perChannel != 0 || channels < 3 || channels > 4) return false;
    // Alpha starts opaque and keeps that value when the text has three channels.
    std::array<std::uint8_t, 4> bytes = {0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        int byte = 0;
        for (std::size_t j = 0; j < perChannel; ++j) {
            const int digit = HexDigit(digits[i * perChannel + j]);
            if (digit < 0) return false;
            byte = byte * 16 + digit;
        }
        // Multiplying by 17 repeats the digit: A is 10, and 10 * 17 = 170, which is AA.
        bytes[i] = static_cast<std::uint8_t>(perChannel == 1 ? byte * 17 : byte);
    }
    color = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

void AppendHexByte(std::string& text, std::uint8_t byte) {
    constexpr std::string_view c_Digits = "0123456789ABCDEF";
    // High half first: 165 splits into 10 and 5 and is written "A5".
    text += c_Digits[byte >> 4];
    text += c_Digits[byte & 0xF];
}

}  // namespace

float Color::grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

Color::operator Color32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    // A t outside 0..1 extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(const Color& color, float& h, float& s, float& v) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float delta = max - min;
    v = max;
    // Leaving here keeps zero out of the divisions by max and delta below. v is already set, so a
    // grey of 0.5 comes back from HSVToRGB unchanged.
    if (max <= 0.0f || delta <= 0.0f) {
        // Greys have no hue; report red's, as 0 is where the wheel starts.
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / max;
    float sixths;
    // The largest channel sets the base position on the wheel (red 0, green 2, blue 4), and the
    // difference of the other two shifts it by at most one sixth. For (0.2, 0.8, 0.5), delta is
    // 0.6 and the position is 2 + 0.3 / 0.6 = 2.5, a hue of about 0.417.
    if (max == color.r) {
        sixths = (color.g - color.b) / delta;
    } else if (max == color.g) {
        sixths = 2.0f + (color.b - color.r) / delta;
    } else {
        sixths = 4.0f + (color.r - color.g) / delta;
    }
    h = sixths / 6.0f;
    // Reds with more blue than green come out negative: (1, 0, 0.5) gives about -0.083, which
    // wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75, or 4.5 sixths.
    const float sixths = (h - std::floor(h)) * 6.0f;
    // h just below a whole turn can round to exactly 6 sixths; that is red again.
    const int sector = static_cast<int>(sixths) % 6;
    const float fraction = sixths - std::floor(sixths);
    // Within a sector one channel stays at v, one at the low level p, and the third either falls
    // (q) or rises (t) with the fraction. Position 2.5 with s = 0.75 and v = 0.8 gives p = 0.2 and
    // t = 0.5, so sector 2 yields (0.2, 0.8, 0.5).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * fraction);
    const float t = v * (1.0f - s * (1.0f - fraction));
    Color color;
    switch (sector) {
        case 0:
            color = {v, t, p};
            break;
        case 1:
            color = {q, v, p};
            break;
        case 2:
            color = {p, v, t};
            break;
        case 3:
            color = {p, q, v};
            break;
        case 4:
            color = {t, p, v};
            break;
        default:
            color = {v, p, q};
            break;
    }
    if (!hdr) {
        color.r = Mathf::Clamp01(color.r);
        color.g = Mathf::Clamp01(color.g);
        color.b = Mathf::Clamp01(color.b);
    }
    return color;
}

Color operator*(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

Color operator*(float factor, const Color& color) { return color * factor; }

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

namespace ColorUtility {

bool TryParseHtmlString(std::string_view text, Color& color) {
    Color32 parsed;
    // A leading '#' commits to hex, with no fallback to names. Empty text goes to the name search
    // and fails there, as no name has length zero.
    if (!text.empty() && text.front() == '#') {
        if (!ParseHex(text.substr(1), parsed)) return false;
    } else {
        const auto named = std::find_if(c_NamedColors.begin(), c_NamedColors.end(), [text](const NamedColor& entry) {
            return EqualsIgnoringCase(entry.name, text);
        });
        if (named == c_NamedColors.end()) return false;
        parsed = named->color;
    }
    // The implicit conversion divides by 255, so "#FFA500" gives about (1, 0.647, 0) with alpha 1.
    color = parsed;
    return true;
}

std::string ToHtmlStringRGBA(const Color& color) {
    std::string text = ToHtmlStringRGB(color);
    AppendHexByte(text, ToByte(color.a));
    return text;
}

std::string ToHtmlStringRGB(const Color& color) {
    std::string text;
    // Room for eight digits lets ToHtmlStringRGBA append its alpha pair without growing the
    // string.
    text.reserve(8);
    AppendHexByte(text, ToByte(color.r));
    AppendHexByte(text, ToByte(color.g));
    AppendHexByte(text, ToByte(color.b));
    return text;
}

}  // namespace ColorUtility
