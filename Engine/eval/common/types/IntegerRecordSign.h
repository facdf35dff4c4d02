#ifndef NORVEXA_TYPES_INTEGERRECORDSIGN_H
#define NORVEXA_TYPES_INTEGERRECORDSIGN_H

#include "HostRecords.h"

// Whether the host's integer record (leaf 4, a bit field or a plain
// integer) holds a signed value. A bool field and a record marked unsigned
// hold none. A field of one bit is signed only where its record says so
// (the signed mark): one without either mark holds 0 and 1, as an unsigned
// char does. Any other width is signed unless marked unsigned.
inline bool integerRecordIsSigned(const TNinteger& record)
{
    if ((record.flags & (TNinteger_Unsigned | TNinteger_Bool)) != 0)
        return false;
    if (record.bitLength == 1)
        return (record.flags & TNinteger_Signed) != 0;
    return true;
}

#endif
