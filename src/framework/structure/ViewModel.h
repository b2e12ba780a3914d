#pragma once
#include "platform/core/Event.h"

namespace QuilloPackages::Tech::Structure {

/// Holds state that services and views depend on. It is ready once its own loading has finished
/// (`OnInitializationComplete`); readiness changes are broadcast to those waiting for it.
class ViewModel {
public:
    virtual ~ViewModel() = default;

    /// (this view model, is it ready now); raised only when readiness changes.
    Event<ViewModel*, bool> readyStateChanged;

    bool IsReady() const { return m_IsReady; }
    void SetIsReady(bool isReady);
    /// Returns to not ready (raising the change), then loads through InitializeViewModel.
    void Initialize();
    /// Once: DisposeManaged, then DisposeUnmanaged.
    void Dispose();

protected:
    /// The view model's own loading; it calls OnInitializationComplete when it is done.
    virtual void InitializeViewModel() {}
    virtual void OnInitializationComplete() { SetIsReady(true); }
    virtual void DisposeManaged() {}
    virtual void DisposeUnmanaged() {}

private:
    bool m_IsReady = false;
    bool m_Disposed = false;
};

}  // namespace QuilloPackages::Tech::Structure
