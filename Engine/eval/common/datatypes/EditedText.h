#ifndef NORVEXA_DATATYPES_EDITEDTEXT_H
#define NORVEXA_DATATYPES_EDITEDTEXT_H

#include "HostRecords.h"
#include "datatypes/Pic_Info1.h"

#include <plomkit/ByteString.h>

class TypeItem;
class PackedDecimal;
class ZonedDecimal;
class NationalDecimal;
class FixedPointBinary;
class DecimalFloat;

// The value of an edited item whose positions are two bytes wide (DBCS- and
// national-edited): the item's text and its host record. Derived is the
// value class itself, so that its operators give values of that class; Kind
// gives what tells the classes apart:
//   Record       the host record (TNdbcs_edited, TNnational_edited)
//   leaf         the record's leaf
//   symbolOf     a picture symbol's entry character (0: passed over)
//   outputOf     what an entry character writes (Pic_Info1::fromSource,
//                Pic_Info1::nothing, or a 16-bit value)
//   pad          what a position left when the source is used up gets
//   the names the class's refusals and trace lines carry.
template <class Derived, class Kind>
class EditedText {
public:
    using Record = typename Kind::Record;

    EditedText();
    explicit EditedText(const TypeItem& type);
    EditedText(const char* text, const TypeItem& type);
    EditedText(const Record& record, char* text);
    EditedText(const Record& record, ByteString& text);
    EditedText(const void* bytes, const Record& record);

    EditedText(const ByteString& source, const Record& record);
    EditedText(const Record& record, long double value);
    explicit EditedText(const ZonedDecimal& source);
    explicit EditedText(const FixedPointBinary& source);
    explicit EditedText(const NationalDecimal& source);
    explicit EditedText(const PackedDecimal& source);
    EditedText(const PackedDecimal& source, const Record& record);

    void fill(const void* bytes, const Record& record);
    Derived& convert(const Derived& other);

    operator long long() const { return 0; }
    operator unsigned long long() const { return 0; }
    operator long double() const { return 0; }
    operator DecimalFloat() const;
    bool operator!() const { return false; }

    int format(char* text) const;
    void format(void* bytes, unsigned int size) const;
    int compare(const Derived& other) const;

    Derived& operator+=(const Derived& other);
    Derived& operator-=(const Derived& other);
    Derived& operator*=(const Derived& other);
    Derived& operator/=(const Derived& other);
    Derived operator+(const Derived& other) const;
    Derived operator-(const Derived& other) const;
    Derived operator*(const Derived& other) const;
    Derived operator/(const Derived& other) const;
    Derived operator-() const { return self(); }

    int getPicCount(char** cursor) const;

    const ByteString& bytes() const { return text_; }
    const Record& record() const { return record_; }

protected:
    ~EditedText() = default;
    EditedText(const EditedText&) = default;
    EditedText& operator=(const EditedText&) = default;

    // Reads this record's picture into info.
    void readPicture(Pic_Info1& info) const;
    // Edits source (sourceLength bytes) into this text of the record's
    // length; never writes past it.
    void movePicture(Pic_Info1& info, const char* source, int sourceLength);

private:
    void edit(const ByteString& source, unsigned sourceLength);
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }

    ByteString text_;
    Record record_;
};

#endif
