#pragma once
// A font sized by the height of its text lines: a VCL font's positive Height
// is the whole line (ascent + descent), while Qt's pixel size is the em, a
// line of which stands some pixels taller. A label as tall as the line then
// shows its text whole.
class QFont;

namespace ui {

// The font, sized so that a line of its text is at most h pixels tall (never below 1 pixel).
void SetLineHeight(QFont& font, int h);

}  // namespace ui
