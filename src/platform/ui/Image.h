#pragma once
#include "platform/ui/Graphic.h"

class Sprite;
struct Texture2D;

/// A sprite (or plain colour without one) over the rectangle; a filled image shows only part of it.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Fill origins: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1; Radial360 Bottom 0, Right 1,
    /// Top 2, Left 3.
    static constexpr int c_OriginLeft = 0, c_OriginRight = 1;
    static constexpr int c_OriginBottom = 0, c_OriginTop = 1;
    static constexpr int c_Origin360Bottom = 0, c_Origin360Right = 1, c_Origin360Top = 2, c_Origin360Left = 3;

    /// Null draws the colour alone.
    Sprite* sprite() const;
    void SetSprite(Sprite* sprite);
    Type type() const { return m_Type; }
    void SetType(Type type) { m_Type = type; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    int fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    /// The part shown by a filled image, 0…1 (clamped).
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);
    /// Radial fills turn clockwise from the origin when set.
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }
    /// Fits the sprite's proportions inside the rectangle instead of stretching it.
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }

    void PopulateMesh(UiMeshBuilder& builder, const Rect& rect) override;
    void Visit(Archive& archive) override;

private:
    void PopulateRadial(UiMeshBuilder& builder, const Rect& rect, const Texture2D* texture, Vector4 uv,
                        const Color& color) const;

    Ref<Sprite> m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Radial360;
    int m_FillOrigin = 0;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
};
