#pragma once

#include <QWidget>

class QPushButton;
class QuillonSettingsDialog;
class QVBoxLayout;

// Sections "Connexion Kavri ERP Sync" and "Boutique & Caisse Rattachées (Multi-Boutiques)" of
// tab 7: the ERP link, the warehouse and accounts this till books into, and the actions that
// try the typed link. Built from the window's working copy; actions redraw the tab.
class SettingsDataErpSection : public QWidget {
    Q_OBJECT

public:
    SettingsDataErpSection(QuillonSettingsDialog& dialog, QWidget* parent);

private:
    void buildConnection(QVBoxLayout* column);
    void buildStores(QVBoxLayout* column);
    QWidget* warehouseControl();
    QWidget* accountControl(bool cash);
    QWidget* extendedRow(const QString& title, const QString& tag, qint64* account, qint64* payment);
    QWidget* intervalRow();
    QWidget* statusBox();

    QuillonSettingsDialog& _dialog;
};
