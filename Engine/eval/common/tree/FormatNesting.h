#ifndef NORVEXA_TREE_FORMATNESTING_H
#define NORVEXA_TREE_FORMATNESTING_H

// Bounds how deeply one formatting of a node goes into the structures,
// arrays and pointed-to arrays inside it: each is formatted through its
// members or elements, one level of recursion each, so a type nested a few
// hundred levels (or a structure holding itself by value) would take more
// stack than a host thread may have. An aggregate deeper than the limit is
// shown as dots ("{ ... }"); the host still reaches it node by node. The
// count is kept per thread: each host thread formats its own nodes.
class FormatNesting {
public:
    // Aggregate levels one formatting shows.
    static constexpr unsigned limit = 64;

    FormatNesting() { ++depth_; }
    ~FormatNesting() { --depth_; }

    FormatNesting(const FormatNesting&) = delete;
    FormatNesting& operator=(const FormatNesting&) = delete;

    // Whether the aggregate this level formats lies past the limit.
    bool tooDeep() const { return depth_ > limit; }

private:
    static inline thread_local unsigned depth_ = 0;
};

#endif
