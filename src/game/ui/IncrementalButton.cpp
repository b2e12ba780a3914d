#include "game/ui/IncrementalButton.h"

#include <fmt/format.h>

#include "framework/localization/Localization.h"
#include "framework/persistence/SaveTransaction.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/IncrementalMetaData.h"
#include "platform/core/Archive.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
/// The wallet's balance as it stands: shop payments reach the wallet's cached figure only at its next
/// refresh, so it is read again from the collectible first.
int CurrentBalance() {
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (!wallet) return 0;
    wallet->ReadBalance();
    return wallet->CurrencyAmount();
}
}  // namespace

void IncrementalButton::Awake() {
    if (Button* button = m_Button) m_Clicked = button->onClick.Subscribe([this] { OnClick(); });
    // A payment anywhere (the shop, an end screen's reward) can make the next step affordable or not.
    m_BalanceChanged = CurrencyManager::onCurrencyModified.Subscribe([this](int, int) { Refresh(); });
}

void IncrementalButton::Init(IncrementalMetaData* data) {
    m_Data = data;
    Refresh();
}

void IncrementalButton::Refresh() {
    const IncrementalMetaData* meta = m_Data;
    const IncrementalFramework::IncrementalData* data = meta ? meta->m_Data.get() : nullptr;
    if (!data) return;
    if (Label* label = m_MoneyCount)
        label->SetText(data->IsMaxStep() ? QuilloPackages::Tool::Localization::Translate(c_MaxTextKey)
                                         : fmt::format(fmt::runtime(c_PriceFormat), data->GetPrice()));
    if (Image* overlay = m_UninteractableOverlay) overlay->SetEnabled(!data->IsNextStepBuyable(CurrentBalance()));
}

void IncrementalButton::OnClick() {
    IncrementalMetaData* meta = m_Data;
    IncrementalFramework::IncrementalData* data = meta ? meta->m_Data.get() : nullptr;
    if (!data || !data->IsNextStepBuyable(CurrentBalance())) return;
    const int price = data->GetPrice();
    // The record may still refuse (its own purse, its last step): then nothing is paid.
    if (data->Buy()) {
        if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->AddCurrency(-price, false);
        // The step lives in the preferences and the coins in the data store: both are saved at once, or neither.
        QuilloPackages::Tech::SaveTransaction::Commit();
    }
    Refresh();
}

void IncrementalButton::Visit(Archive& archive) {
    archive.Field("m_MoneyCount", m_MoneyCount);
    archive.Field("m_UninteractableOverlay", m_UninteractableOverlay);
    archive.Field("m_Button", m_Button);
    archive.Field("m_Data", m_Data);
}

REGISTER_COMPONENT(IncrementalButton)
