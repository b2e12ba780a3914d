#include "publisher/Analytics.h"

#include "publisher/PublisherSdk.h"

// The local build serves the analytics service and the publisher from one backend, so both reports land in one
// ordered log.
void Analytics::NewDesignEvent(const std::string& eventName) { PublisherSdk::Backend().TrackDesignEvent(eventName); }
