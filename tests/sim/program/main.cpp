// halvane-sim: a simulated controller behind a pseudo-terminal, for trying the
// program without a car (sim/Demo.h: what it plays). Prints the terminal's
// path and serves until stopped.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sim/Demo.h"
#include "sim/PtyServer.h"

namespace {

// This is printed on standard error when the arguments can't be parsed, and also for --help.
void usage() {
    std::fprintf(stderr,
                 "usage: halvane-sim [options]\n"
                 "  --paced            answer at 19200 baud 8-O-1 (default: as fast as possible)\n"
                 "  --slave            a slave controller on the bus too\n"
                 "  --no-obd           no OBD module\n"
                 "  --panel KIND       switch panel: rgb (default), classic or none\n"
                 "  --model N          model type (default 7)\n"
                 "  --channels N       injector channels: 4, 6 or 8 (default 4)\n"
                 "  --build N          firmware build (default 83)\n"
                 "  --bootloader       the controller sits in its bootloader\n"
                 "  --animate          readings that move: a warming car driving in a loop (it idles\n"
                 "                     while the controller calibrates)\n"
                 "  --link PATH        also make PATH a symbolic link to the terminal\n"
                 "  --verbose          print every request on standard error\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::optional<sim::DemoOptions> options = sim::parseDemoOptions(words);
    if (!options) {
        usage();
        // A sole --help argument exits with 0; any other parse failure exits with 2.
        return words.size() == 1 && words[0] == "--help" ? 0 : 2;
    }
    const std::string& link = options->link;

    // The stop signals are blocked before the bus and server exist, so threads created afterwards
    // inherit the mask. The signals then wait for sigwait below instead of ending the process at
    // once, which lets the cleanup run.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::Bus bus(options->config);
    if (options->verbose)
        bus.setObserver([](const sim::LoggedRequest& entry) {
            // Request times are in microseconds and printed as milliseconds: 12345 becomes "12.345
            // ms" in a ten-wide field. The target name is padded to six characters.
            std::fprintf(stderr, "%10.3f ms  %-6s %s%s\n", entry.request.time / 1000.0,
                         sim::targetName(entry.request.target), entry.text.c_str(),
                         entry.answered ? "" : "  (no answer)");
        });
    // A car for every page: OBD through both sources, an engine that answers the calibration.
    sim::Demo demo(bus, options->animate);
    sim::PtyServer server(bus);
    if (!server.start()) {
        std::perror("halvane-sim: cannot create a pseudo-terminal");
        return 1;
    }
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(server.path().c_str(), link.c_str()) != 0) std::perror("halvane-sim: --link");
    }
    std::printf("%s\n", server.path().c_str());
    // The flush makes the path reach a reading process at once, even when stdout is a pipe and
    // fully buffered.
    std::fflush(stdout);

    int signal = 0;
    // The main thread sleeps here until SIGINT, SIGTERM or SIGHUP arrives. It then stops the
    // server and removes the link before exiting with 0.
    sigwait(&stopSignals, &signal);
    server.stop();
    if (!link.empty()) ::unlink(link.c_str());
    return 0;
}
