/*
 * Lists the fields of each collectible config for the record archive and registers the config
 * types as records. Each Visit calls its base class first, so a derived record carries the
 * inherited fields followed by its own. The archive gets every field under the quoted name, which
 * is separate from the member's name in C++. A new member therefore needs its own line here to
 * take part.
 */
#include "framework/collectible/CollectibleConfigs.h"

#include "framework/data/RecordTypes.h"

namespace QuilloPackages::Tool::Collectible {

void CollectibleConfig::Visit(RecordArchive& archive) {
    Config::Visit(archive);
    archive.Field("icon", icon);
    archive.Field("prefab", prefab);
    archive.Field("color", color);
    archive.Field("enable", enable);
    archive.Field("baseAmount", baseAmount);
    archive.Field("maxAmount", maxAmount);
    archive.Field("labels", labels);
}

void CompositeCollectibleConfig::Visit(RecordArchive& archive) {
    CollectibleConfig::Visit(archive);
    archive.Field("collectiblesIds", collectiblesIds);
}

void PackConfig::Visit(RecordArchive& archive) {
    CompositeCollectibleConfig::Visit(archive);
    archive.Field("amounts", amounts);
}

void WeightedRandomCollectibleConfig::Visit(RecordArchive& archive) {
    CompositeCollectibleConfig::Visit(archive);
    archive.Field("weights", weights);
    archive.Field("overrideId", overrideId);
    archive.Field("excludePickedElements", excludePickedElements);
    archive.Field("fallbackId", fallbackId);
}

// Goes straight to CollectibleConfig, since a category finds its members by label and has no
// collectiblesIds to list.
void CategoryConfig::Visit(RecordArchive& archive) {
    CollectibleConfig::Visit(archive);
    archive.Field("row", row);
    archive.Field("column", column);
    archive.Field("multiplier", multiplier);
    archive.Field("purchasableText", purchasableText);
    archive.Field("currencyId", currencyId);
    archive.Field("fallbackId", fallbackId);
}

}  // namespace QuilloPackages::Tool::Collectible

// CompositeCollectibleConfig is not registered because it only serves as a base here, and
// LabelConfig needs no Visit of its own as it adds no fields.
REGISTER_RECORD(CollectibleConfig, QuilloPackages::Tool::Collectible::CollectibleConfig)
REGISTER_RECORD(PackConfig, QuilloPackages::Tool::Collectible::PackConfig)
REGISTER_RECORD(WeightedRandomCollectibleConfig, QuilloPackages::Tool::Collectible::WeightedRandomCollectibleConfig)
REGISTER_RECORD(CategoryConfig, QuilloPackages::Tool::Collectible::CategoryConfig)
REGISTER_RECORD(LabelConfig, QuilloPackages::Tool::Collectible::LabelConfig)
