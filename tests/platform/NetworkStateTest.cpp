// The connectivity check before a problem report: a table of interface
// states, and the real reading of the interfaces in a network namespace of
// its own, where no interface is up.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/NetworkState.h"

using namespace platform;

// An interface counts only with both IFF_UP and IFF_RUNNING and an address; loopback counts only
// when loopbackCounts is true.
TEST(NetworkState, AnInterfaceConnectsWhenUpRunningAndAddressed) {
    constexpr unsigned live = IFF_UP | IFF_RUNNING;
    const struct {
        const char* what;
        std::vector<InterfaceState> interfaces;
        bool loopbackCounts;
        bool connected;
    } cases[] = {
        {"none", {}, true, false},
        {"ethernet up", {{"lo", live | IFF_LOOPBACK, true}, {"eth0", live, true}}, false, true},
        {"cable out", {{"lo", live | IFF_LOOPBACK, true}, {"eth0", IFF_UP, true}}, false, false},
        {"interface down", {{"eth0", IFF_RUNNING, true}}, false, false},
        {"no address yet", {{"wlan0", live, false}}, false, false},
        {"loopback alone, remote server", {{"lo", live | IFF_LOOPBACK, true}}, false, false},
        {"loopback alone, local server", {{"lo", live | IFF_LOOPBACK, true}}, true, true},
        {"loopback down, local server", {{"lo", IFF_LOOPBACK, true}}, true, false},
        {"second interface up", {{"eth0", 0, false}, {"wlan0", live, true}}, false, true},
    };
    // Every row is a separate expectation, so one failure does not hide the others.
    for (const auto& c : cases) EXPECT_EQ(AnyInterfaceConnects(c.interfaces, c.loopbackCounts), c.connected) << c.what;
}

TEST(NetworkState, LoopbackHostsAreKnownWithoutAskingAResolver) {
    for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1"}) EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const char* host : {"", "smtp.example.com", "128.0.0.1", "10.0.0.1", "::2", "localhost.example.com"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(NetworkState, TheMachinesInterfacesAreReadAndLoopbackIsAmongThem) {
    const auto interfaces = ReadInterfaces();
    // On failure errno is printed, because ReadInterfaces reports nothing beyond an empty
    // optional.
    ASSERT_TRUE(interfaces.has_value()) << std::strerror(errno);
    bool loopback = false;
    // Any interface carrying IFF_LOOPBACK satisfies the check, whatever its name.
    for (const InterfaceState& s : *interfaces) loopback = loopback || (s.flags & IFF_LOOPBACK);
    EXPECT_TRUE(loopback);
}

TEST(NetworkState, WithNoInterfaceUpThereIsNoConnectionEvenToThisMachine) {
    // A child in a new network namespace: only its loopback, and that one down.
    const pid_t pid = ::fork();
    // The child leaves only through _exit, so the test framework's exit handling never runs in it.
    if (pid == 0) {
        // A new network namespace needs privilege. If that is refused, a new user namespace is
        // tried as well, and exit code 2 marks that neither worked.
        if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) ::_exit(2);
        ::_exit(NetworkConnected("127.0.0.1") || NetworkConnected("smtp.example.com") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 2 means the namespace could not be made, so the test is skipped rather than
    // failed.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "this machine gives no network namespace to a test";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a connection was seen with every interface down";
}
