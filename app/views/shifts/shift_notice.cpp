/*
 * Shows a coloured message over a window, keeps it placed through NoticePlacement and deletes
 * itself when its time is up.
 */
#include "views/shifts/shift_notice.h"

#include <QTimer>

#include "config/app_theme.h"
#include "views/widgets/notice_placement.h"

ShiftNotice::ShiftNotice(QWidget* window, const QString& text, const QColor& background, int milliseconds)
    : QLabel(text, window)
{
    setObjectName(QStringLiteral("shiftNotice"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; padding: 12px 18px; "
                                 "font-weight: bold; font-size: 14px; }")
                      .arg(background.name()));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    NoticePlacement::follow(this, [this] { place(); });
    show();
    raise();
    // The notice is the timer's context object, so if the window destroys it earlier the call is
    // dropped.
    QTimer::singleShot(milliseconds, this, &QObject::deleteLater);
}

void ShiftNotice::place()
{
    const QWidget* window = parentWidget();
    // A window 400 wide gives 368, one of 900 stops at 560, and below 232 the width stays at 200.
    const int width = std::min(560, std::max(200, window->width() - 32));
    setFixedWidth(width);
    // Comes after the width is fixed, because the height of wrapped text depends on it, and before
    // the move, which needs the final size.
    adjustSize();
    // It lets taps through to what it covers, but it should cover none of the footer's buttons.
    move(NoticePlacement::bottomCentre(window, this, 16));
}
