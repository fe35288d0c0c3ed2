#include "platform/FileFilter.h"

#include "platform/TextConversion.h"

QStringList NameFiltersFromFilterText(const std::string &filter)
{
    const QStringList parts = ToQString(filter).split('|');
    QStringList nameFilters;
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        const QString description = parts[index].trimmed();
        const QString patterns = parts[index + 1].split(';', Qt::SkipEmptyParts).join(' ').trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break;
        // Qt takes the patterns from the last parentheses, so a description that already ends
        // with them is used as it is.
        if (description.endsWith("(" + patterns + ")"))
            nameFilters.append(description);
        else
            nameFilters.append(description + " (" + patterns + ")");
    }
    return nameFilters;
}
