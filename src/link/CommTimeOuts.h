#pragma once
// The published time-out object of a port: the five COMMTIMEOUTS values with
// a change notification, so that a change made in a property editor or by
// code reaches the device.
#include "link/Closure.h"
#include "link/CommTypes.h"

class TCommTimeOuts {
public:
    enum TIndex { ReadIntervalIndex, ReadTotalMultiplierIndex, ReadTotalConstantIndex, WriteTotalMultiplierIndex,
                  WriteTotalConstantIndex };

    TCommTimeOuts() : Values_{} {}
    explicit TCommTimeOuts(const COMMTIMEOUTS& Values) : Values_(Values) {}
    TCommTimeOuts(const TCommTimeOuts& Source) : Values_(Source.Values_) {}
    TCommTimeOuts& operator=(const TCommTimeOuts&) = delete;
    virtual ~TCommTimeOuts() = default;

    // The one setter of the five properties: an equal value changes nothing.
    void SetValue(TIndex Index, DWORD Value);
    DWORD GetValue(TIndex Index) const;
    // Copies a whole record and notifies once.
    void SetValues(const COMMTIMEOUTS& Values);
    void AssignTo(TCommTimeOuts& Dest) const { Dest.SetValues(Values_); }
    const COMMTIMEOUTS& Values() const { return Values_; }

    DWORD ReadInterval() const { return Values_.ReadIntervalTimeout; }
    DWORD ReadTotalMultiplier() const { return Values_.ReadTotalTimeoutMultiplier; }
    DWORD ReadTotalConstant() const { return Values_.ReadTotalTimeoutConstant; }
    DWORD WriteTotalMultiplier() const { return Values_.WriteTotalTimeoutMultiplier; }
    DWORD WriteTotalConstant() const { return Values_.WriteTotalTimeoutConstant; }

    Closure<void(TCommTimeOuts* Sender)> OnChange;

protected:
    virtual void Change() {
        if (OnChange) OnChange(this);
    }

private:
    DWORD& field(TIndex Index);
    COMMTIMEOUTS Values_;
};
