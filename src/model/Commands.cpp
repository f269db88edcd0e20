// The command wrappers that the session and the reply dispatcher rely on.
#include "model/Sterownik.h"

bool TSterownik::ReadArea9Page(int page) { return IsLive() && ReadPage(9, page); }

bool TSterownik::ReadRefuelRegister() { return FirmwareBuild() >= 54 && ReadPage(9, 6); }

bool TSterownik::ControllerSilent() {
    silent_ = 1;
    return ReadPage(15, 0);
}

bool TSterownik::ControllerTalk() {
    silent_ = 0;
    return ReadPage(15, 1);
}

void TSterownik::SetAutoRead(bool on) {
    errorTicks_ = 0;
    autoRead_ = on ? 1 : 0;
    if (on) ReadErrorBlock();
}
