/*
 * Edits numbers into numeric-edited pictures held as EBCDIC bytes. Each editing constructor turns
 * its source into a signed zoned working item (one leading sign byte, then the picture's precision
 * digits at its scale), and edit hands those bytes to moveNumToNumEdit. getNumEditPicInfo expands
 * the picture's repeat counts and classifies its sign and currency form into editKind; the engine
 * then walks the expanded picture once, taking one source digit per digit position. Reading a
 * number back out goes through deEdit, which always ends in an exception, as do the decimal
 * classes' constructors from a numeric-edited value.
 */
#include "datatypes/NumericEdited.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/EditedSupport.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "services/SVC.h"
#include "types/CreatedTypeItem.h"

#include <cstring>

using dataitem::refuse;

namespace {

// Named bytes of the text the engine writes. The working item's sign byte is compared with kPlus,
// and kZero is read for any source digit past its end.
constexpr unsigned char kSpace = 0x40;
constexpr unsigned char kAsterisk = 0x5C;
constexpr unsigned char kPoint = 0x4B;
constexpr unsigned char kComma = 0x6B;
constexpr unsigned char kSlash = 0x61;
constexpr unsigned char kZero = 0xF0;
constexpr unsigned char kPlus = 0x4E;
constexpr unsigned char kMinus = 0x60;

TNnumeric_edited emptyRecord()
{
    TNnumeric_edited r{};
    r.leaf = TE_NUMERIC_EDITED;
    return r;
}

// The signed zoned working item of a picture: its digits and scale, a
// separate leading sign.
ZonedDecimal workingItem(const TNnumeric_edited& record)
{
    // The record's precision and scale, signed, with the sign leading and separate: the working
    // bytes are one sign byte followed by precision digits, the layout the engine reads from
    // offset 0.
    const TypeItem* type = CreatedTypeItem::findOrCreateZonedDecimalType(record.precision, record.scale, true, nullptr,
                                                                         TN_SignLeadingSeparate);
    if (type == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return ZonedDecimal(*type);
}

// Whether the '$' at p starts a run of two or more ('$$' or '$(n)', n > 1).
bool startsFloatingRun(const char* p)
{
    // q is a scratch copy, so reading the count leaves the caller's p where it was.
    const char* q = p;
    return p[1] == '$' || edited::pictureRepeatCount(&q) >= 2;
}

// Whether every digit position of the expanded picture suppresses or
// floats (no '9'): a zero then writes no digit at all.
bool allDigitsSuppress(const PICSTRUC2& info)
{
    // Kinds 6, 7 and 10 to 12 float, so such a picture counts as suppressing even without Z or
    // '*'. A single '9' answers false at once: '**.**' answers true, 'ZZ9' false.
    const int kind = info.editKind;
    const bool floating = kind == 6 || kind == 7 || (kind >= 10 && kind <= 12);
    bool suppressing = floating;
    for (int i = 0; i < info.count; ++i) {
        const char c = info.chars[i];
        if (c == '9')
            return false;
        if (c == 'Z' || c == '*')
            suppressing = true;
    }
    return suppressing;
}

// A floating symbol: none, not yet entered (at the start), entered.
enum class Float {
    None,
    NotEntered,
    Entered
};

} // namespace

// --------------------------------------------------------------------------
// Construction

NumericEdited::NumericEdited() : record_(emptyRecord()) {}

// A zero-length record is refused; the leaf has already been checked by recordOf.
NumericEdited::NumericEdited(const TypeItem& type)
    : record_(dataitem::recordOf<TNnumeric_edited>(type, TE_NUMERIC_EDITED, __PRETTY_FUNCTION__, __LINE__))
{
    if (record_.length == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, "NumericEdited::NumericEdited(const TypeItem&)", 171);
}

// No editing: the given text is taken as it stands.
NumericEdited::NumericEdited(const char* text, const TypeItem& type)
    : text_(edited::textOf(text)),
      record_(dataitem::recordOf<TNnumeric_edited>(type, TE_NUMERIC_EDITED, __PRETTY_FUNCTION__, __LINE__))
{}

NumericEdited::NumericEdited(const TNnumeric_edited& record, char* text) : text_(edited::textOf(text)), record_(record)
{}

NumericEdited::NumericEdited(const TNnumeric_edited& record, ByteString& text) : text_(text), record_(record) {}

// Wraps record.length bytes at bytes as the text, unedited.
NumericEdited::NumericEdited(const void* bytes, const TNnumeric_edited& record)
    : text_(edited::bytesAt(bytes, record.length)), record_(record)
{}

// The record is set first; its length sizes the text taken from bytes.
void NumericEdited::fill(const void* bytes, const TNnumeric_edited& record)
{
    record_ = record;
    text_ = edited::bytesAt(bytes, record.length);
}

NumericEdited::NumericEdited(const TNnumeric_edited& record, long double value) : record_(record)
{
    // shape only supplies the working record; the value is converted into a fresh zoned item of
    // that record and then edited.
    ZonedDecimal shape = workingItem(record_);
    edit(ZonedDecimal(shape.record(), value));
}

NumericEdited::NumericEdited(const ExternalFloat& source, const TNnumeric_edited& record) : record_(record)
{
    ZonedDecimal shape = workingItem(record_);
    edit(ZonedDecimal(source, shape.record()));
}

NumericEdited::NumericEdited(const NationalExternalFloat& source, const TNnumeric_edited& record) : record_(record)
{
    // The national float is narrowed and edited by the ExternalFloat constructor; only the
    // resulting text is kept, since record_ is already set.
    NumericEdited narrow(source.convertToExternalFloat(), record);
    text_ = narrow.text_;
}

NumericEdited::NumericEdited(const ZonedDecimal& source, const TNnumeric_edited& record) : record_(record)
{
    const TNzoned_decimal& s = source.record();
    // A source that is already signed and leading-separate, with the same precision and scale and
    // at least precision + 1 bytes, is edited from its own bytes. Any mismatch takes the convert
    // path below.
    if (s.signKind == TN_SignLeadingSeparate && (s.flags & TN_DecimalSigned) != 0 && s.precision == record_.precision &&
        s.scale == record_.scale && source.bytes().length() >= static_cast<unsigned>(s.precision) + 1) {
        // Already in the working layout: its own bytes are edited.
        edit(source);
        return;
    }
    // Any other layout is converted into the working item, so the engine always sees a sign byte
    // followed by digits.
    ZonedDecimal working = workingItem(record_);
    working.convert(source);
    edit(working);
}

NumericEdited::NumericEdited(const NationalDecimal& source, const TNnumeric_edited& record) : record_(record)
{
    // National, packed and binary sources first become a zoned item, which is then converted into
    // the working layout.
    ZonedDecimal working = workingItem(record_);
    working.convert(ZonedDecimal(source));
    edit(working);
}

NumericEdited::NumericEdited(const PackedDecimal& source, const TNnumeric_edited& record) : record_(record)
{
    ZonedDecimal working = workingItem(record_);
    working.convert(ZonedDecimal(source));
    edit(working);
}

NumericEdited::NumericEdited(const FixedPointBinary& source, const TNnumeric_edited& record) : record_(record)
{
    ZonedDecimal working = workingItem(record_);
    working.convert(ZonedDecimal(source));
    edit(working);
}

NumericEdited::NumericEdited(const ByteString& digits, const TNnumeric_edited& record) : record_(record)
{
    // The digit bytes are read as a zoned item before being brought to the picture's precision and
    // scale.
    ZonedDecimal working = workingItem(record_);
    working.convert(ZonedDecimal(digits));
    edit(working);
}

NumericEdited::NumericEdited(const PackedDecimal& source) : record_(emptyRecord())
{
    // Edited as the long double of the value into the empty record, which
    // has no picture and refuses.
    const long double value = static_cast<long double>(source);
    *this = NumericEdited(record_, value);
}

NumericEdited::NumericEdited(const NationalNumericEdited& source, const TNnumeric_edited& record) : record_(record)
{
    // convert only de-edits the narrowed source, and that ends in the exception thrown by
    // moveNumEditToNum.
    convert(source.convertToNumericEdited());
}

// The edit of a working item (sign byte, then the digits) into this picture.
void NumericEdited::edit(const ZonedDecimal& working)
{
    PICSTRUC2 info;
    getNumEditPicInfo(info);
    // Positions the picture does not reach keep this prefill.
    text_ = ByteString(ByteString(), 0, record_.length, 0x30);
    // The working bytes go in whole, so the engine receives the sign byte as source[0] and the
    // length including it.
    const ByteString& w = working.bytes();
    moveNumToNumEdit(info, reinterpret_cast<const char*>(w.data()), w.length());
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "len=%d._val::%.*s<", static_cast<int>(text_.length()),
                static_cast<int>(text_.length()), reinterpret_cast<const char*>(text_.data()));
}

// --------------------------------------------------------------------------
// Picture analysis

int NumericEdited::getPicCount(char** cursor) const
{
    // Reads the repeat count at *cursor and moves the caller's cursor to wherever
    // pictureRepeatCount left it.
    const char* c = *cursor;
    const int n = edited::pictureRepeatCount(&c);
    *cursor = const_cast<char*>(c);
    return n;
}

int NumericEdited::expandNumEditPic(char* out) const
{
    // put refuses before writing whenever the run would pass capacity. For example, with 250
    // characters already expanded, a run of 10 is refused.
    int length = 0;
    auto put = [&](char c, int times) {
        if (times > PICSTRUC2::capacity - length)
            refuse(InvalidOp::RTRC_Other, "int NumericEdited::expandNumEditPic(char*) const", __LINE__);
        std::memset(out + length, c, static_cast<size_t>(times));
        length += times;
    };
    const char* p = record_.picture;
    // A null picture expands to nothing, and getNumEditPicInfo then sees a count of 0.
    if (p == nullptr)
        return 0;
    for (; *p != '\0'; ++p) {
        const char c = *p;
        // Only these characters take a repeat count, and a count of zero or less still puts one
        // character. Others, such as V, P, '.', ',', C and R, go in one at a time, so 'CR' expands
        // to two characters.
        if (std::strchr("$*+-/09BZ", c) != nullptr) {
            const int n = edited::pictureRepeatCount(&p);
            put(c, n > 0 ? n : 1);
        } else {
            put(c, 1);
        }
    }
    return length;
}

void NumericEdited::getNumEditPicInfo(PICSTRUC2& info) const
{
    info.count = static_cast<short>(expandNumEditPic(info.chars));
    info.decimalPoint = '.';
    info.currency = static_cast<char>(0x5B);
    // The kind stays 1 until a symbol decides it. The loop stops once the kind passes 5 or a
    // branch breaks, so the first deciding symbols win.
    int kind = 1;
    for (const char* p = record_.picture; p != nullptr && *p != '\0' && kind <= 5; ++p) {
        const char c = *p;
        // A '+' after a fixed '+' (kind 2) makes the sign float (6), and likewise '-' turns 3 into
        // 7. A first sign floats only when its count is 2 or more. A sign met after any other kind
        // ends the scan.
        if (c == '+' || c == '-') {
            const int fixedKind = c == '+' ? 2 : 3;
            const int floatKind = c == '+' ? 6 : 7;
            if (kind == fixedKind) {
                kind = floatKind;
            } else if (kind == 1) {
                kind = edited::pictureRepeatCount(&p) >= 2 ? floatKind : fixedKind;
            } else {
                break;
            }
        } else if ((c == 'C' || c == 'c') && kind == 1) {
            kind = 4;
        } else if ((c == 'D' || c == 'd') && kind == 1) {
            kind = 5;
        } else if (c == '$' && kind == 1 && !startsFloatingRun(p)) {
            // A single currency symbol is a fixed insertion character: it
            // stays in its place whatever follows (suppression, asterisks or
            // digits); a later sign decides the kind.
            continue;
        } else if (c == '$' && (kind == 2 || kind == 3) && startsFloatingRun(p)) {
            // A fixed leading sign before a floating currency string: the
            // string floats as it does alone and the sign stays in front.
            kind = kind == 2 ? 10 : 11;
            break;
        } else if (c == '$' && kind == 1) {
            // A floating '$' run with nothing decided is 12 unless a later '+' makes it 10 or a
            // later '-', C or D makes it 11; the first such symbol met wins. For example, '$$$9-'
            // is kind 11.
            kind = 12;
            for (const char* q = p + 1; *q != '\0'; ++q) {
                if (*q == '+') {
                    kind = 10;
                    break;
                }
                if (std::strchr("-CDcd", *q) != nullptr) {
                    kind = 11;
                    break;
                }
            }
            break;
        }
    }
    // This analysis yields kinds 1 to 12 only.
    info.editKind = static_cast<unsigned char>(kind);
    // For example, 'ZZZ' expands to count 3, which is stored as -3.
    if (allDigitsSuppress(info))
        info.count = static_cast<short>(-info.count);
}

// --------------------------------------------------------------------------
// The editing engine

void NumericEdited::moveNumToNumEdit(const PICSTRUC2& info, const char* source, unsigned length)
{
    int count = info.count;
    const bool allSuppressed = count < 0;
    if (allSuppressed)
        count = -count;
    // Clamped so that chars is never read past its room.
    if (count > PICSTRUC2::capacity)
        count = PICSTRUC2::capacity;
    int kind = info.editKind;
    // A kind above 12 is negated back through unsigned char: editKind 254 gives -254, which
    // becomes 2.
    const bool blankWhenZero = kind > 12;
    if (blankWhenZero)
        kind = static_cast<unsigned char>(-info.editKind);
    // With an empty picture, the text keeps its prefill.
    if (count == 0)
        return;

    const unsigned char* src = reinterpret_cast<const unsigned char*>(source);
    // A missing source is treated as positive.
    const unsigned char signByte = (src != nullptr && length > 0) ? src[0] : kPlus;
    // Digits start after the sign byte. Past length, peekDigit answers kZero, so extra digit
    // positions read as zeros.
    unsigned next = 1; // the next source digit
    auto peekDigit = [&]() -> unsigned char { return next < length ? src[next] : kZero; };
    auto takeDigit = [&]() -> unsigned char {
        const unsigned char d = peekDigit();
        ++next;
        return d;
    };

    unsigned char signChar = kSpace;
    // Kinds 2, 4, 5, 6 and 10 copy the source sign byte. Kinds 3, 7 and 11 write a space when the
    // value is positive and a minus otherwise. Every other kind writes a space. CR and DB test
    // signChar against kMinus later.
    switch (kind) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 10: signChar = signByte; break;
    case 3:
    case 7:
    case 11: signChar = signByte == kPlus ? kSpace : kMinus; break;
    default: break;
    }
    const bool floatSign = kind == 6 || kind == 7;
    const bool floatCurrency = kind >= 10 && kind <= 12;
    const bool floating = floatSign || floatCurrency;
    Float signState = floatSign ? Float::NotEntered : Float::None;
    Float currencyState = floatCurrency ? Float::NotEntered : Float::None;
    const unsigned char currency = static_cast<unsigned char>(info.currency);
    // A floating sign string floats the sign character; a floating currency string floats the
    // currency byte.
    const unsigned char floatSymbol = floatSign ? signChar : currency;

    // Leading zeros are replaced by spaces until a '*' switches the fill to asterisks for the rest
    // of the edit.
    unsigned char fill = kSpace;
    bool significant = false;
    bool pointPassed = false;
    // Set once a '.', 'V' or inserted '0' has placed the floating symbol, after which floating
    // positions write digits.
    bool floatPlaced = false;
    bool suppressing = false;

    const unsigned limit = text_.length();
    unsigned char* out = text_.data();
    unsigned pos = 0;
    // write keeps counting pos past the text without storing, so pos can exceed limit.
    auto write = [&](unsigned char b) {
        if (pos < limit)
            out[pos] = b;
        ++pos;
    };
    // The floating symbol goes over the byte before the current position;
    // with nothing written yet it has no place and is dropped.
    auto placeFloat = [&]() {
        if (pos > 0 && pos - 1 < limit)
            out[pos - 1] = floatSymbol;
    };
    auto notYetEntered = [&]() { return signState == Float::NotEntered || currencyState == Float::NotEntered; };
    // Example: 'ZZ9.99' with 12.5 (digits 01250). The first Z takes 0 and writes a space. The
    // second takes 1, which makes the value significant. The rest write 2, the point, 5 and 0,
    // giving ' 12.50'.
    auto zLike = [&]() {
        if (significant) {
            write(takeDigit());
        } else if (pointPassed) {
            write(takeDigit());
            significant = true;
        } else if (peekDigit() == kZero) {
            takeDigit();
            write(fill);
            suppressing = true;
        } else {
            if (floating)
                placeFloat();
            write(takeDigit());
            significant = true;
            suppressing = false;
        }
    };
    // Example: '--9' with -5 (digits 05). The first '-' enters the string and writes a space. The
    // second takes 0 and writes a space. The '9' places the minus over byte 1, then writes 5,
    // giving ' -5'.
    auto floatingString = [&](Float& state) {
        if (floatPlaced || significant) {
            write(takeDigit());
        } else if (state == Float::NotEntered) {
            write(kSpace);
            state = Float::Entered;
        } else if (peekDigit() == kZero) {
            takeDigit();
            write(kSpace);
        } else {
            placeFloat();
            write(takeDigit());
            significant = true;
        }
    };
    // The symbol is written literally until the floating string is entered. Before significance in
    // a floating picture it becomes a space, and inside suppressed zeros it becomes the fill. Only
    // a literal write after that answers true.
    auto insertion = [&](unsigned char symbol) {
        if (notYetEntered())
            write(symbol);
        else if (!pointPassed && !significant && floating)
            write(kSpace);
        else if (suppressing)
            write(fill);
        else {
            write(symbol);
            return true;
        }
        return false;
    };

    // place moves before the switch; the CR/DB branch moves it once more to skip that symbol's
    // second letter.
    for (int place = 0; place < count;) {
        const char c = info.chars[place];
        ++place;
        switch (c) {
        case '9':
            // The first '9' reached before significance in a floating picture puts the floating
            // symbol just before it.
            if (!significant && !pointPassed && floating)
                placeFloat();
            write(takeDigit());
            significant = true;
            suppressing = false;
            break;
        case '*':
            fill = kAsterisk;
            zLike();
            break;
        case 'Z': zLike(); break;
        case '+':
        case '-':
            if (floatSign)
                floatingString(signState);
            else
                write(signChar);
            break;
        case '$':
            if (floatCurrency)
                floatingString(currencyState);
            else
                write(currency);
            break;
        case ',':
            // Once a digit or the floating symbol is out, the comma is written. Among suppressed
            // zeros it takes the fill. Inside a floating string it is a space, unless the string
            // has not yet been entered.
            if (floatPlaced || significant)
                write(kComma);
            else if (suppressing)
                write(fill);
            else if (!floating || notYetEntered())
                write(kComma);
            else
                write(kSpace);
            break;
        case '/': insertion(kSlash); break;
        case '0':
            if (insertion(kZero))
                floatPlaced = true;
            break;
        case ' ':
        case 'B': insertion(kSpace); break;
        case '.':
            // Example: '$$.99' with .50 (digits 050). The first '$' writes a space and the second
            // takes 0, writing a space. At the point the currency goes over byte 1, giving '
            // $.50'.
            if (!significant && floating) {
                placeFloat();
                floatPlaced = true;
            }
            write(kPoint);
            pointPassed = true;
            suppressing = false;
            break;
        case 'V':
            if (!significant && floating) {
                placeFloat();
                floatPlaced = true;
            }
            pointPassed = true;
            suppressing = false;
            break;
        // P writes nothing and takes no digit.
        case 'P': break;
        default:
            // A two-letter sign symbol (CR, DB): both characters are passed.
            ++place;
            // Only a minus sign writes the CR or DB bytes; any other sign writes two spaces.
            if (signChar == kMinus) {
                const bool credit = c == 'C' || c == 'c';
                write(credit ? 0xC3 : 0xC4);
                write(credit ? 0xD9 : 0xC2);
            } else {
                write(kSpace);
                write(kSpace);
            }
            break;
        }
    }

    // The zero check runs only for blank when zero or an all-suppressing picture.
    if (!blankWhenZero && !allSuppressed)
        return;
    // Any source digit with a nonzero low nibble keeps the edited text. The sign byte at index 0
    // is skipped.
    for (unsigned i = 1; i < length; ++i) {
        if ((src[i] & 0x0F) != 0)
            return;
    }
    const unsigned written = pos < limit ? pos : limit;
    // A zero is blanked under blank when zero, floating currency or space fill. Otherwise every
    // written byte but the point becomes an asterisk, so '**.**' gives '**.**'.
    if (blankWhenZero || floatCurrency || fill == kSpace) {
        std::memset(out, kSpace, written);
        return;
    }
    for (unsigned i = 0; i < written; ++i) {
        if (out[i] != kPoint)
            out[i] = kAsterisk;
    }
}

// --------------------------------------------------------------------------
// De-editing: refused

void NumericEdited::convertNumEditPicInfo(PICSTRUC2& info) const
{
    // Each expanded character found in from is swapped for the byte at the same index of to. The
    // sign of count is ignored.
    static const char from[] = "$*+,-./09BCDPRVZ";
    static const unsigned char to[] = {0x5B, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61, 0xF0,
                                       0xF9, 0xC2, 0xC3, 0xC4, 0xD7, 0xD9, 0xE5, 0xE9};
    const int n = info.count < 0 ? -info.count : info.count;
    for (int i = 0; i < n && i < PICSTRUC2::capacity; ++i) {
        const char* hit = std::strchr(from, info.chars[i]);
        if (info.chars[i] != '\0' && hit != nullptr)
            info.chars[i] = static_cast<char>(to[hit - from]);
    }
}

void NumericEdited::moveNumEditToNum(PICSTRUC2* info, char*) const
{
    // The picture is converted when given, then the call throws in every case.
    if (info != nullptr)
        convertNumEditPicInfo(*info);
    throw InvalidOp(InvalidOp::RTRC_NotSupported, "void NumericEdited::moveNumEditToNum(PICSTRUC2*, char*) const",
                    1178);
}

void NumericEdited::deEdit() const
{
    // The number would be read into a zoned item of the picture's digits
    // with a separate trailing sign; the reading is not offered.
    ByteString out(ByteString(), 0, static_cast<unsigned>(record_.precision) + 1, 0);
    PICSTRUC2 info;
    getNumEditPicInfo(info);
    moveNumEditToNum(&info, reinterpret_cast<char*>(out.data()));
}

NumericEdited& NumericEdited::convert(const NumericEdited& source)
{
    // This item is left untouched; only source's deEdit runs, and it ends in the exception.
    source.deEdit();
    return *this;
}

NumericEdited::operator long double() const
{
    // deEdit ends in the exception, so no value is produced.
    deEdit();
    return 0;
}

// --------------------------------------------------------------------------
// Other members

NumericEdited::operator DecimalFloat() const
{
    // The text bytes are handed over at the 128 size.
    return DecimalFloat(reinterpret_cast<const char*>(text_.data()), DecimalFloat::Size128);
}

int NumericEdited::format(char*) const
{
    // Writes nothing and answers -1 for any argument.
    return -1;
}

void NumericEdited::format(void* bytes, unsigned int size) const
{
    edited::copyOut(text_, bytes, size);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, " size=%d", static_cast<int>(size));
}

int NumericEdited::compare(const NumericEdited& other) const
{
    return edited::comparePrefix(text_, other.text_);
}

NumericEdited& NumericEdited::operator+=(const NumericEdited& other)
{
    // Only text_ is taken; record_ stays this item's own, so the text may differ in length from
    // record_.length.
    text_ = other.text_;
    return *this;
}

NumericEdited& NumericEdited::operator-=(const NumericEdited& other)
{
    // -=, *= and /= all forward to +=.
    return *this += other;
}
NumericEdited& NumericEdited::operator*=(const NumericEdited& other)
{
    return *this += other;
}
NumericEdited& NumericEdited::operator/=(const NumericEdited& other)
{
    return *this += other;
}

NumericEdited NumericEdited::operator+(const NumericEdited& other) const
{
    // The result is other's text carried with this record.
    NumericEdited copy(*this);
    return copy += other;
}

NumericEdited NumericEdited::operator-(const NumericEdited& other) const
{
    NumericEdited copy(*this);
    return copy -= other;
}

NumericEdited NumericEdited::operator*(const NumericEdited& other) const
{
    NumericEdited copy(*this);
    return copy *= other;
}

NumericEdited NumericEdited::operator/(const NumericEdited& other) const
{
    NumericEdited copy(*this);
    return copy /= other;
}

NationalNumericEdited NumericEdited::convertToNationalNumericEdited() const
{
    TNnational_numeric_edited r{};
    r.leaf = TE_NATIONAL_NUMERIC_EDITED;
    // Each narrow byte becomes two: 0x00 followed by its character, so the length doubles.
    r.length = record_.length * 2;
    r.precision = record_.precision;
    r.scale = record_.scale;
    // The picture pointer is shared with this record, not duplicated.
    r.picture = record_.picture;
    // Every pair within record_.length is overwritten below, so the 0x20 prefill survives nowhere.
    ByteString wide(ByteString(), 0, r.length, 0x20);
    unsigned char* w = wide.data();
    for (unsigned i = 0; i < record_.length; ++i) {
        // A text shorter than the record reads as blanks.
        const unsigned char b = i < text_.length() ? text_[i] : kSpace;
        char c = ' ';
        // Digit bytes F0 to F9 map to '0' to '9', and the switch maps the other bytes the engine
        // writes. Any other byte, such as 0x30 prefill left by edit, becomes a blank.
        if (b >= 0xF0 && b <= 0xF9) {
            c = static_cast<char>('0' + (b - 0xF0));
        } else {
            switch (b) {
            case 0x4B: c = '.'; break;
            case 0x6B: c = ','; break;
            case 0x4E: c = '+'; break;
            case 0x60: c = '-'; break;
            case 0xC5: c = 'E'; break;
            case 0xC4: c = 'D'; break;
            case 0xC3: c = 'C'; break;
            case 0xC2: c = 'B'; break;
            case 0xD9: c = 'R'; break;
            case 0x5C: c = '*'; break;
            case 0x61: c = '/'; break;
            case 0x5B: c = '$'; break;
            default: c = ' '; break;
            }
        }
        w[2 * i] = 0x00;
        w[2 * i + 1] = static_cast<unsigned char>(c);
    }
    return NationalNumericEdited(r, wide);
}

// --------------------------------------------------------------------------
// The decimal classes' conversions from numeric-edited values: de-editing,
// always refused.

ZonedDecimal::ZonedDecimal(const NumericEdited& source)
{
    // probe.convert runs source.deEdit, so this constructor, and the two below, end in the
    // exception.
    NumericEdited probe;
    probe.convert(source);
}

PackedDecimal::PackedDecimal(const NumericEdited& source, const TNpacked_decimal&)
{
    NumericEdited probe;
    probe.convert(source);
}

NationalDecimal::NationalDecimal(const NumericEdited& source, const TNnational_decimal&)
{
    NumericEdited probe;
    probe.convert(source);
}

FixedPointBinary::FixedPointBinary(const NumericEdited& source, const TNfixed_point_binary&)
{
    // This goes through the zoned constructor above, so it ends in the same exception.
    ZonedDecimal refused(source);
    (void)refused;
}
