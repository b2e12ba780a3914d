/*
 * Runs a service's life cycle: OnInitialize must register its waits before the waiter starts,
 * since a start with nothing awaited completes at once, and disposal drops the waits before the
 * hooks run.
 */
#include "framework/structure/Service.h"

namespace QuilloPackages::Tech::Structure {

void ServiceBase::SetIsRunning(bool isRunning) {
    if (m_IsRunning == isRunning) return;
    m_IsRunning = isRunning;
    Paused(!isRunning);
}

void ServiceBase::Initialize(FabricRetailer& retailer) {
    m_Disposed = false;
    OnInitialize(retailer);
    m_Waiter.Start(retailer);
}

void ServiceBase::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    m_Waiter.Clear();
    DisposeManaged();
    DisposeUnmanaged();
}

}  // namespace QuilloPackages::Tech::Structure
