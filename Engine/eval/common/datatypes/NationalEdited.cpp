#include "datatypes/NationalEdited.h"

unsigned short NationalEditedKind::symbolOf(char c)
{
    switch (c) {
    case 'N':
    case 'n':
    case '/':
    case '0': return static_cast<unsigned char>(c);
    case 'B':
    case 'b': return 0x20;
    default: return 0;
    }
}

// B, 0 and / are inserted as their UTF-16 characters; N takes the source.
int NationalEditedKind::outputOf(unsigned short c)
{
    switch (c) {
    case 0x20: return 0x0020;
    case '/': return 0x002F;
    case '0': return 0x0030;
    default: return Pic_Info1::fromSource;
    }
}
