// The administration log given many lines at once shows what it shows when
// given them one by one: the same lines, colours, line limit and scroll
// position, for a few lines, into a full log, and for the OBD frame dump of
// 65,536 records.
#include "dialogs/AdminLogView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/AdminPanelRules.h"
#include "ui/VclColor.h"

namespace {

constexpr std::size_t kRecordSize = 128;
constexpr int kDumpRecords = 65536;
constexpr std::size_t kStoreSize = 10485760;

// Each line of the log: its text and each run of it with its colour.
struct ShownLine {
    QString text;
    std::vector<std::pair<QString, QColor>> runs;
    bool operator==(const ShownLine&) const = default;
};

struct ShownLog {
    std::vector<ShownLine> lines;
    int scroll = 0;
    int scrollMaximum = 0;
    bool operator==(const ShownLog&) const = default;
};

ShownLog Shown(TAdminLogView& view) {
    QApplication::processEvents();
    ShownLog shown;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        ShownLine line{block.text(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it)
            line.runs.emplace_back(it.fragment().text(), it.fragment().charFormat().foreground().color());
        shown.lines.push_back(std::move(line));
    }
    shown.scroll = view.verticalScrollBar()->value();
    shown.scrollMaximum = view.verticalScrollBar()->maximum();
    return shown;
}

// A store whose every record gives a line, its OBD block at one of twenty places, its bytes a running pattern.
std::vector<std::uint8_t> DumpStore() {
    std::vector<std::uint8_t> bytes(kStoreSize);
    std::uint32_t seed = 2024;
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = std::uint8_t(seed >> 16);
    }
    for (std::size_t record = 0; record * kRecordSize < bytes.size(); ++record) {
        bytes[record * kRecordSize + 7] = 0;
        bytes[record * kRecordSize + 8] = std::uint8_t(record % 20);
    }
    return bytes;
}

std::vector<std::string> Numbered(const char* prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(prefix + std::to_string(i));
    return lines;
}

struct TLogCase {
    const char* name;
    int held;                             // lines the log holds before, in red
    std::vector<std::string> (*lines)();  // the lines given, in blue
    bool autoScroll;
    // Shown as in the window; the dump's logs are not, as the line-by-line log then takes half as long again.
    bool shown = true;
};

void PrintTo(const TLogCase& c, std::ostream* out) { *out << c.name; }

struct AdminLogLines : ::testing::TestWithParam<TLogCase> {
    // Two logs of the administration window's size.
    TAdminLogView one, all;
    AdminLogLines() {
        for (TAdminLogView* view : {&one, &all}) {
            view->resize(860, 300);
            if (GetParam().shown) view->show();
        }
    }
};

TEST_P(AdminLogLines, ManyLinesAtOnceShowAsTheSameLinesOneByOne) {
    const TLogCase& c = GetParam();
    const std::vector<std::string> lines = c.lines();
    for (TAdminLogView* view : {&one, &all}) {
        for (const std::string& line : Numbered("held ", c.held))
            view->AddLine(line, ui::clRed);
        view->SetAutoScroll(c.autoScroll);
        // The reader looks at the top of what the log holds.
        if (!c.autoScroll) view->verticalScrollBar()->setValue(0);
    }
    for (const std::string& line : lines)
        one.AddLine(line, ui::clBlue);
    all.AddLines(lines, ui::clBlue);
    const ShownLog byOne = Shown(one), atOnce = Shown(all);
    ASSERT_EQ(atOnce.lines.size(), byOne.lines.size());
    for (std::size_t i = 0; i < byOne.lines.size(); ++i)
        ASSERT_EQ(atOnce.lines[i], byOne.lines[i]) << "line " << i << ": " << byOne.lines[i].text.toStdString();
    EXPECT_EQ(atOnce.scroll, byOne.scroll);
    EXPECT_EQ(atOnce.scrollMaximum, byOne.scrollMaximum);
    // Auto-scroll follows the newest line; off, the reader stays at the top.
    EXPECT_EQ(atOnce.scroll, c.autoScroll ? atOnce.scrollMaximum : 0);
    if (c.shown && !c.autoScroll) {
        EXPECT_GT(atOnce.scrollMaximum, 0) << "nothing to scroll";
    }
}

// A full log given more lines lets its oldest go before the new ones come. Left to the document's own limit, they
// would go after the new lines were laid out and every line after them would be laid out again: a dump into a
// full log held the window for seconds.
TEST(AdminLogView, AFullLogLetsItsOldestLinesGoBeforeTheNewOnesCome) {
    TAdminLogView log;
    log.resize(860, 300);
    log.show();
    log.AddLines(Numbered("held ", TAdminLogView::kLogLineLimit), ui::clRed);
    QApplication::processEvents();
    struct Change {
        int from, removed, added;
    };
    std::vector<Change> changes;
    QObject::connect(log.document(), &QTextDocument::contentsChange, [&changes](int from, int removed, int added) {
        changes.push_back({from, removed, added});
    });
    log.AddLines(Numbered("new ", 300), ui::clBlue);
    // The oldest lines removed from the top in one change, then the new ones added; nothing removed after them.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().from, 0);
    EXPECT_GT(changes.front().removed, 0);
    EXPECT_EQ(changes.front().added, 0);
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i].removed, 0) << "change " << i << " at " << changes[i].from;
    EXPECT_EQ(log.document()->blockCount(), TAdminLogView::kLogLineLimit);
    EXPECT_EQ(log.document()->firstBlock().text(), "held 300");
    EXPECT_EQ(log.document()->lastBlock().text(), "new 299");
}

const TLogCase kLogCases[] = {
    {"AFewLinesIntoAnEmptyLog", 0,
     [] {
         return std::vector<std::string>{"first", "", "two\nlines", "last"};
     },
     true},
    {"LinesBelowTheHeldOnesTheReaderAtTheTop", 40, [] { return Numbered("new ", 60); }, false},
    {"MoreLinesThanTheLogKeeps", 100, [] { return Numbered("new ", TAdminLogView::kLogLineLimit + 500); }, true},
    {"AFullLogGivesUpOnlyItsOldestLines", TAdminLogView::kLogLineLimit, [] { return Numbered("new ", 300); }, true},
    {"TheNewestLinesKeptBeyondEmptyOnes", 30,
     [] {
         std::vector<std::string> lines = Numbered("new ", TAdminLogView::kLogLineLimit);
         lines.insert(lines.end() - 10, 25, std::string());
         return lines;
     },
     true},
    {"ObdFrameDumpOf65536Records", 10,
     [] {
         const std::vector<std::uint8_t> store = DumpStore();
         return admin::ObdFrameDumpLines(store.data(), store.size(), kDumpRecords);
     },
     true, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, AdminLogLines, ::testing::ValuesIn(kLogCases),
                         [](const ::testing::TestParamInfo<TLogCase>& param) { return param.param.name; });

}  // namespace
