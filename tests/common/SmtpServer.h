#pragma once
// A real SMTP server for the mail tests: Debian's aiosmtpd on 127.0.0.1 with
// a free port (tests/common/smtp_server.py), STARTTLS on a self-signed
// certificate made once per test program, login with one user and password.
// Received mails are taken apart with Python's email package
// (tests/common/read_mail.py). The server is this process's child, ended with
// the object; it also ends by itself after five minutes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/SevenZip.h"
#include "harness/ProgramFolder.h"

namespace test_common {

// Debian's own interpreter, which has the packages tools/debian-packages.txt
// installs (a python3 earlier on PATH may not).
inline constexpr const char* kSystemPython = "/usr/bin/python3";

struct SmtpServerMode {
    bool refuseLogin = false;
    bool refuseRecipient = false;
    bool silent = false;        // accepts connections and never answers
    bool stallAfterData = false;  // greets, takes the login and the mail, then never answers again
    bool plain = false;         // no STARTTLS offered
    std::size_t cutAfter = 0;   // the connection is cut after the client sent this many bytes
};

// Starts a program (full path first); the arguments are made before the fork,
// as the child of a program with threads may not allocate.
inline pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

inline int RunProgram(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The certificate and key of "localhost" / 127.0.0.1, made once per program.
class TestCertificate {
public:
    static const TestCertificate& Get() {
        static const TestCertificate certificate;
        return certificate;
    }
    std::string certFile() const { return dir_ / "cert.pem"; }
    std::string keyFile() const { return dir_ / "key.pem"; }

private:
    TestCertificate() {
        const int status = RunProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                       "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                                       "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", keyFile(),
                                       "-out", certFile()});
        if (status != 0) ADD_FAILURE() << "openssl could not make the test certificate";
    }
    ScratchDir dir_;
};

class SmtpServer {
public:
    static constexpr const char* kUser = "reports@workshop.test";
    static constexpr const char* kPassword = "Secret_Pass_2024x";

    explicit SmtpServer(const SmtpServerMode& mode = {}) {
        const TestCertificate& certificate = TestCertificate::Get();
        std::filesystem::create_directory(dir_ / "spool");
        std::vector<std::string> argv = {kSystemPython,
                                         test_paths::SourceDir() + "/tests/common/smtp_server.py",
                                         "--port-file", dir_ / "port", "--spool", dir_ / "spool",
                                         "--cert", certificate.certFile(), "--key", certificate.keyFile(),
                                         "--user", kUser, "--password", kPassword};
        if (mode.refuseLogin) argv.push_back("--refuse-login");
        if (mode.refuseRecipient) argv.push_back("--refuse-rcpt");
        if (mode.silent) argv.push_back("--silent");
        if (mode.stallAfterData) argv.push_back("--stall-after-data");
        if (mode.plain) argv.push_back("--plain");
        if (mode.cutAfter) argv.insert(argv.end(), {"--cut-after", std::to_string(mode.cutAfter)});
        pid_ = Spawn(argv);
        // Wide margin: a loaded CI machine starts Python slowly.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(dir_ / "port");
            if (in >> port_) return;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the SMTP test server did not start";
    }
    ~SmtpServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string caFile() const { return TestCertificate::Get().certFile(); }

    // The received mails' files, in order of arrival.
    std::vector<std::string> Mails() const {
        std::vector<std::string> mails;
        for (int n = 1; std::filesystem::exists(dir_ / ("spool/" + std::to_string(n) + ".eml")); ++n)
            mails.push_back(dir_ / ("spool/" + std::to_string(n) + ".eml"));
        return mails;
    }
    // A server that stalls after the data has taken all of it (and answers no more).
    bool Stalled() const { return std::filesystem::exists(dir_ / "spool/stalled"); }
    // Login user, login mechanism, envelope sender and recipients of mail n (from 1).
    std::vector<std::string> Envelope(int n) const {
        std::ifstream in(dir_ / ("spool/" + std::to_string(n) + ".envelope"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    ScratchDir dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

// One received mail as Python's email package reads it.
class ReceivedMail {
public:
    explicit ReceivedMail(const std::string& emlPath) {
        const int status = RunProgram({kSystemPython, test_paths::SourceDir() + "/tests/common/read_mail.py",
                                       emlPath, dir_ / "out"});
        EXPECT_EQ(status, 0) << "read_mail.py failed on " << emlPath;
        raw_ = Text(emlPath);
    }
    // A fact read_mail.py wrote: from_name, from_address, to, subject, subject_raw,
    // body, body_charset, attachment_name, attachment, parts, defects.
    std::string operator[](const std::string& fact) const { return Text(dir_ / ("out/" + fact)); }
    const std::string& raw() const { return raw_; }

private:
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ScratchDir dir_;
    std::string raw_;
};

// A port of 127.0.0.1 where nothing listens (bound, then released).
inline std::uint16_t ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace test_common
