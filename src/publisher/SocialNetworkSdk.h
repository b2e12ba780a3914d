#pragma once

/// The social-network SDK the launcher initialises.
class SocialNetworkSdk {
public:
    SocialNetworkSdk() = delete;

    /// The desktop build links no social network, so there is nothing to start.
    static void Initialize();
};
