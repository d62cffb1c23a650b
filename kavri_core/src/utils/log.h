#pragma once

#include <QDebug>

// Debug and warning streams that start with the component's bracketed prefix,
// "[PosDatabase] ...". The component is a plain name without brackets.
inline QDebug kDebug(const char* component)
{
    QDebug d = qDebug().noquote();
    d.nospace() << '[' << component << "]";
    d.space();
    return d;
}

inline QDebug kWarning(const char* component)
{
    QDebug d = qWarning().noquote();
    d.nospace() << '[' << component << "]";
    d.space();
    return d;
}
