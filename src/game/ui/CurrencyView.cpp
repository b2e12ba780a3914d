/*
 * Keeps a label in step with the wallet's balance. Start subscribes to changes, while Show reads
 * the current amount itself, so the text is right even if nothing has changed yet; both go through
 * OnCurrencyModified.
 */
#include "game/ui/CurrencyView.h"

#include <cstdlib>

#include <fmt/format.h>

#include "game/meta/CurrencyManager.h"
#include "platform/ui/Label.h"

void CurrencyView::Start() {
    m_CurrencyModified = CurrencyManager::onCurrencyModified.Subscribe(
        [this](int newAmount, int diff) { OnCurrencyModified(newAmount, diff); });
}

void CurrencyView::OnDestroySpecific() {
    View::OnDestroySpecific();
    m_CurrencyModified.Reset();
}

void CurrencyView::Show() {
    View::Show();
    if (const CurrencyManager* wallet = CurrencyManager::Instance()) OnCurrencyModified(wallet->CurrencyAmount(), 0);
}

void CurrencyView::OnCurrencyModified(int newAmount, int) {
    if (Label* label = display) label->SetText(fmt::format(fmt::runtime(formatting), GroupThousands(newAmount)));
}

std::string CurrencyView::GroupThousands(int amount) {
    const std::string digits = std::to_string(std::abs(amount));
    std::string grouped = amount < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1250 gets one at i = 1,
        // with three left. The i > 0 test keeps 250 from becoming ",250".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

void CurrencyView::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("display", display);
    archive.Field("formatting", formatting);
}

REGISTER_COMPONENT(CurrencyView)
