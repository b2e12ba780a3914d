#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct Color32;

/// Linear RGBA colour, each channel nominally 0..1 (HDR values above 1 are allowed); alpha 1 is opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// Named colours; all opaque but clear.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    /// A warm yellow (1, 235/255, 4/255) rather than pure (1, 1, 0): the authored colours assume it.
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    /// Half grey (0.5, 0.5, 0.5).
    static const Color gray;
    /// Transparent black.
    static const Color clear;

    /// Luminance by the Rec. 601 weights (0.299, 0.587, 0.114).
    float grayscale() const;
    /// Each channel rounded from 0..1 (clamped) to 0..255.
    operator Color32() const;

    /// Channel-wise blend, t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    /// Channel-wise blend for any t.
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    /// Hue, saturation and value of the RGB channels, each in 0..1 (alpha is ignored).
    static void RGBToHSV(const Color& color, float& h, float& s, float& v);
    /// Opaque colour from hue (wraps, 0..1 is one turn), saturation 0..1 and value; with hdr false the channels are
    /// clamped to 0..1, otherwise a value above 1 gives channels above 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    bool operator==(const Color&) const = default;
};

/// Every channel, alpha included, is scaled.
Color operator*(const Color& color, float factor);
/// Every channel, alpha included, is scaled.
Color operator*(float factor, const Color& color);
/// Channel-wise product (tinting).
Color operator*(const Color& a, const Color& b);
/// Channel-wise sum, alpha included; not clamped.
Color operator+(const Color& a, const Color& b);
/// Channel-wise difference, alpha included; not clamped.
Color operator-(const Color& a, const Color& b);

/// RGBA colour in bytes, 0..255 a channel; what textures and HTML strings hold.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Each channel divided by 255.
    operator Color() const;
    bool operator==(const Color32&) const = default;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

/// HTML colour strings, as used in rich text and in assets.
namespace ColorUtility {
/// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a colour name such as "orange"
/// (any case); on failure returns false and leaves color untouched.
bool TryParseHtmlString(std::string_view text, Color& color);
/// "RRGGBBAA" in upper-case hex, no '#'; channels clamped to 0..1 and rounded to the nearest of 0..255.
std::string ToHtmlStringRGBA(const Color& color);
/// "RRGGBB" in upper-case hex, no '#'.
std::string ToHtmlStringRGB(const Color& color);
}  // namespace ColorUtility
