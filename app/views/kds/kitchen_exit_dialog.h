#pragma once

#include <QDialog>

// "Quitter l'écran Cuisine (KDS) ?": yes only through its red "Quitter" button.
class KitchenExitDialog : public QDialog {
    Q_OBJECT

public:
    explicit KitchenExitDialog(QWidget* parent = nullptr);
    // Shows it over `context` and answers whether the user chose to leave.
    static bool ask(QWidget* context);
};
