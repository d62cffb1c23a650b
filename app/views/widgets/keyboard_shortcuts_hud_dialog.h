#pragma once

#include <QDialog>
#include <QSize>
#include <QStringList>

// The guide of the sales screen's keys: three sections of key caps and descriptions, sized to
// the window it is shown over. Escape and both close buttons close it.
class KeyboardShortcutsHUDDialog : public QDialog {
    Q_OBJECT

public:
    struct Row {
        QStringList keys; // "ou" between two keys is drawn as a word
        QString description;
        bool emphasised = false;
    };
    struct Section {
        QString title;
        QString iconName;
        QList<Row> rows;
    };

    explicit KeyboardShortcutsHUDDialog(QWidget* parent = nullptr);

    // Opens the guide over `context`'s window and returns when it is closed.
    static void show(QWidget* context);
    using QDialog::show;

    static QList<Section> sections();
    // The size on a window of `window`: width − 32 within 320..760, height − 32 within 320..700.
    static QSize sizeFor(QSize window);
};
