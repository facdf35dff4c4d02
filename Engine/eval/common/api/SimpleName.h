#ifndef NORVEXA_API_SIMPLENAME_H
#define NORVEXA_API_SIMPLENAME_H

#include <string>

// Whether an expression text can be qualified, subscripted or dereferenced
// without parentheses: outside parenthesised and bracketed groups (calls,
// subscripts, whatever they hold) only identifier characters (letters,
// digits, '_', '@', '#', '$' and '.'). An empty or null text is simple; a
// closing parenthesis or bracket outside a group is not, nor is a cast (a
// group followed by a name, or the leading group followed by another:
// (shape&)t, (T)(x)).
bool isSimpleName(const unsigned char* text);
inline bool isSimpleName(const char* text)
{
    return isSimpleName(reinterpret_cast<const unsigned char*>(text));
}

// A member's name without the COBOL level number a node shows before it
// ("05 FLD" is FLD).
std::string withoutLevel(const std::string& member);

#endif
