#ifndef NORVEXA_DATATYPES_NATIONALEDITED_H
#define NORVEXA_DATATYPES_NATIONALEDITED_H

#include "HostRecords.h"
#include "datatypes/EditedText.h"
#include "datatypes/Pic_Info1.h"

// What sets national-edited values apart: a picture of N positions and the
// insertion characters B, 0 and /, written as their UTF-16 characters.
struct NationalEditedKind {
    using Record = TNnational_edited;
    static constexpr UBYTE4 leaf = TE_NATIONAL_EDITED;
    static constexpr unsigned short pad = 0x0020;
    static unsigned short symbolOf(char c);
    static int outputOf(unsigned short c);

    static constexpr const char* typeConstructor = "NationalEdited::NationalEdited(const TypeItem&)";
    static constexpr const char* textConstructor = "NationalEdited::NationalEdited(const char*, const TypeItem&)";
    static constexpr const char* nationalConstructor = "NationalEdited::NationalEdited(const NationalDecimal&)";
    static constexpr const char* readPicture = "void NationalEdited::getNatEditPicInfo(Pic_Info1&) const";
    static constexpr const char* edit = "void NationalEdited::edit(const ByteString&, unsigned int)";
    static constexpr const char* format = "void NationalEdited::format(void*, unsigned int) const";
};

// The value of a national-edited item (leaf 81): UTF-16BE text shaped by a
// picture of N positions and the insertion characters B, 0 and /.
class NationalEdited : public EditedText<NationalEdited, NationalEditedKind> {
public:
    using EditedText::EditedText;

    void getNatEditPicInfo(Pic_Info1& info) const { readPicture(info); }
    // Edits source (sourceLength bytes) into this text of the record's
    // length; never writes past it.
    void moveNatToNatEdit(Pic_Info1& info, const char* source, int sourceLength)
    {
        movePicture(info, source, sourceLength);
    }
};

extern template class EditedText<NationalEdited, NationalEditedKind>;

#endif
