/*
 * Implements the value template shared by DBCS-edited and national-edited items, each value
 * holding a text and its host record. A text comes straight from debuggee bytes or a string, or is
 * edited from a source. readPicture loads the record's picture into a Pic_Info1, and movePicture
 * writes the source into a blank text of the record's length. Numeric sources are not edited: they
 * become E-notation texts whose record carries only the text's length. Arithmetic just takes the
 * other value's text, and comparison is bytewise.
 */
#include "datatypes/EditedText.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DbcsEdited.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/EditedSupport.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "services/SVC.h"

namespace {

// The value's record when none is given: Kind's leaf and everything else zero, so length 0 and no
// picture.
template <class Kind>
typename Kind::Record emptyRecord()
{
    return edited::emptyRecord<typename Kind::Record>(Kind::leaf);
}

// A text kept without a picture (a number in E notation).
template <class Kind>
typename Kind::Record plainRecord(const ByteString& text)
{
    return edited::plainRecord<typename Kind::Record>(Kind::leaf, text);
}

} // namespace

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText() : record_(emptyRecord<Kind>())
{}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const TypeItem& type)
    : record_(dataitem::recordOf<Record>(type, Kind::leaf, Kind::typeConstructor, __LINE__))
{
    // A type whose record has no length is refused, so a value built from a type always has a
    // nonzero length; its text starts empty.
    if (record_.length == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, Kind::typeConstructor, 130);
}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const char* text, const TypeItem& type)
    : text_(edited::textOf(text)),
      record_(dataitem::recordOf<Record>(type, Kind::leaf, Kind::textConstructor, __LINE__))
{}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const Record& record, char* text) : text_(edited::textOf(text)), record_(record)
{}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const Record& record, ByteString& text) : text_(text), record_(record)
{}

// Exactly record.length bytes are taken from the address; a null address gives an empty text, with
// the record still kept.
template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const void* bytes, const Record& record)
    : text_(edited::bytesAt(bytes, record.length)), record_(record)
{}

template <class Derived, class Kind>
void EditedText<Derived, Kind>::fill(const void* bytes, const Record& record)
{
    record_ = record;
    text_ = edited::bytesAt(bytes, record.length);
}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const ByteString& source, const Record& record) : record_(record)
{
    // The whole source is edited through record's picture into a text of record.length bytes.
    edit(source, source.length());
}

// Kept in E notation with six digits after the point, e.g. 12.5 gives "1.250000E+01"; the record
// is stored but its picture is not applied.
template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const Record& record, long double value)
    : text_(edited::eNotation(value, 6)), record_(record)
{}

// The source's precision sets the digits after the point; record_ is built from text_, which the
// class declares first, so it holds that text's length.
template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const ZonedDecimal& source)
    : text_(edited::eNotation(static_cast<long double>(source), source.record().precision)),
      record_(plainRecord<Kind>(text_))
{}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const FixedPointBinary& source)
    : text_(edited::eNotation(static_cast<long double>(source), source.precision())), record_(plainRecord<Kind>(text_))
{}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const NationalDecimal&) : record_(emptyRecord<Kind>())
{
    // National decimal sources are always refused; the initializer gives an empty record first.
    throw InvalidOp(InvalidOp::RTRC_Other, Kind::nationalConstructor, 223);
}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const PackedDecimal& source)
    : text_(edited::eNotation(static_cast<long double>(source), 6)), record_(plainRecord<Kind>(text_))
{}

template <class Derived, class Kind>
EditedText<Derived, Kind>::EditedText(const PackedDecimal& source, const Record& record)
    : text_(edited::eNotation(static_cast<long double>(source), 6)), record_(record)
{}

template <class Derived, class Kind>
Derived& EditedText<Derived, Kind>::convert(const Derived& other)
{
    const EditedText& from = other;
    // Same length and same picture (two absent pictures count as the same): the text is taken as
    // it is, without re-editing.
    if (record_.length == from.record_.length && edited::samePicture(record_.picture, from.record_.picture)) {
        text_ = from.text_;
        return self();
    }
    // The other's full length, but never more than its text holds.
    const unsigned length = from.record_.length < from.text_.length() ? from.record_.length : from.text_.length();
    // Copied because movePicture replaces text_ before it reads the source.
    const ByteString source = from.text_;
    edit(source, length);
    return self();
}

// --------------------------------------------------------------------------
// The edit

template <class Derived, class Kind>
int EditedText<Derived, Kind>::getPicCount(char** cursor) const
{
    const char* c = *cursor;
    // For a cursor on 'N' of "N(3)" this gives 3 and leaves the cursor on the ')'; with no '('
    // next, it gives 0 and the cursor stays.
    const int n = edited::pictureRepeatCount(&c);
    *cursor = const_cast<char*>(c);
    return n;
}

template <class Derived, class Kind>
void EditedText<Derived, Kind>::readPicture(Pic_Info1& info) const
{
    info.read(record_.picture, Kind::symbolOf, Kind::readPicture);
}

template <class Derived, class Kind>
void EditedText<Derived, Kind>::movePicture(Pic_Info1& info, const char* source, int sourceLength)
{
    const unsigned limit = record_.length;
    // A text of limit bytes, each 0x20; an empty picture, empty source or null source leaves it
    // so.
    text_ = ByteString(ByteString(), 0, limit, 0x20);
    if (info.entryCount() == 0 || sourceLength < 1 || source == nullptr)
        return;
    // info.move writes at most limit bytes into text_, using Kind's output per entry character and
    // Kind::pad once the source is used up.
    info.move(source, sourceLength, text_.data(), limit, Kind::outputOf, Kind::pad);
}

template <class Derived, class Kind>
void EditedText<Derived, Kind>::edit(const ByteString& source, unsigned sourceLength)
{
    Pic_Info1 info;
    readPicture(info);
    // The source length is cut to the bytes the source actually holds.
    movePicture(info, reinterpret_cast<const char*>(source.data()),
                static_cast<int>(sourceLength < source.length() ? sourceLength : source.length()));
    SVC::fTrace(Kind::edit, __LINE__, "len=%d._val::%.*s<", static_cast<int>(text_.length()),
                static_cast<int>(text_.length()), reinterpret_cast<const char*>(text_.data()));
}

// --------------------------------------------------------------------------
// Other members

template <class Derived, class Kind>
EditedText<Derived, Kind>::operator DecimalFloat() const
{
    return DecimalFloat(reinterpret_cast<const char*>(text_.data()), DecimalFloat::Size128);
}

template <class Derived, class Kind>
int EditedText<Derived, Kind>::format(char*) const
{
    // There is no text form, so this always answers -1.
    return -1;
}

template <class Derived, class Kind>
void EditedText<Derived, Kind>::format(void* bytes, unsigned int size) const
{
    // Bytes past the text are zeroed, so all size bytes of the target are written.
    edited::copyOut(text_, bytes, size);
    SVC::fTrace(Kind::format, __LINE__, " size=%d", static_cast<int>(size));
}

template <class Derived, class Kind>
int EditedText<Derived, Kind>::compare(const Derived& other) const
{
    const EditedText& to = other;
    // Only the shorter text's bytes are compared, so texts that differ only in length compare
    // equal.
    return edited::comparePrefix(text_, to.text_);
}

// An edited value takes the other's text for every arithmetic operator: no
// arithmetic is done on edited text.
template <class Derived, class Kind>
Derived& EditedText<Derived, Kind>::operator+=(const Derived& other)
{
    // The record stays and only the text is replaced, so the text's length can differ from
    // record_.length afterwards.
    const EditedText& from = other;
    text_ = from.text_;
    return self();
}

template <class Derived, class Kind>
Derived& EditedText<Derived, Kind>::operator-=(const Derived& other)
{
    return *this += other;
}

template <class Derived, class Kind>
Derived& EditedText<Derived, Kind>::operator*=(const Derived& other)
{
    return *this += other;
}

template <class Derived, class Kind>
Derived& EditedText<Derived, Kind>::operator/=(const Derived& other)
{
    return *this += other;
}

template <class Derived, class Kind>
Derived EditedText<Derived, Kind>::operator+(const Derived& other) const
{
    // Each binary operator copies this value and applies the compound form, so a + b is a copy of
    // a carrying b's text.
    Derived copy(self());
    return copy += other;
}

template <class Derived, class Kind>
Derived EditedText<Derived, Kind>::operator-(const Derived& other) const
{
    Derived copy(self());
    return copy -= other;
}

template <class Derived, class Kind>
Derived EditedText<Derived, Kind>::operator*(const Derived& other) const
{
    Derived copy(self());
    return copy *= other;
}

template <class Derived, class Kind>
Derived EditedText<Derived, Kind>::operator/(const Derived& other) const
{
    Derived copy(self());
    return copy /= other;
}

// Explicit instantiations: the members above are emitted only for these two kinds.
template class EditedText<DbcsEdited, DbcsEditedKind>;
template class EditedText<NationalEdited, NationalEditedKind>;
