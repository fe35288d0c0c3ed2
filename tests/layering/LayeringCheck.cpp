// Reads every include of the program's own sources and reports each one that reaches a floor its
// folder may not use. Arguments: the source folder and the folder of the QtWidgets headers.
// tools/, bench/ and tests/ wire everything together and are not checked.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One include directive as written in the source. Its path is compared as text and is not resolved
// to a file.
struct Include
{
    std::string path;
    // True for the form with quotation marks, false for angle brackets. The folder lists of a rule
    // apply only to quoted includes.
    bool quoted = false;
};

struct Rule
{
    std::string name;
    // The files the rule applies to: their path starts with one of these.
    std::vector<std::string> folders;
    // Quoted includes with a folder must start with one of these; empty: any folder.
    std::vector<std::string> allowed;
    // Quoted includes that start with one of these break the rule.
    std::vector<std::string> forbidden;
    // Also forbids QtWidgets headers, which are looked for among the includes in angle brackets.
    bool noWidgets = false;
};

// The closing slash is part of each prefix, so a folder whose name merely begins the same way does
// not match.
const std::vector<std::string> kCore = {"competition/", "register/", "reports/", "preentry/"};
// These have no slash, because they are joined to the source root as folder names.
const std::vector<std::string> kCheckedFolders = {"platform",  "texts",       "kit",      "components",
                                                  "resources", "competition", "register", "reports",
                                                  "preentry",  "ui"};

// The fixed rules, built on the first call and shared afterwards. The rule for components/ is
// missing here because it depends on the path of the file and is made in RulesFor.
const std::vector<Rule> &Rules()
{
    static const std::vector<Rule> rules = {
        {"platform/ includes only platform/", {"platform/"}, {"platform/"}, {}, false},
        {"texts/ includes only texts/ and platform/", {"texts/"}, {"texts/", "platform/"}, {}, false},
        {"kit/ includes only kit/, platform/ and texts/",
         {"kit/"},
         {"kit/", "platform/", "texts/"},
         {},
         false},
        {"the core includes nothing of app/ or ui/ and no QtWidgets header",
         kCore,
         {},
         {"app/", "ui/"},
         true},
        {"competition/ includes nothing of reports/", {"competition/"}, {}, {"reports/"}, false},
        {"resources/ includes nothing of app/, ui/ or the core",
         {"resources/"},
         {},
         {"app/", "ui/", "competition/", "register/", "reports/", "preentry/"},
         false},
        {"ui/ includes nothing of app/", {"ui/"}, {}, {"app/"}, false},
    };
    return rules;
}

// An empty list matches nothing. Breach therefore tests separately for an empty allowed list,
// which means no limit.
bool StartsWithAny(const std::string &text, const std::vector<std::string> &prefixes)
{
    for (const std::string &prefix : prefixes)
        if (text.starts_with(prefix))
            return true;
    return false;
}

// Works on the text line by line without preprocessing, so an include inside an inactive #if
// branch counts too, while one behind // does not match.
std::vector<Include> IncludesOf(const fs::path &file)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream stream(file);
    std::string line;
    std::smatch match;
    while (std::getline(stream, line))
        if (std::regex_search(line, match, includeLine))
            includes.push_back({match[2].str(), match[1].str() == "\""});
    return includes;
}

// A widget header is recognised by its QtWidgets/ prefix or, in the short form such as <QLabel>,
// by its name in the header folder.
bool IsWidgetHeader(const Include &include, const std::set<std::string> &widgetHeaders)
{
    if (include.quoted)
        return false;
    if (include.path.starts_with("QtWidgets/") || include.path == "QtWidgets")
        return true;
    return widgetHeaders.count(include.path) != 0;
}

// The reason the include breaks the rule, or "" when it keeps it.
std::string Breach(const Rule &rule, const Include &include, const std::set<std::string> &widgetHeaders)
{
    // Must come first: widget headers are in angle brackets, and the next test lets all of those
    // pass.
    if (rule.noWidgets && IsWidgetHeader(include, widgetHeaders))
        return "QtWidgets header";
    // A quoted name without a folder is taken as a neighbour in the same folder and keeps each
    // rule.
    if (!include.quoted || include.path.find('/') == std::string::npos)
        return "";
    // For example, a file in kit/ that includes "ui/x.h" fails here, since ui/ is not among the
    // three prefixes allowed to kit/.
    if (!rule.allowed.empty() && !StartsWithAny(include.path, rule.allowed))
        return "outside its floors";
    if (StartsWithAny(include.path, rule.forbidden))
        return "upward include";
    return "";
}

// A file can fall under several rules: one in competition/ gets the core rule and its own rule
// against reports/.
std::vector<Rule> RulesFor(const std::string &relative)
{
    std::vector<Rule> rules;
    for (const Rule &rule : Rules())
        if (StartsWithAny(relative, rule.folders))
            rules.push_back(rule);
    // A component sees only its own folder and platform/.
    if (relative.starts_with("components/")) {
        // The search starts at 11, the length of "components/". In "components/abc/x.cpp" it finds
        // the slash at 14, and the first 15 characters give "components/abc/".
        const std::string component = relative.substr(0, relative.find('/', 11) + 1);
        rules.push_back({"components/ include only their own folder and platform/",
                         {component},
                         {component, "platform/"},
                         {},
                         false});
    }
    return rules;
}

// Collects bare file names with their extensions from this one folder, without its subfolders, to
// be compared with include paths as they are written.
std::set<std::string> WidgetHeaders(const fs::path &folder)
{
    std::set<std::string> headers;
    for (const auto &entry : fs::directory_iterator(folder))
        headers.insert(entry.path().filename().string());
    return headers;
}

// Prints each broken include of the file; returns their count.
int ReportBreaches(const std::string &relative, const std::vector<Include> &includes,
                   const std::set<std::string> &widgetHeaders)
{
    int failures = 0;
    const std::vector<Rule> rules = RulesFor(relative);
    // Each include is tested against each rule, so the count rises once for every rule that an
    // include breaks.
    for (const Include &include : includes)
        for (const Rule &rule : rules)
            if (const std::string breach = Breach(rule, include, widgetHeaders); !breach.empty()) {
                const char *open = include.quoted ? "\"" : "<";
                const char *close = include.quoted ? "\"" : ">";
                std::cout << "layering: " << rule.name << ": " << relative << " includes " << open
                          << include.path << close << " (" << breach << ")\n";
                ++failures;
            }
    return failures;
}

// Decides by the exact extension. Files with other endings are neither read nor counted.
bool IsSource(const fs::path &file)
{
    return file.extension() == ".cpp" || file.extension() == ".h";
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means that the check could not run properly, 1 that it found broken includes and
    // 0 that it found none.
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <source folder> <QtWidgets header folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    const std::set<std::string> widgetHeaders = WidgetHeaders(argv[2]);
    // With an empty set, short forms such as <QLabel> would pass unnoticed, so the run stops here.
    if (widgetHeaders.empty()) {
        std::cerr << "no QtWidgets headers in " << argv[2] << "\n";
        return 2;
    }
    int failures = 0;
    int checked = 0;
    for (const std::string &floor : kCheckedFolders) {
        // A folder that does not exist is skipped. A wrong root, where none exists, is caught by
        // the count after the loop.
        if (!fs::is_directory(root / floor))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(root / floor)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            // The rules compare prefixes with forward slashes, so the path is made relative to the
            // root and written in the generic form, on Windows as well.
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            ++checked;
            failures += ReportBreaches(relative, IncludesOf(entry.path()), widgetHeaders);
        }
    }
    // Without this, a run that read nothing would report 0 broken includes and pass.
    if (checked == 0) {
        std::cerr << "no sources found under " << root << "\n";
        return 2;
    }
    std::cout << checked << " files checked, " << failures << " broken includes\n";
    return failures == 0 ? 0 : 1;
}
