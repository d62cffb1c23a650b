#include "views/shifts/shift_notice.h"

#include <QEvent>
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
    window->installEventFilter(this);
    place();
    show();
    raise();
    QTimer::singleShot(milliseconds, this, &QObject::deleteLater);
}

bool ShiftNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void ShiftNotice::place()
{
    const QWidget* window = parentWidget();
    const int width = std::min(560, std::max(200, window->width() - 32));
    setFixedWidth(width);
    adjustSize();
    // It lets taps through to what it covers, but it should cover none of the footer's buttons.
    move(NoticePlacement::bottomCentre(window, this, 16));
}
