#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class VisualIdentityStudioState;

// The studio's header bar: the brand tile tinted by the draft's primary colour, the title and
// the three actions. The two save actions turn off while a save runs; "Fermer" never does.
class StudioFrameHeader : public QWidget {
    Q_OBJECT

public:
    explicit StudioFrameHeader(VisualIdentityStudioState& state, QWidget* parent = nullptr);

signals:
    void testKioskRequested();
    void saveRequested();
    void closeRequested();

private:
    void refreshTile();
    void refreshSaving();

    VisualIdentityStudioState& _state;
    QLabel* _tile = nullptr;
    QPushButton* _test = nullptr;
    QPushButton* _save = nullptr;
};
