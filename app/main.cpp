// The program's entry: the editing view reads the pointer and the keys from the system, which
// only GTK's X11 backend answers, so it is chosen before the toolkit starts.
#include "app/startup/Startup.h"
#include "editor/DisplayBackend.h"

int main(int argc, char** argv) {
    jek::PreferX11Backend();
    return jek::MainEntry(argc, argv);
}
