/*
 * Walks the arguments in order and lets each non-empty one replace the file remembered before it.
 */
#include "app/CustomCommandLineInfo.h"

#include <algorithm>

void CCustomCommandLineInfo::ParseParam(const std::string &parameter, bool, bool)
{
    // A lone "-" arrives here empty once its dash is gone, and leaves the earlier file in place.
    if (parameter.empty())
        return;
    std::string unquoted = parameter;
    std::erase(unquoted, '"');
    m_fileToOpen = unquoted;
}

void CCustomCommandLineInfo::ParseCommandLine(const std::vector<std::string> &arguments)
{
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        std::string parameter = arguments[index];
        // "/" begins an absolute path here, so only "-" marks a flag.
        const bool flag = !parameter.empty() && parameter.front() == '-';
        if (flag)
            parameter.erase(0, 1);
        ParseParam(parameter, flag, index + 1 == arguments.size());
    }
}
