#pragma once
#include <vector>

#include "game/world/BorderGenerator.h"
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class WorldThemeData;

/// A lane piece of the start area that builds its own border strips in every theme that has them.
class ForcedLane : public Component {
public:
    /// The side that gets a border; NONE for none.
    EBorderType m_Type = EBorderType::NONE;

    /// Copies every active border generator under `lane` beside itself on that side, sized and dressed in the
    /// theme's border materials, as children of `lane`; the copies go into `list` when one is given.
    static void BuildBorder(EBorderType type, const WorldThemeData& data, GameObject* lane,
                            std::vector<Ref<GameObject>>* list);

    void Awake() override;
    void Start() override;
    void Visit(Archive& archive) override;

private:
    void OnThemeDataLoaded(WorldThemeData* data);

    std::vector<Ref<GameObject>> m_ThemeElements;
    Subscription m_ThemeSubscription;
};
