#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Brings the register database up to the schema the program relies on, one version step at a
// time; the steps already applied are recorded in VERSIONINFO and skipped.
class CDatabaseUpgrade
{
public:
    // siteLanguage: [Settings] Language of the program's INI; none when the program has no settings.
    explicit CDatabaseUpgrade(std::optional<std::string> siteLanguage = std::nullopt);
    virtual ~CDatabaseUpgrade() = default;

    void Run();
    // True when the step ran now and succeeded.
    bool ApplyStep(const std::string &step);

    bool RefreshClubs();
    bool AddGenderType();
    bool UpgradeClubColumns();
    bool AddMainCardUser();

    const std::map<std::string, std::vector<std::string>> &GetSteps() const { return m_steps; }

private:
    std::map<std::string, std::vector<std::string>> m_steps;
    std::optional<std::string> m_siteLanguage;
};
