#pragma once

#include <QObject>
#include <QPalette>
#include <QVariantAnimation>

#include "config/app_theme.h"

// Moves the application from one theme to the next over a short animation: the palette's
// colours are blended step by step, then the new theme (palette and style sheet) is installed
// whole. The first theme is installed at once. A change that arrives during an animation
// starts from the colours on screen. UI thread only.
class ThemeTransition : public QObject {
    Q_OBJECT

public:
    explicit ThemeTransition(int durationMs = 200, QObject* parent = nullptr);

    void apply(const AppThemeData& theme);
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }
    int durationMs() const { return _animation.duration(); }

    // Every colour of every group at `t` (0 = from, 1 = to) between the two palettes.
    static QPalette blend(const QPalette& from, const QPalette& to, double t);

private:
    void _step(const QVariant& value);
    void _finish();

    QVariantAnimation _animation;
    AppThemeData _target;
    QPalette _from;
    bool _hasInstalled = false;
};
