#ifndef NORVEXA_TREE_MEMBERPLAN_H
#define NORVEXA_TREE_MEMBERPLAN_H

#include <cstdint>
#include <vector>

#include "HostRecords.h"
#include "services/DebuggeeAddress.h"

// The members of a class, structure or group counted for the host before
// any is made: what each member's node is made from when the host first
// asks for it. What counting asks the host (the address of a static
// member, an offset that a location expression gives) is asked while
// counting and kept here, so that a member that cannot be located fails
// the count as a whole, as when every member was made at once.
class MemberPlan {
public:
    enum Kind : std::uint8_t {
        baseClass,
        member,
        // A member whose offset its location expression could not give: a
        // static member at address 0.
        lostMember,
        staticMember,
    };
    struct Member {
        // The field record (a base-class or member record).
        TYPE_INDEX field;
        // A member's offset.
        std::int64_t offset = 0;
        // A static member's address (a lost member's is 0).
        DebuggeeAddress address;
        Kind kind = member;
    };

    std::vector<Member> members;
    // The places (from 0) of the base classes among the members, ascending.
    std::vector<std::uint32_t> bases;

    // The place (from 0) of the n-th (from 1) member that is not a base
    // class; members.size() when there is none.
    std::size_t dataMember(unsigned long long n) const
    {
        if (n < 1)
            return members.size();
        unsigned long long place = n - 1;
        for (const std::uint32_t b : bases) {
            if (b > place)
                break;
            ++place;
        }
        return place < members.size() ? static_cast<std::size_t>(place) : members.size();
    }
};

#endif
