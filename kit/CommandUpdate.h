#pragma once

#include <optional>

// One enabling request for a command id, answered by a window's update handler. A command the
// handler leaves alone stays enabled.
class CommandUpdate
{
public:
    explicit CommandUpdate(int id) : m_id(id) {}

    int Id() const { return m_id; }
    void Enable(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetCheck(bool checked) { m_checked = checked; }
    std::optional<bool> Check() const { return m_checked; }

private:
    int m_id;
    bool m_enabled = true;
    std::optional<bool> m_checked;
};
