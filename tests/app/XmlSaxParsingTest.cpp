/*
 * Parses small XML files with a handler that joins the events it receives into one string, so a
 * single comparison checks content and order together. Errors are gathered apart from the log, and
 * IsOk tells whether the parse ended well.
 */
#include "platform/xml/SaxDefaultHandler.h"
#include "platform/xml/XmlSaxParsing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Shares the test data folder of the language files.
std::string Fixture(const std::string &name)
{
    return std::string(KELVORA_TEST_DATA) + "/language/" + name;
}

// Writes every event as a line, so a test sees order and content.
class EventLog : public CSaxDefaultHandler
{
public:
    void startElement(const std::string &localName, const CSaxAttributes &attributes) override
    {
        log += "<" + localName;
        for (int index = 0; index < attributes.getLength(); ++index) {
            log += " " + attributes.getQName(index) + "=" + attributes.getValue(index);
        }
        log += ">";
        // Thrown after the tag has been logged, so the log still shows the element at which the
        // handler gave up.
        if (localName == throwAt) {
            throw std::runtime_error("handler gave up");
        }
    }
    void endElement(const std::string &localName) override { log += "</" + localName + ">"; }
    void characters(const std::string &text) override { log += text; }
    void fatalError(const std::string &message) override { errors += message; }

    std::string throwAt;
    std::string log;
    std::string errors;
};

TEST(XmlSaxParsing, DeliversElementsTextAndLocalNames)
{
    EventLog handler;
    CXmlSaxParsing parsing;
    parsing.ParseFile(Fixture("events.xml"), handler);
    EXPECT_TRUE(parsing.IsOk());
    // The text arrives as UTF-8, where the two bytes C3 A4 are one letter.
    EXPECT_EQ(handler.log, "<Result><Time a=1 b=2>12:30</Time><Name>M\xC3\xA4</Name></Result>");
    EXPECT_EQ(handler.errors, "");
}

TEST(XmlSaxParsing, HandlerExceptionEndsParseWithoutEscaping)
{
    EventLog handler;
    handler.throwAt = "Time";
    CXmlSaxParsing parsing;
    // An exception from the handler must stop the parse and reach fatalError as its text, not the
    // caller.
    EXPECT_NO_THROW(parsing.ParseFile(Fixture("events.xml"), handler));
    EXPECT_FALSE(parsing.IsOk());
    // Nothing follows the failing tag, not even the closing tags.
    EXPECT_EQ(handler.log, "<Result><Time a=1 b=2>");
    EXPECT_EQ(handler.errors, "handler gave up");
}

TEST(XmlSaxParsing, MalformedFileReportsFatalError)
{
    EventLog handler;
    CXmlSaxParsing parsing;
    parsing.ParseFile(Fixture("settings_malformed.xml"), handler);
    EXPECT_FALSE(parsing.IsOk());
    // The message has to name the line of the error.
    EXPECT_NE(handler.errors.find("line 4"), std::string::npos) << handler.errors;
}

TEST(XmlSaxParsing, EmptyFileIsMalformed)
{
    EventLog handler;
    CXmlSaxParsing parsing;
    parsing.ParseFile(Fixture("empty.xml"), handler);
    // A file without a root element is not well-formed XML.
    EXPECT_FALSE(parsing.IsOk());
}

} // namespace
