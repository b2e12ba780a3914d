/*
 * Names the roulette's settings for the archive; ShopView reads the curve and the duration when a
 * purchase is drawn.
 */
#include "framework/shop/ShopPurchaseData.h"

#include "platform/core/Archive.h"

namespace QuilloPackages::Meta::Shop {

void ShopPurchaseData::Visit(Archive& archive) {
    archive.Field("ease", ease);
    archive.Field("tickRateCurve", tickRateCurve);
    archive.Field("duration", duration, {0, 30});
}

}  // namespace QuilloPackages::Meta::Shop

using QuilloPackages::Meta::Shop::ShopPurchaseData;
REGISTER_ASSET(ShopPurchaseData)
