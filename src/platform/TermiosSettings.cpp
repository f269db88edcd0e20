/*
 * Translates a DCB record into a raw termios setup, rejecting baud rates, data sizes, parity and
 * stop bits the terminal layer cannot represent before any flag is touched.
 */
#include "platform/TermiosSettings.h"

#include "platform/WinError.h"

namespace platform {

// Only exact rates map; 14400, for example, has no constant, returns 0 and makes DcbToTermios
// refuse the record.
speed_t BaudToSpeed(DWORD baudRate) {
    switch (baudRate) {
        case 50: return B50;
        case 75: return B75;
        case 110: return B110;
        case 134: return B134;
        case 150: return B150;
        case 200: return B200;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 1800: return B1800;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 500000: return B500000;
        case 576000: return B576000;
        case 921600: return B921600;
        case 1000000: return B1000000;
        case 1152000: return B1152000;
        case 1500000: return B1500000;
        case 2000000: return B2000000;
        case 2500000: return B2500000;
        case 3000000: return B3000000;
        case 3500000: return B3500000;
        case 4000000: return B4000000;
        default: return 0;
    }
}

bool DcbToTermios(const DCB& dcb, termios& tio) {
    const speed_t speed = BaudToSpeed(dcb.BaudRate);
    if (speed == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
        dcb.StopBits > TWOSTOPBITS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    tio.c_iflag = PARMRK;  // breaks and marked bytes arrive as "\377\0..." and 0xFF doubled
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    // CLOCAL ignores the modem status lines, HUPCL lowers them on the last close, CREAD turns the
    // receiver on.
    tio.c_cflag = CREAD | CLOCAL | HUPCL;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // ByteSize is already checked to be 5 to 8, so the index is 0 to 3; 7 data bits select CS7.
    tio.c_cflag |= sizes[dcb.ByteSize - 5];
    if (dcb.StopBits != ONESTOPBIT) tio.c_cflag |= CSTOPB;  // 1.5 stop bits exist only as 2 here
    switch (dcb.Parity) {
        case ODDPARITY: tio.c_cflag |= PARENB | PARODD; break;
        case EVENPARITY: tio.c_cflag |= PARENB; break;
        case MARKPARITY: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case SPACEPARITY: tio.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    // PARENB alone puts the parity bit on the line; input parity errors are checked only when
    // fParity also asks for it.
    if (dcb.fParity && dcb.Parity != NOPARITY) tio.c_iflag |= INPCK;
    // Hardware flow control in termios covers both directions at once, so either DCB flag turns it
    // on.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) tio.c_cflag |= CRTSCTS;
    if (dcb.fOutX) tio.c_iflag |= IXON;
    if (dcb.fInX) tio.c_iflag |= IXOFF;
    for (auto& c : tio.c_cc) c = 0;
    tio.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    // VMIN 1: a non-blocking read of an empty terminal says EAGAIN, and 0 means hung up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    return true;
}

}  // namespace platform
