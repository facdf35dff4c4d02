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
#include "testhost/DecimalImages.h"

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

    // 01 GRP. 05 FLD PIC S9(3) COMP-3. 05 TAB PIC S9(3) COMP-3 OCCURS 3.
    // at the next free place, FLD holding 7 and TAB 10, 20 and -30, the
    // members declared qualified by GRP; answers its offset.
    std::uint64_t tableGroup()
    {
        const TYPE_INDEX digits3 = this->records().packedDecimalType(3, 0, true);
        HostRecordStore::ClassSpec g;
        g.name = "GRP";
        g.leaf = TE_GROUP;
        g.byteSize = 8;
        g.members = {{"FLD", digits3, 0}, {"TAB", this->records().arrayType(digits3, 6), 2}};
        const std::uint64_t grp = next;
        _SYMBOL_ENTRY& group = this->records().staticVariable("GRP", this->records().classType(g), 1, grp);
        group.statics.attributeD = 1;
        this->host.declare(*this->mainContext, group);
        for (const char* member : {"FLD", "TAB"}) {
            _SYMBOL_ENTRY& q = this->records().newSymbol(SE_QUALIFIED_NAME, member);
            q.qualified.parent = &group;
            this->host.declare(*this->mainContext, q);
        }
        next += 16;
        poke(grp, decimalimage::packed("7", 3, true));
        poke(grp + 2, decimalimage::packed("10", 3, true));
        poke(grp + 4, decimalimage::packed("20", 3, true));
        poke(grp + 6, decimalimage::packed("-30", 3, true));
        return grp;
    }

    // The next free place in the data section.
    std::uint64_t next = 0x100;
};

#endif
