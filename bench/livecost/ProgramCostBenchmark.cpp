// The cost of staying live in the real program: `halvane-system` itself,
// offscreen, in a home of its own (HOME and the XDG folders under one
// temporary root) whose options.ini holds a stored port choice, so that it
// connects at start as an installer's copy does, to the simulated controller
// (`halvane-sim --paced`, a process of its own answering at 19200 baud byte by
// byte). Once live data has run for 3 s, over 10 s (HALVANE_BENCH_SECONDS sets
// a longer span), from /proc, in CPU time (the machine may be busy with other
// work, so no wall-clock share):
// - live frames per second, as the simulator answered them (its log);
// - the whole process's CPU time per live frame (target at most 1 ms), and
//   the main thread's share of it;
// - wake-ups (voluntary context switches of all its threads) per frame;
// - its resident memory at the end.
// Then the live-cost benchmark (the link stack alone, bench-live-cost) runs
// over the same span, and its whole-process figure per frame is printed
// beside the program's, as a ratio.
//
// HALVANE_BENCH_ANIMATE=1 has the simulator's readings move (`--animate`, a
// warming car driving in a loop), so that every frame changes what is shown.
//
// Usage: bench-program-cost [start|readings|gauges|scope] [extra program arguments...]
// The view measured: the start view the program opens on (the default), or,
// once the link is live, the vehicle page with the readings beside it, the
// same with three gauge windows open, or the oscilloscope tab (the program's
// `--bench-view`).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PacedSimulator.h"
#include "app/BenchView.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMsPerFrame = 1.0;
constexpr auto kSettle = std::chrono::seconds(3);         // live data before measuring
constexpr auto kFirstFrameWait = std::chrono::seconds(60);
constexpr double kLeastSpanSeconds = 10.0;
constexpr unsigned kPortNumber = 40;  // above any COM number the machine's own serial ports get
// What the simulator's --verbose log says for each live-data request it answered.
constexpr const char* kLiveRequest = "live frame code";

double SpanSeconds() {
    const char* env = std::getenv("HALVANE_BENCH_SECONDS");
    return std::max(kLeastSpanSeconds, env ? std::atof(env) : kLeastSpanSeconds);
}

bool Animated() {
    const char* env = std::getenv("HALVANE_BENCH_ANIMATE");
    return env && std::atoi(env) != 0;
}

long CountLines(const std::string& path, const char* containing) {
    std::ifstream in(path);
    long n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(containing) != std::string::npos;
    return n;
}

// One field of a /proc status file ("VmRSS:", "voluntary_ctxt_switches:"), 0 when missing.
long StatusField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    return 0;
}

struct Sample {
    double processSeconds = 0, mainSeconds = 0;
    long wakeUps = 0, switches = 0;
};

// Every thread's time on a processor (schedstat, in ns) and context switches.
Sample Take(pid_t pid) {
    Sample s;
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(task, error)) {
        std::ifstream stat(entry.path() / "schedstat");
        double ns = 0;
        stat >> ns;
        s.processSeconds += ns / 1e9;
        if (entry.path().filename() == std::to_string(pid)) s.mainSeconds = ns / 1e9;
        const long voluntary = StatusField(entry.path() / "status", "voluntary_ctxt_switches:");
        s.wakeUps += voluntary;
        s.switches += voluntary + StatusField(entry.path() / "status", "nonvoluntary_ctxt_switches:");
    }
    return s;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The environment with a private home: HOME and the XDG folders under root, offscreen.
std::vector<std::string> PrivateEnvironment(const fs::path& root) {
    const std::vector<std::pair<std::string, fs::path>> folders = {
        {"HOME", root / "home"},          {"XDG_CONFIG_HOME", root / "config"}, {"XDG_DATA_HOME", root / "data"},
        {"XDG_CACHE_HOME", root / "cache"}, {"XDG_STATE_HOME", root / "state"},  {"XDG_RUNTIME_DIR", root / "run"}};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = name == "QT_QPA_PLATFORM" ||
                              std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == name; });
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, path] : folders) {
        fs::create_directories(path);
        env.push_back(name + "=" + path.string());
    }
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// The stored port choice: COMn named as the simulator's terminal, chosen, and
// no first-start notices that would wait for an answer.
void WriteOptions(const fs::path& root, const fs::path& line) {
    fs::create_directories(root / "config/halvane-system");
    std::ofstream ini(root / "config/halvane-system/options.ini");
    const std::string com = "COM" + std::to_string(kPortNumber);
    ini << "[Software\\Halvane\\Halvane System]\n"
        << "1000=dword:1\n"
        << "1001=dword:" << kPortNumber << "\n"
        << "1002=sz:" << com << "\n"
        << "18=dword:0\n"
        << "4=dword:0\n"
        << "SerialPorts/" << com << "=sz:" << line.string() << "\n";
}

bool IsView(const std::string& name) { return name == "start" || BenchViewNamed(name); }

struct StackFigures {
    double percent = -1, framesPerSecond = -1;
};

// The live-cost benchmark's whole-process figure, run now over the same span.
StackFigures RunLiveCost(double seconds) {
    const std::string command = "HALVANE_BENCH_SECONDS=" + std::to_string(int(seconds)) + " '" +
                                HALVANE_LIVE_COST_PROGRAM + "' --benchmark_filter=LiveLink 2>/dev/null";
    StackFigures f;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return f;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) {
        const std::string line = buffer;
        if (line.rfind("live link, whole process:", 0) == 0) std::sscanf(buffer, "live link, whole process: %lf", &f.percent);
        if (const auto at = line.find(" live frames/s"); at != std::string::npos && line.rfind("live link:", 0) == 0) {
            const auto comma = line.rfind(',', at);
            f.framesPerSecond = std::atof(line.c_str() + comma + 1);
        }
    }
    ::pclose(out);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/halvane-bench-program-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const fs::path root = pattern;
    const fs::path line = root / "ttyCONTROLLER", simLog = root / "sim.log", programLog = root / "program.log";
    const double span = SpanSeconds();
    std::string view = "start";
    int status = 0;
    {
        std::vector<std::string> simArgs{"--verbose", "--link", line.string()};
        if (Animated()) simArgs.emplace_back("--animate");
        bench::PacedSimulator simulator(HALVANE_SIM_PROGRAM, simArgs, simLog.string());
        if (simulator.path().empty()) {
            std::fprintf(stderr, "the simulator did not start\n");
            return 1;
        }
        const auto env = PrivateEnvironment(root);
        WriteOptions(root, line);
        std::vector<std::string> args{HALVANE_PROGRAM};
        int first = 1;
        if (argc > 1 && IsView(argv[1])) {
            view = argv[1];
            first = 2;
            if (view != "start") args.insert(args.end(), {"--bench-view", view});
        }
        for (int i = first; i < argc; ++i) args.emplace_back(argv[i]);
        const bool extraArguments = first < argc;
        const pid_t program = Spawn(args, env, programLog.string());
        if (program <= 0) {
            std::fprintf(stderr, "%s did not start\n", HALVANE_PROGRAM);
            return 1;
        }
        const auto waitEnd = Clock::now() + kFirstFrameWait;
        while (CountLines(simLog, kLiveRequest) == 0 && Clock::now() < waitEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (CountLines(simLog, kLiveRequest) == 0) {
            std::fprintf(stderr, "no live data within %lld s; the program's log is in %s\n",
                         static_cast<long long>(kFirstFrameWait.count()), programLog.c_str());
            Stop(program);
            return 1;
        }
        if (view != "start") {
            while (CountLines(programLog, kBenchViewShown) == 0 && Clock::now() < waitEnd)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (CountLines(programLog, kBenchViewShown) == 0) {
                std::fprintf(stderr, "the view \"%s\" was not shown within %lld s; the program's log is in %s\n",
                             view.c_str(), static_cast<long long>(kFirstFrameWait.count()), programLog.c_str());
                Stop(program);
                return 1;
            }
        }
        std::this_thread::sleep_for(kSettle);

        const long frames0 = CountLines(simLog, kLiveRequest);
        const Sample s0 = Take(program);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(span));
        const Sample s1 = Take(program);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        const long frames = CountLines(simLog, kLiveRequest) - frames0;
        const long rssKb = StatusField("/proc/" + std::to_string(program) + "/status", "VmRSS:");
        const bool alive = ::waitpid(program, nullptr, WNOHANG) == 0;
        Stop(program);
        simulator.stop();
        if (!alive || frames <= 0) {
            std::fprintf(stderr, "the program %s during the span\n", alive ? "saw no live frames" : "ended");
            return 1;
        }

        const double n = double(frames);
        const double processMs = 1000.0 * (s1.processSeconds - s0.processSeconds) / n;
        const double mainMs = 1000.0 * (s1.mainSeconds - s0.mainSeconds) / n;
        std::printf("halvane-system, %.1f s live, view \"%s\", readings %s (%s):\n", seconds, view.c_str(),
                    Animated() ? "moving" : "still", extraArguments ? "with the arguments given" : "no other arguments");
        std::printf("  live frames/s answered by the simulator: %.2f\n", n / seconds);
        std::printf("  whole process: %.3f ms of CPU per live frame (%.2f %% of one core); target at most %g ms: %s\n",
                    processMs, 100.0 * (s1.processSeconds - s0.processSeconds) / seconds, kTargetMsPerFrame,
                    processMs <= kTargetMsPerFrame ? "met" : "NOT met");
        std::printf("  main thread: %.3f ms per live frame, %.0f %% of the process's\n", mainMs,
                    processMs > 0 ? 100.0 * mainMs / processMs : 0.0);
        std::printf("  wake-ups (voluntary context switches, all threads): %.1f per live frame; all switches %.1f\n",
                    double(s1.wakeUps - s0.wakeUps) / n, double(s1.switches - s0.switches) / n);
        std::printf("  resident memory: %.1f MB\n", double(rssKb) / 1024.0);

        const StackFigures stack = RunLiveCost(span);
        if (stack.percent > 0 && stack.framesPerSecond > 0) {
            const double stackMs = stack.percent / 100.0 * 1000.0 / stack.framesPerSecond;
            std::printf("link stack alone (bench-live-cost, same span, this run): %.3f ms of CPU per live frame "
                        "(%.3f %% of one core at %.2f frames/s)\n",
                        stackMs, stack.percent, stack.framesPerSecond);
            std::printf("program / stack alone: %.2f\n", processMs / stackMs);
        } else {
            std::printf("link stack alone: bench-live-cost gave no figure\n");
            status = 1;
        }
    }
    fs::remove_all(root);
    return status;
}
