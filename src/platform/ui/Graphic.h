#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

class Canvas;
class RectTransform;
class Selectable;
class UiMeshBuilder;

/// Base of everything a canvas draws: a colour, whether the pointer can hit it, and the triangles it makes
/// over its RectTransform (added when missing). A selectable that targets the graphic tints it.
class Graphic : public Component {
public:
    const Color& color() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    /// The pointer hits it (and is blocked by it) when set.
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
    /// A fade of the drawn graphic on top of its colour, kept apart from it (a toggle shows its mark with it).
    float crossFadeAlpha() const { return m_CrossFadeAlpha; }
    void CrossFadeAlpha(float alpha) { m_CrossFadeAlpha = alpha; }

    RectTransform* rectTransform() const;
    /// The nearest canvas at or above this object, or null.
    Canvas* canvas() const;
    /// The colour drawn: the colour times the tint of the selectable that targets this graphic.
    Color drawColor() const;

    /// Appends the graphic's triangles for its rectangle (in its own space).
    virtual void PopulateMesh(UiMeshBuilder& builder, const Rect& rect) = 0;

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    friend class Selectable;
    Color m_Color = Color::white;
    bool m_RaycastTarget = true;
    float m_CrossFadeAlpha = 1;
    Ref<Selectable> m_TintSource;
};
