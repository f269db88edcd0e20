/*
 * Converts list positions to injector-type values and MAF-source text indexes to values, with -1
 * marking a source the model type excludes.
 */
#include "pages/SettingValueOrder.h"

int InjectorTypeOrder(int position) {
    // Example: position 2 gives 2, 5 gives 16 and 10 gives 7; 0 and positions above 17 pass
    // through unchanged.
    if (position >= 1 && position <= 3) return 4 - position;
    if (position >= 4 && position <= 6) return position + 11;
    if (position >= 7 && position <= 17) return position - 3;
    return position;
}

int MafSourceValue(int index, int modelType) {
    const bool restricted = (index >= 0 && index <= 3) || index == 6 || index == 7;
    if (!restricted) return index;
    // Example: index 2 on model 41 gives -1, index 3 on model 42 gives -1, and index 3 on model 40
    // gives 3.
    const bool allowed = index % 2 == 0 ? modelType != 41 : modelType != 41 && modelType != 42;
    return allowed ? index : -1;
}
