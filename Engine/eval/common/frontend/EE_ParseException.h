#ifndef NORVEXA_FRONTEND_EE_PARSEEXCEPTION_H
#define NORVEXA_FRONTEND_EE_PARSEEXCEPTION_H

// A failure to read the expression text, thrown by value. The position is the
// place in the scanned text where the problem was found, a name, a message
// text, or null.
class EE_ParseException {
public:
    enum Code : unsigned {
        NotAPointer = 0,
        NotAClass = 1,
        NoReturnType = 2,
        NoSuchSymbol = 3,
        BadLiteral = 4,
        SyntaxError = 5,
        AmbiguousSymbol = 6,
        NotReady = 7,
        NotAllocated = 8,
        TooDeep = 9,               // the syntax tree nests deeper than a tree may
        BadHexLiteral = 10,        // an odd count of X'...' digits, NX'...' not four a character
        UnsupportedStatement = 11, // the position: the verb
        NotInQualifier = 12,       // the position: the name; second: the qualifiers
        LiteralOutOfRange = 13,    // the position: the literal; second: its kind
        AmbiguousBase = 14,        // the position: the class; second: the class it is a base of more than once
        NotABase = 15,             // the position: the class; second: the object's class, of which it is no base
        FloatWithoutPoint = 16,    // the position: a name not defined that is written as a floating literal
        GrammarNotReady = 17,      // the position: the grammar library's name
        MemberNeedsObject = 18     // the position: a non-static member named by its class alone (A::x)
    };

    EE_ParseException(unsigned c, const char* p, const char* s = nullptr) : code(c), position(p), second(s) {}

    unsigned code;
    const char* position;
    const char* second; // a second text of the failure, or null
};

#endif
