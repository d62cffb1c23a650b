#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Tab 11 "Restaurant & Bornes".
class SettingsRestaurantTab : public QWidget {
    Q_OBJECT

public:
    SettingsRestaurantTab(QuillonSettingsDialog& dialog, QWidget* parent);

private:
    QuillonSettingsDialog& _dialog;
};
