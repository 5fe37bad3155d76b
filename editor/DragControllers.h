// Installs the editor's drag controllers as the factory through which the model's handles make
// them (a move for the centre handle, a resize for the others). The editing view installs it
// before it offers handles; installing twice is harmless.
#pragma once

namespace jek {

void InstallDragControllerFactory();

}  // namespace jek
