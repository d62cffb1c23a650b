#include "views/restaurant/studio/studio_frame_kiosk_page.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "views/kiosk/kiosk_main_screen.h"

StudioKioskTestPage::StudioKioskTestPage(QWidget* studio)
    : QWidget(studio, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("studioKioskTestPage"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // A child of the studio: the kiosk finds the root's holders through its parents.
    _kiosk = new KioskMainScreen([this] { leave(); }, this);
    column->addWidget(_kiosk);
    QWidget* over = studio->parentWidget() ? studio->parentWidget()->window() : studio;
    if (over->isVisible() && over != studio)
        setGeometry(over->frameGeometry());
    else if (QScreen* screen = studio->screen())
        setGeometry(screen->geometry());
}

void StudioKioskTestPage::keyPressEvent(QKeyEvent* event)
{
    // The kiosk is left through its staff menu only, as on the real terminal.
    event->accept();
}

void StudioKioskTestPage::leave()
{
    if (_leaving)
        return;
    _leaving = true;
    hide();
    emit left();
    // The kiosk is still running the staff menu's call: it goes once back on the event loop.
    deleteLater();
}
