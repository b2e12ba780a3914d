#pragma once
#include "framework/structure/View.h"
#include "platform/core/Object.h"

class CanvasGroup;

namespace QuilloPackages::Tech::Structure {

/// A view whose alpha is that of the canvas group on its object; it takes input only while shown.
class CanvasView : public View {
public:
    float Alpha() const override;
    void SetAlpha(float alpha) override;
    void SetVisibility(bool show) override;

private:
    CanvasGroup* Group() const;
    mutable Ref<CanvasGroup> m_CanvasGroup;
};

}  // namespace QuilloPackages::Tech::Structure
