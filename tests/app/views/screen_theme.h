#pragma once

#include <QApplication>
#include <QPalette>

#include "config/app_theme.h"

// The light theme the application installs at start-up, worn by a screen test so that its
// pictures and sizes are those a cashier sees, and taken off again after it.
namespace ScreenTheme {

inline void wear()
{
    AppTheme::install(AppTheme::lightTheme());
}

inline void takeOff()
{
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QPalette());
}

} // namespace ScreenTheme
