#pragma once
// Puts the interface into a windowed host: the interface system sized to the drawable, the
// window's touch and mouse events turned into pointer input, and every press ended (without a
// click) when the window loses the focus.

#include "engine/host/WindowHost.h"
#include "engine/ui/UISystem.h"

namespace crux::ui {

// Adds the system to the host's engine and chains onto the host's input and focus handlers
// (the handlers set before stay called). Once per host.
UISystem& InstallUI(engine::WindowHost& host);

}  // namespace crux::ui
