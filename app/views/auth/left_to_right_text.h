#pragma once

#include <QString>

// A French text shown as it reads in French whatever the layout direction. Under Arabic the
// widgets lay out right to left, and the painter's paragraph direction with them: the "?" of
// "PIN Admin oublié ?" or the "✓" of "VALIDER ✓", neutral characters at the end, would jump
// before the words. Framed by left-to-right marks they stay with them. The marks are invisible.
inline QString leftToRightText(const QString& text)
{
    if (text.isEmpty())
        return text;
    return QChar(0x200E) + text + QChar(0x200E);
}
