#pragma once

#include <QWidget>

class QuillonSettingsDialog;

// Section "Sauvegarde, Restauration & Maintenance SQLite" of tab 7: export of the open file,
// restore of a chosen SQLite file and the image-cache cleanup. They act at once, off the
// interface thread, and keep their progress in the working copy.
class SettingsDataFilesSection : public QWidget {
    Q_OBJECT

public:
    SettingsDataFilesSection(QuillonSettingsDialog& dialog, QWidget* parent);

    static void backupSqliteDatabase(QuillonSettingsDialog& dialog);
    static void restoreSqliteDatabase(QuillonSettingsDialog& dialog);
    static void clearLocalImageCache(QuillonSettingsDialog& dialog);

private:
    QuillonSettingsDialog& _dialog;
};
