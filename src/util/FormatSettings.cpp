/*
 * Keeps one process-wide TFormatSettings, built with its default separators on first use.
 */
#include "util/FormatSettings.h"

namespace util {

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

}  // namespace util
