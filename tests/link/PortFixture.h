/*
 * PumpUntil drives a dispatcher until a condition holds. Recorder turns each TCommPort callback
 * into one text entry in a log it borrows, and keeps the bytes OnRead hands over. A Recorder is
 * wired either as the single published handler of every event (AttachPublished) or as one more
 * subscriber on every event list (Subscribe). Two Recorders with different tags can share one log,
 * so their interleaving shows who was called first. Only then filters that log by event name. The
 * log vector must outlive every Recorder that writes to it.
 */
#pragma once
// What the port tests share: a main-thread dispatcher the test pumps, and a
// recorder of every port event in the order it fired.
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link/CommPort.h"
#include "platform/Dispatcher.h"

namespace port_test {

// Pumps the main thread's calls until pred holds; false after a generous real-time limit.
inline bool PumpUntil(platform::Dispatcher& d, const std::function<bool()>& pred, int limitMs = 10000) {
    // The steady clock keeps a wall-clock change from shortening or stretching the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Work is pumped before pred is checked, so something already queued counts on the first
        // pass. Even with a limit of 0 there is one pump and one check before false.
        d.pump();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Waits at most 1 ms for the wake descriptor, so the loop sleeps instead of spinning. The
        // poll result is ignored because the next pump handles both outcomes.
        pollfd p{d.wakeFd(), POLLIN, 0};
        ::poll(&p, 1, 1);  // also notices state that signals nothing (armed virtual timers)
    }
}

// Logs each event as "Name args"; a tag tells the published handler from a list subscriber.
struct Recorder {
    // The log is borrowed, not owned; tag is put in front of every entry with no separator.
    Recorder(std::vector<std::string>* into, std::string name) : log(into), tag(std::move(name)) {}
    std::vector<std::string>* log;
    std::string tag;
    std::function<void(const char*)> hook;  // runs inside the named event, after logging

    void put(const char* name, const std::string& args) {
        // With tag "B:", Open with r=0 gives "B:Open 0"; when args is empty only the tag and name
        // are logged.
        log->push_back(tag + name + (args.empty() ? "" : " " + args));
        if (hook) hook(name);
    }
    void Opening(TComponent*, const UnicodeString&, DWORD r) { put("Opening", std::to_string(r)); }
    void Open(TComponent*, const UnicodeString&, DWORD r) { put("Open", std::to_string(r)); }
    void Opened(TComponent*, const UnicodeString&, DWORD r) { put("Opened", std::to_string(r)); }
    void Closing(TComponent*, const UnicodeString&, DWORD r, TCommCloseReason why) {
        put("Closing", std::to_string(r) + "," + std::to_string(why));
    }
    void Closed(TComponent*, const UnicodeString&, DWORD r, TCommCloseReason why) {
        put("Closed", std::to_string(r) + "," + std::to_string(why));
    }
    // Only the event mask and r are logged; the status and error arguments are dropped.
    void Event(TComponent*, TCommEventFlags mask, DWORD r, const TCommStatus&, TCommErrorFlags) {
        put("Event", std::to_string(mask) + "," + std::to_string(r));
    }
    void Status(TComponent*, const TCommStatus& s, TCommErrorFlags e) {
        put("Status", std::to_string(s.cbInQue) + "," + std::to_string(e));
    }
    void Error(TComponent*, TCommErrorFlags e) { put("Error", std::to_string(e)); }
    void Write(TComponent*, const void*, DWORD size, DWORD n, TCommErrorFlags, DWORD r) {
        put("Write", std::to_string(size) + "," + std::to_string(n) + "," + std::to_string(r));
    }
    void Read(TComponent*, const void* b, DWORD, DWORD n, TCommErrorFlags, DWORD r) {
        // The bytes are appended before the entry is logged, so a hook on "Read" already sees them
        // in bytes.
        const auto* p = static_cast<const unsigned char*>(b);
        bytes.insert(bytes.end(), p, p + n);
        put("Read", std::to_string(n) + "," + std::to_string(r));
    }
    // Logged under "RxSpeed", not the method name, so Only must be asked for "RxSpeed".
    void Speed(TComponent*, DWORD speed, const DWORDLONG&) { put("RxSpeed", std::to_string(speed)); }
    void ModemLost(TComponent*, DWORD r) { put("ModemLost", std::to_string(r)); }

    std::vector<unsigned char> bytes;  // what OnRead delivered, in order

    // Assignment replaces whatever handler each published event had before.
    void AttachPublished(TCommPort& p) {
        p.OnOpening = TCommOpenEvent(this, &Recorder::Opening);
        p.OnOpen = TCommOpenEvent(this, &Recorder::Open);
        p.OnOpened = TCommOpenEvent(this, &Recorder::Opened);
        p.OnClosing = TCommCloseEvent(this, &Recorder::Closing);
        p.OnClosed = TCommCloseEvent(this, &Recorder::Closed);
        p.OnEvent = TCommEventEvent(this, &Recorder::Event);
        p.OnStatusUpdate = TCommStatusEvent(this, &Recorder::Status);
        p.OnError = TCommErrorEvent(this, &Recorder::Error);
        p.OnWrite = TCommTransferEvent(this, &Recorder::Write);
        p.OnRead = TCommTransferEvent(this, &Recorder::Read);
        p.OnRxSpeed = TCommSpeedEvent(this, &Recorder::Speed);
        p.OnModemLost = TCommModemLostEvent(this, &Recorder::ModemLost);
    }
    // Each += adds another handler, so calling Subscribe twice logs every event twice.
    void Subscribe(TCommPort& p) {
        p.OnOpeningEvents += TCommOpenEvent(this, &Recorder::Opening);
        p.OnOpenEvents += TCommOpenEvent(this, &Recorder::Open);
        p.OnOpenedEvents += TCommOpenEvent(this, &Recorder::Opened);
        p.OnClosingEvents += TCommCloseEvent(this, &Recorder::Closing);
        p.OnClosedEvents += TCommCloseEvent(this, &Recorder::Closed);
        p.OnEventEvents += TCommEventEvent(this, &Recorder::Event);
        p.OnStatusUpdateEvents += TCommStatusEvent(this, &Recorder::Status);
        p.OnErrorEvents += TCommErrorEvent(this, &Recorder::Error);
        p.OnWriteEvents += TCommTransferEvent(this, &Recorder::Write);
        p.OnReadEvents += TCommTransferEvent(this, &Recorder::Read);
        p.OnRxSpeedEvents += TCommSpeedEvent(this, &Recorder::Speed);
        p.OnModemLostEvents += TCommModemLostEvent(this, &Recorder::ModemLost);
    }
};

// The entries of log that start with one of the given names, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& log, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const auto& e : log)
        for (const char* n : names)
            if (e.rfind(n, 0) == 0 && (e.size() == std::string(n).size() || e[std::string(n).size()] == ' ')) {
                out.push_back(e);
                // Stops at the first matching name, so an entry is copied once even if several
                // names match.
                break;
            }
    return out;
}

}  // namespace port_test
