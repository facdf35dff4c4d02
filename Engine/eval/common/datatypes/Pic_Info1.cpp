/*
 * Turns an edited picture into (character, repeat) entries and later expands them into an output
 * of two bytes per position, each position taking a fixed 16-bit value, the next two source bytes,
 * or the pad. read must run first, since move walks only the entryCount() entries that read
 * records in byteSize.
 */
#include "datatypes/Pic_Info1.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/EditedSupport.h"

using dataitem::refuse;

void Pic_Info1::read(const char* picture, unsigned short (*symbolOf)(char), const char* where)
{
    unsigned n = 0;
    for (const char* p = picture; p != nullptr && *p != '\0'; ++p) {
        const unsigned short c = symbolOf(*p);
        if (c == 0)
            continue;
        if (n == capacity)
            refuse(InvalidOp::RTRC_Other, where, __LINE__);
        const int count = edited::pictureRepeatCount(&p);
        entries[n].character = c;
        // The repeat is clamped to 1..0xFFFF: a count of 0 or less gives 1, and a count of 70000
        // gives 65535.
        entries[n].repeat = static_cast<unsigned short>(count <= 0 ? 1 : count > 0xFFFF ? 0xFFFF : count);
        ++n;
    }
    byteSize = 4 * n;
}

void Pic_Info1::move(const char* source, int sourceLength, unsigned char* out, unsigned limit,
                     int (*outputOf)(unsigned short), unsigned short pad) const
{
    unsigned pos = 0;
    int next = 0;
    // put moves pos on by two even when limit cuts off a byte, so with limit 5 the third position
    // writes only its high byte, at out[4].
    auto put = [&](unsigned char high, unsigned char low) {
        if (pos < limit)
            out[pos] = high;
        if (pos + 1 < limit)
            out[pos + 1] = low;
        pos += 2;
    };
    for (unsigned e = 0; e < entryCount() && e < capacity && pos < limit; ++e) {
        const int output = outputOf(entries[e].character);
        if (output == nothing)
            continue;
        for (unsigned r = 0; r < entries[e].repeat && pos < limit; ++r) {
            if (output != fromSource) {
                put(static_cast<unsigned char>(output >> 8), static_cast<unsigned char>(output));
            } else if (next + 1 < sourceLength) {
                put(static_cast<unsigned char>(source[next]), static_cast<unsigned char>(source[next + 1]));
                next += 2;
            } else {
                put(static_cast<unsigned char>(pad >> 8), static_cast<unsigned char>(pad));
            }
        }
    }
}
