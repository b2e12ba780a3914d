/*
 * Chooses the main menu view by the binding's Incremental state, or MainMenuView when there is no
 * binding, and returns its play or shop button.
 */
#include "app/MenuButtons.h"

#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/UIBinding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace {
// T must provide Instance, Visible, InTransition, m_PlayBtn and m_ShopBtn, which both menu views
// do.
template <class T> const Button* ReadyButton(MenuButton which) {
    const T* menu = T::Instance();
    if (!menu || !menu->Visible() || menu->InTransition()) return nullptr;
    const GameObject* button = which == MenuButton::Play ? menu->m_PlayBtn.get() : menu->m_ShopBtn.get();
    return button ? button->template GetComponent<Button>() : nullptr;
}
}  // namespace

const Button* ReadyMenuButton(MenuButton which) {
    const UIBinding* binding = UIBinding::Instance();
    return binding && binding->Incremental() ? ReadyButton<IncrementalMainMenuView>(which)
                                             : ReadyButton<MainMenuView>(which);
}
