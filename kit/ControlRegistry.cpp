/*
 * Stores each id twice, in the window's map and on the control itself, so a lookup works with or
 * without the registry.
 */
#include "kit/ControlRegistry.h"

namespace {

constexpr const char *kControlIdProperty = "controlId";

} // namespace

void ControlRegistry::Register(int id, QWidget *control)
{
    control->setProperty(kControlIdProperty, id);
    // Registering an id again replaces the earlier control in the map, though that one keeps its
    // property.
    m_controls[id] = control;
}

QWidget *ControlRegistry::Find(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second.data();
}

QWidget *FindControl(const QWidget *root, int id)
{
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}

int ControlId(const QWidget *control)
{
    const QVariant id = control->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : -1;
}
