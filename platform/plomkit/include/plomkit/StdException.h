#ifndef PLOMKIT_STDEXCEPTION_H
#define PLOMKIT_STDEXCEPTION_H

#include <exception>
#include <string>

#include <plomkit/PlomkitExport.h>

// The utility library's exception: where it was raised, a text and a code.
class PLOMKIT_API StdException : public std::exception {
public:
    // Null texts are taken as empty.
    StdException(const char* function, unsigned line, const char* message, int code);

    const char* what() const noexcept override { return message_.c_str(); }
    const char* function() const noexcept { return function_.c_str(); }
    unsigned line() const noexcept { return line_; }
    int code() const noexcept { return code_; }

private:
    std::string function_;
    std::string message_;
    unsigned line_;
    int code_;
};

#endif
