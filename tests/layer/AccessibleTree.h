#pragma once
// Reaching a form's controls as assistive technology does: through its window.

#include "Forms.h"

#include <QAccessible>
#include <QWidget>

inline QAccessibleInterface* WindowOf(vcl::TForm* form)
{
    return QAccessible::queryAccessibleInterface(form->QtWindow());
}

// The window's child that stands for a painted control: the painted controls
// that assistive technology sees come first, in creation order.
inline QAccessibleInterface* Find(vcl::TForm* form, const vcl::TGraphicControl* control)
{
    int index = 0;
    for (const vcl::TGraphicControl* painted : form->QtGraphics()) {
        const bool listed = painted->QtAccessibleRole() != QAccessible::NoRole;
        if (painted == control)
            return listed ? WindowOf(form)->child(index) : nullptr;
        index += listed;
    }
    return nullptr;
}

// A windowed control's interface.
inline QAccessibleInterface* Find(const vcl::TWinControl* control)
{
    return QAccessible::queryAccessibleInterface(control->QtWidget());
}
