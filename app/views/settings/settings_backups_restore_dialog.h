#pragma once

#include <QDialog>

// "Confirmer la restauration SQLite": accepted only by "Restaurer la base"; "Annuler", Escape
// and closing the window answer no.
class SettingsBackupsRestoreDialog : public QDialog {
    Q_OBJECT

public:
    SettingsBackupsRestoreDialog(const QString& displayName, QWidget* parent);

    // True when the user chose "Restaurer la base".
    static bool confirm(const QString& displayName, QWidget* parent);
};
