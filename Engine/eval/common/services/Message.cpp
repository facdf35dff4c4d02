/*
 * Builds a catalogue message's text only when it is asked for. The constructors and setters store
 * the number and up to nine inserts and mark the text stale. textInUnicode and textAsByteString
 * call build, which fills the mutable text once until the next change. With a number, build reads
 * set 1 of that number from the process-wide server, swaps the first prefix marker and puts the
 * inserts in in one pass. With number 0 it joins the inserts with blanks. ofMissingService turns
 * an InvalidOp's text into the single insert of a fixed catalogue message.
 */
#include "services/Message.h"

#include <cwchar>
#include <string>

#include "services/InvalidOp.h"
#include "services/MessageServerWorkStation.h"
#include "services/SVC.h"

Message::MessageServer* Message::MessageServer::instance()
{
    static MessageServerWorkStation* server = new MessageServerWorkStation;
    return server;
}

// Marked as built, so build returns at once and the text stays empty without asking the server.
Message::Message() : id_(0), insertCount_(0), textBuilt_(true) {}

Message::Message(int id) : id_(id), insertCount_(0), textBuilt_(false) {}

Message::Message(int id, const char* insert, ...) : id_(id), insertCount_(0), textBuilt_(false)
{
    va_list rest;
    va_start(rest, insert);
    takeInserts(insert, rest);
    va_end(rest);
}

void Message::setId(int id)
{
    text_ = EncodedString();
    textBuilt_ = false;
    id_ = id;
}

void Message::setInserts(const char* first, ...)
{
    va_list rest;
    va_start(rest, first);
    takeInserts(first, rest);
    va_end(rest);
}

void Message::takeInserts(const char* first, va_list rest)
{
    if (*SVC::traceEnabled())
        SVC::fTrace("void Message::setInserts(const char*, ...)", __LINE__, "Message=%p",
                    static_cast<const void*>(this));
    // Every old insert is cleared, so a shorter new list leaves none of the earlier texts readable
    // through insert(i).
    for (EncodedString& insert : inserts_)
        insert = EncodedString();
    insertCount_ = 0;
    for (const char* text = first; text != nullptr; text = va_arg(rest, const char*)) {
        inserts_[insertCount_++] = EncodedString(text, Encoding_Local);
        // Stops after the ninth insert without reading further arguments, so any texts before the
        // null are never taken from the list.
        if (insertCount_ == maxInserts)
            break;
    }
    textBuilt_ = false;
}

EncodedString Message::textInUnicode() const
{
    build();
    return text_;
}

ByteString Message::textAsByteString() const
{
    build();
    ByteString bytes = text_.asUTF8();
    // Cuts at the first zero byte, so text "ab", zero, "cd" gives the two bytes "ab"; without a
    // zero the whole text is returned.
    int zero = bytes.indexOf(static_cast<unsigned char>(0));
    if (zero != ByteString::notFound)
        return ByteString(bytes.data(), static_cast<unsigned>(zero));
    return bytes;
}

void Message::build() const
{
    if (textBuilt_)
        return;
    if (id_ != 0) {
        EncodedString catalogueText = MessageServer::instance()->getMessage(1, id_);
        std::wstring text(catalogueText.text(), catalogueText.length());
        // Only the first "$$$$" is replaced; any later one stays in the text.
        auto prefix = text.find(L"$$$$");
        if (prefix != std::wstring::npos)
            text.replace(prefix, 4, L"ZEMT");

        // Where the first marker of each insert stands in the catalogue
        // text. The inserts are put in in one pass over that text, so a
        // marker inside an insert is never taken for one of the text's own.
        std::wstring::size_type at[maxInserts];
        // L'1' + i gives the markers "%1" to "%9". Only the first place of each marker is
        // recorded, so a second "%1" stays as written, and markers past insertCount_ get npos and
        // stay literal too.
        for (unsigned i = 0; i < maxInserts; ++i) {
            wchar_t marker[3] = {L'%', static_cast<wchar_t>(L'1' + i), 0};
            at[i] = i < insertCount_ ? text.find(marker) : std::wstring::npos;
        }
        std::wstring built;
        for (std::wstring::size_type pos = 0; pos < text.size();) {
            unsigned which = maxInserts;
            for (unsigned i = 0; i < maxInserts; ++i)
                if (at[i] == pos)
                    which = i;
            if (which == maxInserts) {
                built += text[pos++];
            } else {
                built.append(inserts_[which].text(), inserts_[which].length());
                // Both marker characters are skipped, so "%10" reads as insert 1 followed by "0".
                pos += 2;
            }
        }
        text_ = EncodedString(built.c_str());
    } else if (insertCount_ != 0) {
        // Number 0 with inserts: they are joined by single blanks, so "a", "b" gives "a b".
        EncodedString joined = inserts_[0];
        for (unsigned i = 1; i < insertCount_; ++i) {
            joined += EncodedString(L" ");
            joined += inserts_[i];
        }
        text_ = joined;
    }
    textBuilt_ = true;
}

Message Message::ofMissingService(const InvalidOp& error)
{
    // The catalogue's text of a service the host's table leaves out.
    constexpr int missingService = 242;
    const ByteString service = error.text().asUTF8();
    // The UTF-8 bytes are the one insert, with a null pointer to end the list.
    return Message(missingService, reinterpret_cast<const char*>(service.data()), nullptr);
}
