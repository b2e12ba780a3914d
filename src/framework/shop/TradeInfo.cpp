/*
 * Registers the trade rate record type under the name TradeInfo.
 */
#include "framework/shop/TradeInfo.h"

#include "framework/data/RecordTypes.h"

REGISTER_RECORD(TradeInfo, QuilloPackages::Tech::Trade::TradeInfo)
