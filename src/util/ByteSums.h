#pragma once
// 8-bit additive sums of a byte range [begin, end), added to a start value:
// the checksums of both packet formats and of the main window's 32-byte records.

unsigned char ByteSum8(const unsigned char* begin, const unsigned char* end, unsigned char start);
// The same sum; the entry point the working-time lock uses.
unsigned char ByteSum(const unsigned char* begin, const unsigned char* end, unsigned char start);
