// Records a compiler should not emit, made for the tests that a host handing
// them over gets a status back rather than a crash: cycles through a
// pointer's target, a base class and a member by value.

#include "testhost/HostRecordStore.h"

TYPE_INDEX HostRecordStore::selfPointerType(unsigned bytes)
{
    const TYPE_INDEX t = pointerType(TYPE_INDEX{}, bytes);
    type(t)->pointer.target = t;
    return t;
}

TYPE_INDEX HostRecordStore::selfBaseClass(const std::string& name, UBYTE4 byteSize, const std::vector<Member>& members)
{
    const TYPE_INDEX base = baseRecord(TYPE_INDEX{}, 0);
    std::vector<TYPE_INDEX> fields{base};
    for (const Member& m : members)
        fields.push_back(memberRecord(m.name, m.type, m.offset));
    const TYPE_INDEX t = classOfFields(name, byteSize, fields);
    type(base)->baseclass.baseType = t;
    return t;
}

TYPE_INDEX HostRecordStore::selfMemberStruct(const std::string& name, UBYTE4 byteSize,
                                             const std::vector<Member>& members, const std::string& member,
                                             UBYTE4 offset)
{
    std::vector<TYPE_INDEX> fields;
    for (const Member& m : members)
        fields.push_back(memberRecord(m.name, m.type, m.offset));
    const TYPE_INDEX self = memberRecord(member, TYPE_INDEX{}, offset);
    fields.push_back(self);
    const TYPE_INDEX t = classOfFields(name, byteSize, fields);
    type(self)->member.memberType = t;
    return t;
}
