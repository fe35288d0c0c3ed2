#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A colour value written 0x00BBGGRR.
using CellColour = std::uint32_t;

constexpr CellColour ColourRgb(int red, int green, int blue)
{
    return static_cast<CellColour>(red) | static_cast<CellColour>(green) << 8 |
           static_cast<CellColour>(blue) << 16;
}

// Told before the item text of a row's data changes.
class CItemTextObserver
{
public:
    virtual void ItemTextChanging(const std::string &before, const std::string &after) = 0;

protected:
    ~CItemTextObserver() = default;
};

// The data of one row of the tree-list: the item text (column 0), the sub-item texts (columns 1 and
// up), the image, per sub-item a background colour and an optional cell control with its list, the
// check state, and the program's five row extras.
class CItemInfo
{
public:
    enum class ControlType
    {
        None,
        Edit,
        Combo,
    };

    CItemInfo() = default;
    // A copy belongs to no row.
    CItemInfo(const CItemInfo &) = default;
    CItemInfo &operator=(const CItemInfo &) = delete;
    virtual ~CItemInfo() = default;

    std::string GetItemText() const { return m_itemText; }
    void SetItemText(const std::string &text);
    // The row that keeps its children findable by item text.
    void SetTextObserver(CItemTextObserver *observer) { m_textObserver.observer = observer; }

    int AddSubItemText(const std::string &text);
    void SetSubItemText(int subItem, const std::string &text);
    void SetSubItemTextAndColour(int subItem, const std::string &text, CellColour colour);
    std::string GetSubItemText(int subItem) const;
    int GetSubItemCount() const { return static_cast<int>(m_subItems.size()); }
    // Sub-item 2, the result of a competitor row.
    std::string GetResultText() const { return GetSubItemText(2); }

    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }

    void SetBkColour(int subItem, CellColour colour) { m_colours[subItem] = colour; }
    std::optional<CellColour> GetBkColour(int subItem) const;

    void SetControlType(int subItem, ControlType type) { m_controlTypes[subItem] = type; }
    ControlType GetControlType(int subItem) const;
    void SetListData(int subItem, const std::vector<std::string> &texts) { m_lists[subItem] = texts; }
    std::vector<std::string> GetListData(int subItem) const;

    bool GetCheck() const { return m_check; }
    void SetCheck(bool check) { m_check = check; }

    std::string GetKey() const { return m_key; }
    void SetKey(const std::string &key) { m_key = key; }
    std::string GetCourseCodes() const { return m_courseCodes; }
    void SetCourseCodes(const std::string &codes) { m_courseCodes = codes; }
    std::string GetCountedLegs() const { return m_countedLegs; }
    void SetCountedLegs(const std::string &legs) { m_countedLegs = legs; }
    std::string GetCourseLength() const { return m_courseLength; }
    void SetCourseLength(const std::string &length) { m_courseLength = length; }
    std::string GetStartTime() const { return m_startTime; }
    void SetStartTime(const std::string &startTime) { m_startTime = startTime; }

private:
    struct ObserverLink
    {
        CItemTextObserver *observer = nullptr;
        ObserverLink() = default;
        ObserverLink(const ObserverLink &) {}
        ObserverLink &operator=(const ObserverLink &) = delete;
    };

    ObserverLink m_textObserver;
    std::string m_itemText;
    std::vector<std::string> m_subItems;
    int m_image = -1;
    std::map<int, CellColour> m_colours;
    std::map<int, ControlType> m_controlTypes;
    std::map<int, std::vector<std::string>> m_lists;
    bool m_check = false;
    std::string m_key;
    std::string m_courseCodes;
    std::string m_countedLegs;
    std::string m_courseLength;
    std::string m_startTime;
};
