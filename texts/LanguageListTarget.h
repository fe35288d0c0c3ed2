#pragma once

#include <string>

// What the language settings file is read into: the settings dialog's language combo and the
// program folder the icon paths are relative to.
class CLanguageListTarget
{
public:
    virtual ~CLanguageListTarget() = default;

    virtual void AddLanguage(const std::string &numberText, const std::string &displayName,
                             const std::string &iconPath) = 0;
    virtual std::string ProgramFolder() const = 0;
};
