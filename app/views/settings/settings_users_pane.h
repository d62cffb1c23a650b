#pragma once

#include <QWidget>

#include "views/widgets/deferred_redraw.h"

class QListView;
class QuillonSettingsDialog;
class SettingsUsersEditor;
class SettingsUsersListModel;

// The users sub-tab: the operators (a side column of tiles from 620 wide, else a strip of
// chips) beside or above the operator editor. Built again when the operators or the editor
// change, and when the width crosses the threshold.
class SettingsUsersPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideFrom = 620;

    SettingsUsersPane(QuillonSettingsDialog& dialog, SettingsUsersEditor& editor, QWidget* parent);

    QListView* list() const { return _list; }
    bool isWide() const { return _wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildColumn(QWidget* parent);
    QWidget* buildStrip(QWidget* parent);
    void pick(const QModelIndex& index);

    QuillonSettingsDialog& _dialog;
    SettingsUsersEditor& _editor;
    SettingsUsersListModel* _model = nullptr;
    QListView* _list = nullptr;
    QWidget* _body = nullptr;
    bool _wide = true;
    DeferredRedraw _redraw;
};
