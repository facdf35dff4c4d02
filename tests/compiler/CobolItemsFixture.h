#ifndef NORVEXA_TESTS_COMPILER_COBOLITEMSFIXTURE_H
#define NORVEXA_TESTS_COMPILER_COBOLITEMSFIXTURE_H

// Level-01 COBOL items of main laid out one after another in the data
// section of a road fixture (RoadTest or one built on it), and their bytes
// written there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RoadFixture.h"

template <class Road>
class WithCobolItems : public Road {
protected:
    using Road::Road;

    // A level-01 item of main at the next free place; answers its offset.
    std::uint64_t item(const std::string& name, TYPE_INDEX type, unsigned bytes)
    {
        _SYMBOL_ENTRY& e = this->records().staticVariable(name, type, 1, next);
        e.statics.attributeD = 1;
        this->host.declare(*this->mainContext, e);
        const std::uint64_t at = next;
        next += (bytes + 15) / 16 * 16;
        return at;
    }

    void poke(std::uint64_t offset, const std::vector<std::uint8_t>& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            this->host.memory().storeBigEndian(Road::kData + offset + i, bytes[i], 1);
    }

    // The next free place in the data section.
    std::uint64_t next = 0x100;
};

#endif
