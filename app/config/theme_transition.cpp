#include "config/theme_transition.h"

#include <QApplication>

namespace {

QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto channel = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

} // namespace

ThemeTransition::ThemeTransition(int durationMs, QObject* parent)
    : QObject(parent)
{
    _animation.setDuration(durationMs);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    connect(&_animation, &QVariantAnimation::valueChanged, this, &ThemeTransition::_step);
    connect(&_animation, &QVariantAnimation::finished, this, &ThemeTransition::_finish);
}

void ThemeTransition::apply(const AppThemeData& theme)
{
    _target = theme;
    if (!_hasInstalled || _animation.duration() <= 0) {
        _hasInstalled = true;
        _animation.stop();
        AppTheme::install(theme);
        return;
    }
    _animation.stop();
    _from = QApplication::palette();
    _animation.start();
}

QPalette ThemeTransition::blend(const QPalette& from, const QPalette& to, double t)
{
    QPalette result = to;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            if (role == QPalette::NoRole)
                continue;
            result.setColor(group, role, mix(from.color(group, role), to.color(group, role), t));
        }
    }
    return result;
}

void ThemeTransition::_step(const QVariant& value)
{
    if (isRunning())
        QApplication::setPalette(blend(_from, _target.palette, value.toDouble()));
}

void ThemeTransition::_finish()
{
    AppTheme::install(_target);
}
