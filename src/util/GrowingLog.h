#pragma once
// A list that grows for as long as the program runs (a log, a history), at
// either end: an entry added never moves the ones kept. Boost's deque with
// larger blocks would keep the block index smaller, but the version Debian 12
// ships does arithmetic on a null index when one that never held an entry is
// cleared or assigned (undefined behaviour that UBSan stops on).
#include <deque>

namespace util {

template <class T>
using GrowingLog = std::deque<T>;

}  // namespace util
