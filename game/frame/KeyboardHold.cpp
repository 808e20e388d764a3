#include "game/frame/KeyboardHold.h"

#include <map>

#include "engine/base/Ref.h"
#include "engine/event/EventListenerKeyboard.h"

namespace {
struct Hold {
    eng::WeakPtr<eng::EventListenerKeyboard> listener;
    int count = 0;
};
// A listener that died while held leaves an entry behind; the weak pointer tells it from a
// new listener at the same address.
std::map<const eng::EventListenerKeyboard*, Hold>& holds() {
    static std::map<const eng::EventListenerKeyboard*, Hold> all;
    return all;
}
Hold* live(const eng::EventListenerKeyboard* keyboard) {
    auto it = holds().find(keyboard);
    if (it == holds().end()) return nullptr;
    if (!it->second.listener.get()) {
        holds().erase(it);
        return nullptr;
    }
    return &it->second;
}
}  // namespace

namespace KeyboardHold {
void take(eng::EventListenerKeyboard* keyboard) {
    if (!keyboard) return;
    Hold* hold = live(keyboard);
    if (!hold) hold = &(holds()[keyboard] = Hold{eng::WeakPtr<eng::EventListenerKeyboard>(keyboard), 0});
    ++hold->count;
    keyboard->setEnabled(false);
}

void release(eng::EventListenerKeyboard* keyboard) {
    if (!keyboard) return;
    Hold* hold = live(keyboard);
    if (hold && --hold->count > 0) return;
    holds().erase(keyboard);
    keyboard->setEnabled(true);
}
}  // namespace KeyboardHold
