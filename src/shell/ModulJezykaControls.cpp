// How the program's own controls take their texts from their Tags.
#include "controls/Spinner.h"
#include "shell/ModulJezyka.h"

bool TModulJezyka::translateControl(QWidget* control, std::int32_t tag) {
    // A spinner's positive Tag names no text (its value is its text); with a
    // negative one it is translated like any other control.
    return tag > 0 && dynamic_cast<Vcl::Ixenctrls::TSpinner*>(control) != nullptr;
}
