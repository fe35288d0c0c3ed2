/*
 * Builds XML by appending to one buffer. Start leaves its tag open without the closing bracket,
 * and the next Start, Text or End decides how it ends, which is how an element without content
 * gets the short form. Open elements are not recorded, so the caller must nest the calls properly
 * and give End the name it gave Start.
 */
#include "reports/XmlByteWriter.h"

namespace {

// Below the blank, XML 1.0 allows only the tab, the line feed and the carriage return.
bool IsAllowedInXml(unsigned char byte)
{
    // The byte is unsigned so that letters from 0x80 up pass; as a signed char they would be
    // negative and be dropped.
    return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
}

} // namespace

void CXmlByteWriter::Start(const char *name)
{
    CloseStartTag();
    m_buffer += '<';
    m_buffer += name;
    m_startTagOpen = true;
}

void CXmlByteWriter::Attribute(const char *name, const std::string &value)
{
    // Goes straight to the end of the buffer, so it must follow Start before any Text, child or
    // End.
    m_buffer += ' ';
    m_buffer += name;
    m_buffer += "=\"";
    AppendEscaped(value, true);
    m_buffer += '"';
}

void CXmlByteWriter::Text(const std::string &text)
{
    CloseStartTag();
    AppendEscaped(text, false);
}

void CXmlByteWriter::End(const char *name)
{
    if (m_startTagOpen) {
        m_buffer += "/>";
        m_startTagOpen = false;
        return;
    }
    m_buffer += "</";
    m_buffer += name;
    m_buffer += '>';
}

void CXmlByteWriter::TextElement(const char *name, const std::string &text)
{
    Start(name);
    Text(text);
    End(name);
}

void CXmlByteWriter::CloseStartTag()
{
    if (!m_startTagOpen)
        return;
    m_buffer += '>';
    m_startTagOpen = false;
}

void CXmlByteWriter::AppendEscaped(const std::string &text, bool inAttribute)
{
    for (const char character : text) {
        switch (character) {
        case '&':
            m_buffer += "&amp;";
            break;
        case '<':
            m_buffer += "&lt;";
            break;
        case '>':
            m_buffer += "&gt;";
            break;
        case '"':
            // Only an attribute value is delimited by quotes, so only there would a bare one end
            // it early.
            m_buffer += inAttribute ? "&quot;" : "\"";
            break;
        default:
            if (IsAllowedInXml(static_cast<unsigned char>(character)))
                m_buffer += character;
        }
    }
}
