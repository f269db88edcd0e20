/*
 * Reads and writes the port's five time-out values by index, calling Change only when a stored
 * value may differ.
 */
#include "link/CommTimeOuts.h"

DWORD& TCommTimeOuts::field(TIndex Index) {
    switch (Index) {
        case ReadIntervalIndex: return Values_.ReadIntervalTimeout;
        case ReadTotalMultiplierIndex: return Values_.ReadTotalTimeoutMultiplier;
        case ReadTotalConstantIndex: return Values_.ReadTotalTimeoutConstant;
        case WriteTotalMultiplierIndex: return Values_.WriteTotalTimeoutMultiplier;
        // Any index past the first four lands on WriteTotalTimeoutConstant.
        default: return Values_.WriteTotalTimeoutConstant;
    }
}

DWORD TCommTimeOuts::GetValue(TIndex Index) const { return const_cast<TCommTimeOuts*>(this)->field(Index); }

void TCommTimeOuts::SetValue(TIndex Index, DWORD Value) {
    DWORD& f = field(Index);
    if (f == Value) return;
    f = Value;
    Change();
}

void TCommTimeOuts::SetValues(const COMMTIMEOUTS& Values) {
    // Unlike SetValue, this notifies even when the record is equal.
    Values_ = Values;
    Change();
}
