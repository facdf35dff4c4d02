#ifndef NORVEXA_TESTHOST_TOKENCURSOR_H
#define NORVEXA_TESTHOST_TOKENCURSOR_H

#include <cstddef>
#include <vector>

// The tokens of a program file's declarations and the reading position in
// them. The last token is the end token: reading stays on it.
template <class Token>
class TokenCursor {
public:
    std::vector<Token>& tokens() { return tokens_; }

    const Token& peek(std::size_t ahead = 0) const
    {
        const std::size_t i = at_ + ahead;
        return i < tokens_.size() ? tokens_[i] : tokens_.back();
    }

    const Token& next()
    {
        const Token& t = peek();
        if (at_ + 1 < tokens_.size())
            ++at_;
        return t;
    }

private:
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
};

#endif
