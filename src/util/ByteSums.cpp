/*
 * Adds each byte to start modulo 256, so 0xFF plus 0x02 gives 0x01. An empty range returns start.
 */
#include "util/ByteSums.h"

unsigned char ByteSum8(const unsigned char* begin, const unsigned char* end, unsigned char start) {
    unsigned sum = start;
    for (const unsigned char* p = begin; p < end; ++p) sum += *p;
    return static_cast<unsigned char>(sum);
}

unsigned char ByteSum(const unsigned char* begin, const unsigned char* end, unsigned char start) {
    return ByteSum8(begin, end, start);
}
