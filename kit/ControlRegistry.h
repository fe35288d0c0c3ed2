#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

// The child controls of one window by their numeric control ids. A registered control also
// carries its id as the property "controlId", so that FindControl finds it from any ancestor.
class ControlRegistry
{
public:
    void Register(int id, QWidget *control);
    // The control of the id, or null when none is registered (or it has been destroyed).
    QWidget *Find(int id) const;

private:
    std::map<int, QPointer<QWidget>> m_controls;
};

// The descendant of root registered under the id, or null.
QWidget *FindControl(const QWidget *root, int id);
// The id the control is registered under, or -1.
int ControlId(const QWidget *control);
