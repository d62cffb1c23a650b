#pragma once

#include <QWidget>

// The cashier's main screen. Until the sales screen is built, a plain page with its title.
class SalesScreen : public QWidget {
    Q_OBJECT

public:
    explicit SalesScreen(QWidget* parent = nullptr);
};
