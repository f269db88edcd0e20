#pragma once
// A list that grows for as long as the program runs (a log, a history), at
// either end: a deque of 1,024-entry blocks. An entry added never moves the
// ones kept, and the index of blocks stays a few hundred bytes, so no single
// entry pays for copying a long index into fresh memory (std::deque's 512-byte
// blocks give a 100,000-entry log an index of up to 100 KB, regrown whole in
// one append, each new page a fault).
#include <boost/container/deque.hpp>
#include <boost/container/options.hpp>

namespace util {

inline constexpr std::size_t kGrowingLogBlock = 1024;

template <class T>
using GrowingLog =
    boost::container::deque<T, void,
                            boost::container::deque_options<boost::container::block_size<kGrowingLogBlock>>::type>;

}  // namespace util
