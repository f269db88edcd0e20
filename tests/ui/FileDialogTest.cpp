// Open and save dialogs: the class library's filters in Qt's form, a real
// dialog shown offscreen, and the answer hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

#include "ui/FileDialog.h"

namespace {

// Each row maps the library's pipe-separated description and pattern pairs to Qt's form. A pattern
// missing from the description is appended in brackets, and one already there is not repeated.
// Pairs are joined by ;; and text with no pipe passes through.
TEST(FileDialog, FiltersTakeQtsForm) {
    const struct {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"", ""},
        {"Settings files (*.wSet)|*.wSet", "Settings files (*.wSet)"},
        {"Settings files|*.wSet", "Settings files (*.wSet)"},
        {"Oscilloscope files (*.wScope)|*.wScope|All|*", "Oscilloscope files (*.wScope);;All (*)"},
        {"Just a name", "Just a name"},
        {" (*.wSet)|*.wSet", " (*.wSet)"},  // the texts not loaded yet
    };
    for (const auto& c : cases) EXPECT_EQ(ui::QtFileFilter(c.filter), c.qt) << c.filter;
}

// A real dialog: the title, the filter and the proposed name in the start
// folder reach it; accepting gives the path, Esc gives nothing.
TEST(FileDialog, ShownSaveDialogProposesTheNameAndAnswersWithThePath) {
    // The process id keeps concurrent runs of this test out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halvane-filedialog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ui::FileRequest request;
    request.save = true;
    request.title = "Save file";
    request.filter = "Settings files (*.wSet)|*.wSet";
    request.folder = folder.string();
    request.fileName = "Mark_Model_20261213_031500";

    // The same request is shown twice, accepted and then rejected, so both outcomes come from one
    // setup.
    for (const bool accept : {true, false}) {
        QString title, filter;
        QStringList proposed;
        // A zero-delay timer runs only once AskFileName's modal dialog has its event loop going.
        // The lambda then finds that dialog as the active modal widget, records what it shows, and
        // closes it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            proposed = dialog->selectedFiles();
            // accept() is a protected slot of the file dialog: called as a slot.
            QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject", Qt::DirectConnection);
        });
        const std::optional<std::string> chosen = ui::AskFileName(request);
        EXPECT_EQ(title, QStringLiteral("Save file"));
        EXPECT_EQ(filter, QStringLiteral("Settings files (*.wSet)"));
        ASSERT_EQ(proposed.size(), 1);
        // Folder and name joined: both request fields reached the dialog.
        EXPECT_EQ(proposed.front().toStdString(), (folder / request.fileName).string());
        if (accept) {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(*chosen, (folder / request.fileName).string());
        } else {
            EXPECT_FALSE(chosen.has_value());
        }
    }
    std::filesystem::remove_all(folder);
}

// A name typed without an extension takes the chosen filter's.
TEST(FileDialog, EachFilterGivesItsExtension) {
    // Indexes count from 1, so 0 and 4 fall outside these three filters and give no extension, as
    // do the wildcard-only patterns * and *.*; a list of patterns gives its first.
    const char* pictures = "JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png";
    const struct {
        const char* filter;
        int index;
        const char* extension;
    } cases[] = {
        {pictures, 1, ".jpeg"}, {pictures, 2, ".bmp"}, {pictures, 3, ".png"}, {pictures, 0, ""}, {pictures, 4, ""},
        {"Text files (*.ini)|*.ini|All files |*.*", 2, ""}, {"All|*", 1, ""}, {"Pictures|*.png;*.bmp", 1, ".png"},
        {"", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::FilterExtension(c.filter, c.index), c.extension) << c.filter << " " << c.index;
}

// A real dialog left on its second filter says so.
TEST(FileDialog, ShownSaveDialogTellsTheChosenFilter) {
    ui::FileRequest request;
    request.save = true;
    request.filter = "JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";
    request.folder = std::filesystem::temp_directory_path().string();
    request.fileName = "shot";
    int chosenFilter = -1;
    // Starts at -1 so that an untouched value cannot pass for the expected index.
    request.chosenFilter = &chosenFilter;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The second entry, reported as 2 below, matching FilterExtension's 1-based count.
        dialog->selectNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    ASSERT_TRUE(ui::AskFileName(request).has_value());
    EXPECT_EQ(chosenFilter, 2);
}

// With a hook set, AskFileName hands it the request and returns its answer instead of showing a
// dialog.
TEST(FileDialog, TheHookAnswersInsteadOfADialog) {
    ui::FileRequest seen;
    auto previous = ui::SetFileDialogHook([&](const ui::FileRequest& r) -> std::optional<std::string> {
        seen = r;
        return "/tmp/chosen.wScope";
    });
    ui::FileRequest request;
    request.title = "Open file";
    EXPECT_EQ(ui::AskFileName(request), std::optional<std::string>("/tmp/chosen.wScope"));
    EXPECT_EQ(seen.title, "Open file");
    // A fresh request asks to open, not to save.
    EXPECT_FALSE(seen.save);
    // SetFileDialogHook returns the hook it replaced, and putting that back keeps this one from
    // outliving the test.
    ui::SetFileDialogHook(std::move(previous));
}

}  // namespace
