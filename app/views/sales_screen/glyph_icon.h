#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// A pictogram of the icon font as an icon, so that buttons keep their text in the text font.
QIcon glyphIcon(const QString& name, const QColor& colour, int pixelSize = 20);
