/*
 * Flies a handful of coin images from a collect source to the counter and tells its listeners when
 * the last one has landed. Initialization attaches the effect to the collect service; Play then
 * builds the coins and their start times, Update moves them each frame, and Finish removes them
 * and raises the event. The flight list, the elapsed time and the playing flag are shared by these
 * three and change together.
 */
#include "game/ui/CoinCollectFx.h"

#include <array>

#include "framework/collectible/ICollectible.h"
#include "framework/structure/FabricRetailer.h"
#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiBuild.h"

using QuilloPackages::Tech::Structure::FabricRetailer;
using QuilloPackages::Tech::Structure::Visibility;
using QuilloPackages::Tool::Collectible::CollectibleFxService;
using QuilloPackages::Tool::Collectible::ICollectible;

// The service may be absent. Attached then stays false, which lets a caller see that no collection
// will reach this effect and that waiting for its end is pointless.
void CoinCollectFx::OnInitialization(FabricRetailer& retailer) {
    m_Service = retailer.GetService<CollectibleFxService>();
    if (m_Service) m_Service->AttachCollectFx(*this);
    SetVisibilityState(Visibility::Visible);
}

// The service was given a reference to this object, so it has to be detached before the object
// goes.
void CoinCollectFx::DisposeManaged() {
    if (m_Service) m_Service->DettachCollectFx(*this);
}

bool CoinCollectFx::Accepts(const ICollectible& collectible) const {
    return collectible.Id() == m_CurrencyCollectibleId;
}

Vector2 CoinCollectFx::SourcePoint(const ICollectible& collectible) const {
    auto* source = m_Service ? m_Service->GetSourceFor(collectible) : nullptr;
    const Transform* root = source ? source->Root() : nullptr;
    const RectTransform* sourceRect = root ? root->gameObject()->GetComponent<RectTransform>() : nullptr;
    const RectTransform* ownRect = GetComponent<RectTransform>();
    std::array<Vector2, 4> sourceCorners, ownCorners;
    CanvasSystem& canvases = Engine::Get().System<CanvasSystem>();
    // Without a source on show the coins rise from under the counter.
    if (!sourceRect || !ownRect || !canvases.GetScreenCorners(*sourceRect, sourceCorners) ||
        !canvases.GetScreenCorners(*ownRect, ownCorners))
        return {0, -4 * m_CoinSize};
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1;
    // Opposite corners summed and halved give a centre, so this is the distance between the two
    // centres, divided by the scale to turn pixels into canvas units. With centres at (200, 230)
    // and (530, 70) and a scale of 2 it is (-165, 80), returned as (-165, -80): left of the
    // counter and below it.
    const Vector2 offset = (sourceCorners[0] + sourceCorners[2] - ownCorners[0] - ownCorners[2]) * 0.5f / scale;
    // Window pixels run down, canvas units up.
    return {offset.x, -offset.y};
}

void CoinCollectFx::Play(ICollectible& collectible, double) {
    // A collection while coins still fly ends the earlier flight first: each play reports its own end.
    if (m_Playing) Finish();
    const Vector2 from = SourcePoint(collectible);
    for (int i = 0; i < m_CoinCount; ++i) {
        RectTransform* coin = UiBuild::Place(*gameObject(), "Coin", {0.5f, 0.5f}, from, {m_CoinSize, m_CoinSize});
        Image* image = UiBuild::AddImage(coin, Color::white);
        image->SetSprite(Sprites::Find("Coin"));
        // Coins pass over the screen's buttons and must not catch their taps.
        image->SetRaycastTarget(false);
        // With the defaults the eighth coin starts at 0.35 s and lands at 0.85 s, which is the
        // length of the whole effect.
        m_Flights.push_back({coin, from, float(i) * m_Stagger});
    }
    m_Elapsed = 0;
    m_Playing = true;
}

void CoinCollectFx::Update() {
    if (!m_Playing) return;
    // Unscaled time keeps the coins moving when the game's time scale is slowed or zero.
    m_Elapsed += Time::unscaledDeltaTime();
    bool flying = false;
    for (const Flight& flight : m_Flights) {
        RectTransform* coin = flight.coin;
        // A coin that is already gone does not count as flying, so it cannot hold back the end.
        if (!coin) continue;
        // Before its start a coin's value clamps to 0: it waits at the source and still counts as
        // flying.
        const float t = Mathf::Clamp01((m_Elapsed - flight.start) / m_FlightSeconds);
        // Fast off the source, slowing into the counter.
        const float eased = 1 - (1 - t) * (1 - t);
        // The target is anchored position zero. At t = 0.5 eased is 0.75, leaving a quarter of the
        // way to go.
        coin->SetAnchoredPosition(flight.from * (1 - eased));
        flying = flying || t < 1;
    }
    if (!flying) Finish();
}

// The list and the flag are cleared before the event goes out, so listeners find the effect idle.
// Update calls this only after its loop over the flights, since clearing them inside would break
// the iteration.
void CoinCollectFx::Finish() {
    for (const Flight& flight : m_Flights)
        if (RectTransform* coin = flight.coin) Destroy(coin->gameObject());
    m_Flights.clear();
    m_Playing = false;
    collectFXCompleted.Invoke(this);
}

void CoinCollectFx::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("m_CurrencyCollectibleId", m_CurrencyCollectibleId);
    archive.Field("m_CoinCount", m_CoinCount);
    archive.Field("m_FlightSeconds", m_FlightSeconds);
    archive.Field("m_Stagger", m_Stagger);
    archive.Field("m_CoinSize", m_CoinSize);
}

REGISTER_COMPONENT(CoinCollectFx)
