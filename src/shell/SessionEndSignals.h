#pragma once
// The end of the user's session as a process sees it: logind (or the desktop)
// sends SIGTERM, a closed terminal or display SIGHUP. The signals are turned
// into a call on the main thread through a pipe, since nothing else may run in
// a signal handler; the previous handlers come back when this is destroyed.
// One instance at a time (the newest gets the signals). Main thread only.
#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace shell {

class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    explicit SessionEndSignals(std::function<void()> ending, QObject* parent = nullptr);
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

private:
    static void onSignal(int);
    std::function<void()> ending_;
    int pipe_[2] = {-1, -1};
    int previousWriteEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
};

}  // namespace shell
