#pragma once
// What the controller model asks of the transport, and nothing more. Frames
// are built behind this seam: the implementation over the transport codes each
// request as a format-1 frame, derives its awaited reply, and refreshes a
// request of the same kind that still waits in the transmit queue instead of
// queueing it twice. The model decides what to send and to whom (the slave
// flag); tests record the requests with a fake.
#include <cstdint>

namespace model {

class ControllerLink {
public:
    virtual ~ControllerLink() = default;

    // The port is attached and open.
    virtual bool IsValid() const = 0;

    // A format-1 request of (class, code) carrying length bytes of data.
    virtual bool SendCommand(bool slave, int requestClass, int code, const void* data, unsigned length,
                             unsigned timeOutMs, unsigned retries, int tag) = 0;
    // A 7-byte format-1 request with one argument byte.
    virtual bool SendShortCommand(bool slave, int requestClass, int code, std::uint8_t argument, unsigned timeOutMs,
                                  unsigned retries) = 0;
    // A write of length bytes at offset of a memory area; the caller has
    // checked that offset + length lies within the area.
    virtual bool WriteBlock(bool slave, int requestClass, int code, unsigned offset, unsigned length,
                            unsigned pageSize, unsigned areaSize, const void* data) = 0;

    // A format-1 read of the area waits in the transmit queue / is the request in flight.
    virtual bool IsAreaReadQueued(int area) const = 0;
    virtual bool IsAreaReadInFlight(int area) const = 0;

    // Drops the item being sent and every queued item.
    virtual void ClearTxQue() = 0;

    // The model is going away while still attached: unbind every transport
    // event bound to the model, then close and wait for the port's thread.
    virtual void DetachAndClose() = 0;
};

}  // namespace model
