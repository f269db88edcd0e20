// Start-up beside what the user already has: a copy of the program already
// running (a real process of its own), and an options file that cannot be
// read in full.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <fstream>
#include <random>
#include <sstream>

#include "MainWindowFixture.h"
#include "harness/ProgramFolder.h"

extern char** environ;

namespace mainwindow_test {
namespace {

// The program itself, started with this test's folders (its options, its
// single-instance lock and its documents) and ended with the object.
class RunningProgram {
public:
    explicit RunningProgram(const fs::path& root) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_", 0) != 0 && entry.rfind("HOME=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
        env.push_back("XDG_CONFIG_HOME=" + (root / "program-config").string());
        env.push_back("HOME=" + (root / "program-home").string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        // Made before the fork: the child of a program with threads may not allocate.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = test_paths::FromProgramFolder(HALVANE_PROGRAM_FROM_PROGRAM);
        char* argv[] = {program.data(), nullptr};
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies leaves no program running
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
    }
    ~RunningProgram() {
        if (Running()) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Running() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Whether the program holds a lock on the file (as the kernel lists it), without taking one.
    bool HoldsLockOn(const fs::path& file) const {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return false;
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            std::istringstream fields(line);
            std::string number, kind, advisory, mode, pid, device;
            fields >> number >> kind >> advisory >> mode >> pid >> device;
            const std::string inode = device.substr(device.rfind(':') + 1);
            if (kind == "FLOCK" && pid == std::to_string(pid_) && inode == std::to_string(st.st_ino)) return true;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

// A second copy beside the running program: the warning box runs the event
// loop while it is up, as a shown box does, so whatever is queued by then
// (a layout pass) runs inside it, before the window has its pages.
TEST_F(MainWindowSession, ASecondCopyBesideTheRunningProgramSaysSoAndEnds) {
    fs::permissions(root / "run", fs::perms::owner_all);  // a runtime folder as the session gives it
    RunningProgram first(root);
    const fs::path lock = root / "run" / ("halvane-system-" + std::to_string(::getuid()) + ".lock");
    ASSERT_TRUE(PumpUntil([&] { return first.HoldsLockOn(lock) || !first.Running(); }));
    ASSERT_TRUE(first.Running());

    const ui::MessageBoxHook recording = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        QEventLoop shown;
        QTimer::singleShot(200, &shown, &QEventLoop::quit);
        shown.exec();
        return ui::idOk;
    });
    {
        TFrmGui second(paths, "");
        EXPECT_TRUE(second.DrugaKopiaProgramu());
        EXPECT_EQ(boxes, std::vector<std::string>{"Application has already been started!"});
        EXPECT_FALSE(second.isVisible());
        PumpUntil([] { return false; }, 200);  // what it left queued runs too
    }
    ui::SetMessageBoxHook(recording);
    EXPECT_TRUE(first.Running());  // the first copy is untouched
    EXPECT_TRUE(first.HoldsLockOn(lock));
}

TEST_F(MainWindowSession, AnOptionsFileThatCannotBeReadIsKeptAndTheInstallerIsToldWhereOnce) {
    const fs::path options = fs::path(paths.OptionsFolder) / "options.ini";
    fs::create_directories(options.parent_path());
    std::string garbage(4096, '\0');
    std::mt19937 engine(55);
    for (char& c : garbage) c = char(engine());
    std::ofstream(options, std::ios::binary) << garbage;

    std::string kept;
    {
        TFrmGui window(paths, "");
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return boxes.size() >= 2; }));  // the notice, then the port question
        const std::string notice =
            "The options file could not be read in full. The program runs on its default options for what it "
            "could not read; the file as it was is kept as:\n";
        ASSERT_EQ(boxes[0].rfind(notice, 0), 0u) << boxes[0];
        kept = boxes[0].substr(notice.size());
        EXPECT_EQ(fs::path(kept).parent_path(), options.parent_path());
        EXPECT_EQ(fs::path(kept).filename().string().rfind("options.ini.unreadable-", 0), 0u) << kept;
        std::ifstream in(kept, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(text.str() == garbage) << "the copy differs from the file it keeps";
        for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].find(kept), std::string::npos) << boxes[i];
        window.PotwierdzZamkniecie = false;
    }
    // The next start reads the new file: nothing more to tell.
    boxes.clear();
    TFrmGui again(paths, "");
    again.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    PumpUntil([] { return false; }, 200);
    for (const std::string& box : boxes) EXPECT_EQ(box.find("options file"), std::string::npos) << box;
    again.PotwierdzZamkniecie = false;
}

}  // namespace
}  // namespace mainwindow_test
