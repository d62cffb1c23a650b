#include "views/kiosk/kiosk_main_screen.h"

#include <QLabel>
#include <QVBoxLayout>

KioskMainScreen::KioskMainScreen(std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , _onExit(std::move(onExit))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Borne"), this));
}

KioskMainScreen::~KioskMainScreen() = default;
