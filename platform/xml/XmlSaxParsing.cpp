/*
 * Reads a file block by block through expat and turns expat's callbacks into events of a
 * CSaxDefaultHandler. ParseFile creates the parser and binds an ExpatSession to it as user data;
 * the static callbacks find the handler again through that session while RunParser feeds the
 * blocks. RunParser reports a failure as text, empty meaning success, and ParseFile turns that
 * text into a cleared flag and one fatalError call.
 */
#include "platform/xml/XmlSaxParsing.h"

#include "platform/xml/SaxAttributes.h"
#include "platform/xml/SaxDefaultHandler.h"

#include <expat.h>

#include <fstream>
#include <memory>

namespace {

// Carries the handler through expat's callbacks and keeps exceptions out of the C parser.
class ExpatSession
{
public:
    ExpatSession(XML_Parser parser, CSaxDefaultHandler &handler) : m_parser(parser), m_handler(handler) {}

    static void OnStart(void *userData, const XML_Char *name, const XML_Char **attributes)
    {
        auto *session = static_cast<ExpatSession *>(userData);
        session->Guarded([&] {
            CSaxAttributes saxAttributes;
            // Expat passes names and values alternately and ends the array with a null: for a="1"
            // b="2" the names are at 0 and 2, the values at 1 and 3.
            for (int index = 0; attributes[index] != nullptr; index += 2) {
                if (!IsNamespaceDeclaration(attributes[index])) {
                    saxAttributes.Add(attributes[index], attributes[index + 1]);
                }
            }
            session->m_handler.startElement(LocalName(name), saxAttributes);
        });
    }

    static void OnEnd(void *userData, const XML_Char *name)
    {
        auto *session = static_cast<ExpatSession *>(userData);
        session->Guarded([&] { session->m_handler.endElement(LocalName(name)); });
    }

    static void OnCharacters(void *userData, const XML_Char *text, int length)
    {
        auto *session = static_cast<ExpatSession *>(userData);
        // Expat's text has no terminating null, so the string must be built from the given length.
        session->Guarded(
            [&] { session->m_handler.characters(std::string(text, static_cast<size_t>(length))); });
    }

    // The message of an exception thrown by the handler, empty when none was thrown.
    const std::string &HandlerFailure() const { return m_handlerFailure; }

private:
    // Namespace declarations are not attributes of the element.
    static bool IsNamespaceDeclaration(const std::string &name)
    {
        // The colon belongs to the test: "xmlns:a" is a declaration, while "xmlnsa" stays an
        // ordinary attribute.
        return name == "xmlns" || name.rfind("xmlns:", 0) == 0;
    }

    static std::string LocalName(const XML_Char *name)
    {
        // The parser is created without namespace processing, so a name arrives with its prefix:
        // "a:b" gives "b", and "b" stays as it is.
        const std::string qualifiedName = name;
        const size_t colon = qualifiedName.rfind(':');
        return colon == std::string::npos ? qualifiedName : qualifiedName.substr(colon + 1);
    }

    template <typename Event> void Guarded(Event event)
    {
        try {
            event();
        } catch (const std::exception &exception) {
            Abort(exception.what());
        } catch (...) {
            Abort("handler failure");
        }
    }

    void Abort(const std::string &message)
    {
        // Never left empty, because RunParser takes an empty text to mean that the handler did not
        // fail.
        m_handlerFailure = message.empty() ? "handler failure" : message;
        // XML_FALSE makes the stop final, and the running XML_Parse then returns an error status,
        // which ends the read loop.
        XML_StopParser(m_parser, XML_FALSE);
    }

    XML_Parser m_parser;
    CSaxDefaultHandler &m_handler;
    std::string m_handlerFailure;
};

std::string ParserErrorText(XML_Parser parser)
{
    return std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
           std::to_string(XML_GetCurrentLineNumber(parser));
}

// Runs the file through the parser; the text of the first error, or "" when the file parsed.
std::string RunParser(XML_Parser parser, const std::string &path, ExpatSession &session)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "cannot read " + path;
    }
    char buffer[65536];
    bool finished = false;
    while (!finished) {
        file.read(buffer, sizeof buffer);
        // Only bad() counts as a read error, since the short last block sets the fail bit along
        // with end of file.
        if (file.bad()) {
            return "cannot read " + path;
        }
        // End of file shows only when a read comes up short, so a file of exactly 65536 bytes
        // takes a second, empty block. Passing the end to expat makes it report elements left
        // open, and an empty file as an error.
        finished = file.eof();
        if (XML_Parse(parser, buffer, static_cast<int>(file.gcount()), finished) != XML_STATUS_OK) {
            // The handler's message goes first, because after a stop expat itself could only say
            // that parsing was aborted.
            return session.HandlerFailure().empty() ? ParserErrorText(parser) : session.HandlerFailure();
        }
    }
    return "";
}

} // namespace

void CXmlSaxParsing::ParseFile(const std::string &path, CSaxDefaultHandler &handler)
{
    std::string failure;
    try {
        // Declared before the session that uses it, so the parser is freed last, also when an
        // exception leaves the block.
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
            XML_ParserCreate(nullptr), &XML_ParserFree);
        if (!parser) {
            failure = "cannot create the XML parser";
        } else {
            ExpatSession session(parser.get(), handler);
            XML_SetUserData(parser.get(), &session);
            XML_SetElementHandler(parser.get(), &ExpatSession::OnStart, &ExpatSession::OnEnd);
            XML_SetCharacterDataHandler(parser.get(), &ExpatSession::OnCharacters);
            failure = RunParser(parser.get(), path, session);
        }
    } catch (...) {
        failure = "cannot parse " + path;
    }
    if (failure.empty()) {
        return;
    }
    // Cleared before the handler is told, so the flag is already false inside fatalError and stays
    // so if that throws.
    m_ok = false;
    try {
        handler.fatalError(failure);
    } catch (...) {
        // The outcome is the success flag; the handler's own failure changes nothing.
    }
}

bool CXmlSaxParsing::IsOk() const
{
    return m_ok;
}
