#include "shell/ModulJezyka.h"

bool TModulJezyka::translateControl(QWidget*, std::int32_t) { return false; }
