#ifndef NORVEXA_DATATYPES_DBCSEDITED_H
#define NORVEXA_DATATYPES_DBCSEDITED_H

#include "HostRecords.h"
#include "datatypes/EditedText.h"
#include "datatypes/NationalEdited.h"

// What sets DBCS-edited values apart: a picture of G and N positions and
// the DBCS space B (0x4040); '/' and '0' have no DBCS form.
struct DbcsEditedKind {
    using Record = TNdbcs_edited;
    static constexpr UBYTE4 leaf = TE_DBCS_EDITED;
    static constexpr unsigned short pad = 0x4040;
    static unsigned short symbolOf(char c);
    static int outputOf(unsigned short c);

    static constexpr const char* typeConstructor = "DbcsEdited::DbcsEdited(const TypeItem&)";
    static constexpr const char* textConstructor = "DbcsEdited::DbcsEdited(const char*, const TypeItem&)";
    static constexpr const char* nationalConstructor = "DbcsEdited::DbcsEdited(const NationalDecimal&)";
    static constexpr const char* readPicture = "void DbcsEdited::getDbcsEditPicInfo(Pic_Info1&) const";
    static constexpr const char* edit = "void DbcsEdited::edit(const ByteString&, unsigned int)";
    static constexpr const char* format = "void DbcsEdited::format(void*, unsigned int) const";
};

// The value of a DBCS-edited item (leaf 87): DBCS text shaped by a picture
// of G and N positions and the DBCS space B (0x4040).
class DbcsEdited : public EditedText<DbcsEdited, DbcsEditedKind> {
public:
    using EditedText::EditedText;

    void getDbcsEditPicInfo(Pic_Info1& info) const { readPicture(info); }
    // Edits source (sourceLength bytes) into this text; '/' and '0' have no
    // DBCS form and write nothing. Writes into this text of the record's
    // length; never writes past it.
    void moveDbcsToDbcsEdit(Pic_Info1& info, const char* source, int sourceLength)
    {
        movePicture(info, source, sourceLength);
    }
};

extern template class EditedText<DbcsEdited, DbcsEditedKind>;

#endif
