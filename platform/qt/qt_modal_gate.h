// Modal dialogs while the program ends: once it has been told to stop from outside (a signal),
// no dialog may wait for a user who is not there.
#pragma once

namespace brenvik::platform {

class ModalGate {
  public:
    // Closes every open modal dialog as if cancelled, and from now on refuses new ones.
    static void closeAllAndRefuse();
    // True once closeAllAndRefuse has run: the dialogs of this layer answer at once as if the
    // user had cancelled them (a message box with its Escape answer).
    static bool refused();
};

}  // namespace brenvik::platform
