#pragma once

#include <QString>

// Qt reads a single "&" in the text of a button, a tab or a menu entry as the mark of a keyboard
// shortcut and hides it: a label that shows one ("Rayons & catégories") has it doubled.
inline QString literalAmpersands(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
