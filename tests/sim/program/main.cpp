// halvane-sim: a simulated controller behind a pseudo-terminal, for trying the
// program without a car. Prints the terminal's path and serves until stopped.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/DemoDrive.h"
#include "sim/PtyServer.h"

namespace {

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
                 "  --animate          readings that move: a warming car driving in a loop\n"
                 "  --link PATH        also make PATH a symbolic link to the terminal\n"
                 "  --verbose          print every request on standard error\n");
}

unsigned number(const char* text) { return static_cast<unsigned>(std::strtoul(text, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
    sim::BusConfig config;
    config.logLimit = 1000;  // a long session polls ten times a second
    std::string link;
    bool verbose = false, slave = false, animate = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&] {
            if (!value) {
                usage();
                std::exit(2);
            }
            ++i;
            return value;
        };
        if (arg == "--paced") config.bytePeriod = sim::kBytePeriod19200;
        else if (arg == "--slave") slave = true;
        else if (arg == "--no-obd") config.obdModule = false;
        else if (arg == "--panel") {
            const std::string kind = needValue();
            if (kind == "none") config.panel.reset();
            else if (kind == "classic") config.panel = sim::PanelKind::Classic;
            else if (kind == "rgb") config.panel = sim::PanelKind::Rgb;
            else { usage(); return 2; }
        } else if (arg == "--model") config.master.modelType = static_cast<std::uint8_t>(number(needValue()));
        else if (arg == "--channels") config.master.channels = static_cast<std::uint8_t>(number(needValue()));
        else if (arg == "--build") config.master.firmwareBuild = static_cast<std::uint8_t>(number(needValue()));
        else if (arg == "--bootloader") config.master.bootloader = true;
        else if (arg == "--link") link = needValue();
        else if (arg == "--animate") animate = true;
        else if (arg == "--verbose") verbose = true;
        else { usage(); return arg == "--help" ? 0 : 2; }
    }
    if (slave) {
        // The slave mirrors the master's options, with a serial of its own.
        config.slave = config.master;
        config.slave->serial = "SIM-0000-0002";
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::Bus bus(config);
    if (verbose)
        bus.setObserver([](const sim::LoggedRequest& entry) {
            std::fprintf(stderr, "%10.3f ms  %-6s %s%s\n", entry.request.time / 1000.0,
                         sim::targetName(entry.request.target), entry.text.c_str(),
                         entry.answered ? "" : "  (no answer)");
        });
    if (animate) {
        bus.master().engineScript = sim::demoDrive;
        if (bus.slave()) bus.slave()->engineScript = sim::demoDrive;
    }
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
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    if (!link.empty()) ::unlink(link.c_str());
    return 0;
}
