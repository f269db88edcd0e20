#pragma once
// The separators that number text is written and read with, as the original's
// runtime keeps them. Code points, so that a locale's no-break space can serve as
// thousands separator; they are written as UTF-8.

namespace util {

struct TFormatSettings {
    char32_t DecimalSeparator = U'.';
    char32_t ThousandSeparator = U',';
};

// The process-wide settings that the overloads without a settings argument use.
// Set once at start-up, on the GUI thread, before any other thread formats numbers.
TFormatSettings& FormatSettings();

}  // namespace util
