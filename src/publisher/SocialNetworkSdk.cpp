/*
 * Initialize is a no-op, so calling it repeatedly changes nothing.
 */
#include "publisher/SocialNetworkSdk.h"

void SocialNetworkSdk::Initialize() {}
