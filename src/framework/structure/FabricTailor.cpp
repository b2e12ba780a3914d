/*
 * Connects the engine's callbacks to the data store and the fabric. Awake starts the store, whose
 * callback attaches the patches; after that each LateUpdate passes a frame on, focus changes go to
 * the fabric and the preferences, and quitting or destruction ends in Shutdown.
 */
#include "framework/structure/FabricTailor.h"

#include "framework/data/Database.h"
#include "framework/data/ParsingMasks.h"
#include "framework/persistence/BinaryPrefs.h"
#include "framework/structure/FabricFacade.h"
#include "platform/core/ComponentType.h"

namespace QuilloPackages::Tech::Structure {

using Tool::Data::Database;
using Tool::Data::ParsingMasks;

void FabricTailor::Awake() {
    // The component may be destroyed before the store has loaded, so the callback holds a Ref and
    // tests it.
    Database::Initialize([tailor = Ref<FabricTailor>(this)] {
        if (tailor) tailor->Initialize();
    });
}

void FabricTailor::Initialize() {
    for (const auto& [name, create] : FabricPatchTypes::All()) FabricFacade::AttachPatch(create());
    m_Disposed = false;
}

void FabricTailor::LateUpdate() { FabricFacade::Update(); }

void FabricTailor::OnApplicationFocus(bool focus) {
    FabricFacade::OnApplicationFocus(focus);
    BinaryPrefs::OnFocusChanged(focus);
}

void FabricTailor::OnApplicationPause(bool paused) {
    if (paused) Database::Write(ParsingMasks::Force | ParsingMasks::JsonNBin);
}

void FabricTailor::OnApplicationQuit() { Shutdown(); }

void FabricTailor::OnDestroy() {
    // When quitting has already run Shutdown, the flag keeps destruction from disposing the store
    // and the fabric twice.
    if (!m_Disposed) Shutdown();
}

void FabricTailor::Shutdown() {
    Database::Dispose(true);
    FabricFacade::Dispose();
    // A desktop game can quit without losing focus first; what the file store holds in memory would be lost.
    BinaryPrefs::ForceSave();
    m_Disposed = true;
}

REGISTER_COMPONENT(FabricTailor)

}  // namespace QuilloPackages::Tech::Structure
