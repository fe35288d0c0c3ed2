#pragma once

#include <string>

// Writes XML element by element into a byte buffer, as a DOM writer would serialise the same tree:
// no whitespace between elements, an element without children closed as "<name/>", one with a text
// child (even an empty one) as a start and an end tag. Texts are the program's 8-bit texts, written
// byte for byte; "&", "<" and ">" become entity references and characters that XML 1.0 does not
// allow are dropped.
class CXmlByteWriter
{
public:
    void Start(const char *name);
    // An attribute of the element just started.
    void Attribute(const char *name, const std::string &value);
    void Text(const std::string &text);
    void End(const char *name);
    // An element holding one text node.
    void TextElement(const char *name, const std::string &text);

    std::string &Buffer() { return m_buffer; }

private:
    void CloseStartTag();
    void AppendEscaped(const std::string &text, bool inAttribute);

    std::string m_buffer;
    bool m_startTagOpen = false;
};
