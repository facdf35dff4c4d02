#ifndef NORVEXA_SERVICES_UNPRINTABLEESCAPES_H
#define NORVEXA_SERVICES_UNPRINTABLEESCAPES_H

#include <plomkit/ByteString.h>

// A UTF-8 text made safe to show in an error text: every byte that has no
// printable form is written as \xNN (two upper-case hexadecimal digits).
// Those are the control characters (0x00 to 0x1F and 0x7F, an escape
// sequence's ESC among them), the C1 controls (U+0080 to U+009F, each of
// their two bytes) and every byte that is not part of a well-formed UTF-8
// sequence. Printable characters, multi-byte ones included, stay as they
// are, and so does the backslash.
ByteString escapeUnprintableBytes(const ByteString& text);

#endif
