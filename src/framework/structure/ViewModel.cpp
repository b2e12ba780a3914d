/*
 * Tracks the readiness of a view model and its disposal: Initialize announces the loss of
 * readiness before loading begins, and clears the disposed flag so that Dispose works again
 * afterwards.
 */
#include "framework/structure/ViewModel.h"

namespace QuilloPackages::Tech::Structure {

void ViewModel::SetIsReady(bool isReady) {
    if (m_IsReady == isReady) return;
    m_IsReady = isReady;
    readyStateChanged.Invoke(this, isReady);
}

void ViewModel::Initialize() {
    SetIsReady(false);
    m_Disposed = false;
    InitializeViewModel();
}

void ViewModel::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    DisposeManaged();
    DisposeUnmanaged();
}

}  // namespace QuilloPackages::Tech::Structure
