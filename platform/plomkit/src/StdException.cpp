/*
 * Records where an error arose; a null function or message becomes an empty string.
 */
#include <plomkit/StdException.h>

StdException::StdException(const char* function, unsigned line, const char* message, int code)
    : function_(function ? function : ""), message_(message ? message : ""), line_(line), code_(code)
{}
