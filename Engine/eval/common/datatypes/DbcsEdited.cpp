#include "datatypes/DbcsEdited.h"

#include <cstring>

unsigned short DbcsEditedKind::symbolOf(char c)
{
    return std::strchr("/0BGNbgn", c) == nullptr ? 0 : static_cast<unsigned char>(c);
}

// B is the DBCS space; / and 0 have no DBCS form and write nothing; G and N
// take the source.
int DbcsEditedKind::outputOf(unsigned short c)
{
    if (c == '/' || c == '0')
        return Pic_Info1::nothing;
    if (c == 'B' || c == 'b')
        return 0x4040;
    return Pic_Info1::fromSource;
}
