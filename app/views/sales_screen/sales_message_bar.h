#pragma once

#include <optional>

#include <QFrame>
#include <QString>
#include <QTimer>

#include "config/app_theme.h"

class QLabel;

// The one floating message bar of the sales screen, at the bottom of its host. A new message
// replaces the one on screen. On a host wider than 500 the bar takes the width its message
// asks for; on a narrower one it spans the host with a margin of 12 on every side.
class SalesMessageBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 4000;

    explicit SalesMessageBar(QWidget* host);

    // A coloured bar: white bold text on the outcome's colour, with an optional icon name.
    void showMessage(const QString& text, AppTheme::Outcome outcome, int wantedWidth,
                     int durationMs = kDefaultDurationMs, const QString& iconName = QString());
    // A card-coloured bar with a border, normal text (up to two lines) and a coloured icon.
    void showCard(const QString& text, const QString& iconName, const QColor& iconColor, int wantedWidth, int durationMs);
    void hideNow();

    QString text() const;
    std::optional<AppTheme::Outcome> outcome() const { return isVisible() ? _outcome : std::nullopt; }

    // The sizing rule: the wanted width, or none (full width); the margin, or none.
    static std::optional<int> responsiveWidth(int hostWidth, int wantedWidth);
    static std::optional<int> responsiveMargin(int hostWidth);

private:
    void place();
    void present(int durationMs);

    QWidget* _host;
    QLabel* _icon = nullptr;
    QLabel* _label = nullptr;
    QTimer _timer;
    int _wantedWidth = 380;
    std::optional<AppTheme::Outcome> _outcome;
};
