/*
 * Fills the device name and port number into the language text for a port that was not opened.
 */
#include "competition/PortFailureText.h"

#include "competition/KordaneIds.h"
#include "texts/LanguageString.h"

namespace {

// Replaces one occurrence at most; a text without the placeholder is left as it is, so a
// translation may omit the device or the port.
void ReplaceFirst(std::string &text, const std::string &placeholder, const std::string &value)
{
    if (const std::size_t found = text.find(placeholder); found != std::string::npos)
        text.replace(found, placeholder.size(), value);
}

} // namespace

std::string PortFailureText(const std::string &deviceName, int port)
{
    std::string text = LoadLanguageString(KordaneText::PortNotOpened);
    ReplaceFirst(text, "%s", deviceName);
    ReplaceFirst(text, "%d", std::to_string(port));
    return text;
}
