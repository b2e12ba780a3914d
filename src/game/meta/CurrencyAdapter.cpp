/*
 * Asks the retailer for the collectible view model and, once the view models are reported ready,
 * passes it to the subscribers of m_OnInit, whose subscriptions live in m_Listeners.
 */
#include "game/meta/CurrencyAdapter.h"

#include "framework/collectible/CollectibleViewModel.h"
#include "platform/core/ComponentType.h"

using QuilloPackages::Tech::Structure::Visibility;

void CurrencyAdapter::AddListener(
    std::function<void(QuilloPackages::Tool::Collectible::CollectibleViewModel*)> listener) {
    m_Listeners.push_back(m_OnInit.Subscribe(std::move(listener)));
}

void CurrencyAdapter::OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) {
    WaitViewModel(retailer, m_CollectibleViewModel);
    SetVisibilityState(Visibility::Visible);
}

void CurrencyAdapter::OnViewModelsReady() { m_OnInit.Invoke(m_CollectibleViewModel); }

REGISTER_COMPONENT(CurrencyAdapter)
