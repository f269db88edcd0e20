#pragma once
// The simulated controller as a process of its own (the program halvane-sim,
// answering at 19200 baud byte by byte), so that the CPU time of the process
// under test holds none of the simulator's work.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

class PacedSimulator {
public:
    // Starts `program --paced [extra...]`; path() is empty when it did not
    // start. With an errorLog, its standard error goes to that file (what
    // --verbose prints there: every request it answered).
    explicit PacedSimulator(const std::string& program, std::vector<std::string> extra = {},
                            const std::string& errorLog = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        std::vector<std::string> args{program, "--paced"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (!errorLog.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        const bool spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (!spawned) {
            pid_ = -1;
            ::close(out[0]);
            return;
        }
        // The first line is the terminal's path.
        FILE* in = ::fdopen(out[0], "r");
        char line[256] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            path_ = line;
            while (!path_.empty() && (path_.back() == '\n' || path_.back() == '\r')) path_.pop_back();
        }
        if (in) std::fclose(in);
        else ::close(out[0]);
    }
    ~PacedSimulator() { stop(); }
    PacedSimulator(const PacedSimulator&) = delete;
    PacedSimulator& operator=(const PacedSimulator&) = delete;

    const std::string& path() const { return path_; }

    // Ends the simulator: the line hangs up as a pulled cable.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string path_;
};

}  // namespace bench
