/*
 * Registers the anchor as an effect source with the collectible effect service from initialization
 * until disposal, and tells where its effects start and whether it can serve.
 */
#include "game/meta/CurrencyFXAnchor.h"

#include "platform/core/Archive.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using QuilloPackages::Tech::Structure::Visibility;
using QuilloPackages::Tool::Collectible::CollectibleFxService;

Transform* CurrencyFXAnchor::Root() const { return m_FXRoot ? m_FXRoot.get() : transform(); }

bool CurrencyFXAnchor::IsCandidateForCollectible(const QuilloPackages::Tool::Collectible::ICollectible&) const {
    // The collectible is not looked at, so neither the observed tag nor the observed id narrows
    // the choice here.
    return gameObject()->activeInHierarchy();
}

void CurrencyFXAnchor::OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) {
    m_Service = retailer.GetService<CollectibleFxService>();
    if (m_Service) m_Service->AttachSource(*this);
    SetVisibilityState(Visibility::Visible);
}

void CurrencyFXAnchor::DisposeManaged() {
    // m_Service is null when initialization never ran or found no service, and then nothing was
    // attached.
    if (m_Service) m_Service->DettachSource(*this);
}

void CurrencyFXAnchor::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("m_FXRoot", m_FXRoot);
    archive.Field("m_TagObserved", m_TagObserved);
    archive.Field("m_CollectibleObserved", m_CollectibleObserved);
}

REGISTER_COMPONENT(CurrencyFXAnchor)
