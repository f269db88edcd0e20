#pragma once
// The administration log: a read-only text of coloured lines, in a fixed
// font, that keeps at most kLogLineLimit lines (the oldest go first), so that
// a long service session does not grow without limit. With auto-scroll on
// the view follows the newest line; off, it stays where the reader is.
#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

class TAdminLogView : public QPlainTextEdit {
public:
    static constexpr int kLogLineLimit = 20000;
    explicit TAdminLogView(QWidget* parent = nullptr);
    // One line in the colour (class-library value, red in the low byte); an empty text is ignored.
    // Line breaks inside the text start further lines in the same colour.
    void AddLine(const std::string& text, std::uint32_t colour);
    // Lines in one colour, as AddLine one after the other would show them, in one pass: the view is laid
    // out, trimmed to its limit and scrolled once (a dump of tens of thousands of lines would otherwise
    // hold the window for seconds).
    void AddLines(std::span<const std::string> lines, std::uint32_t colour);
    void SetAutoScroll(bool on) { autoScroll_ = on; }
    // The reader entered the log (the panel then turns auto-scroll on).
    std::function<void()> OnEnter;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool autoScroll_ = true;
};
