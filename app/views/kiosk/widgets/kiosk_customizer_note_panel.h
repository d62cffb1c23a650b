#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

#include "views/kiosk/kiosk_palette.h"

class QLineEdit;
class QPushButton;
class VirtualKeyboardProvider;

// The kitchen note of the customiser: the quick-note chips and the free-note field. The note
// is the field's text; every change of it is announced with `noteChanged`.
class KioskCustomizerNotePanel : public QFrame {
    Q_OBJECT

public:
    KioskCustomizerNotePanel(const KioskPalette& palette, QWidget* parent = nullptr);

    QString note() const;
    QLineEdit* field() const { return _field; }
    // The on-screen keyboard attached when the field is tapped; none: typing only.
    void setKeyboard(VirtualKeyboardProvider* keyboard) { _keyboard = keyboard; }
    // Detaches the on-screen keyboard from the field, when it is attached to it, and hides it.
    void releaseKeyboard();

signals:
    void noteChanged(const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshChips();

    KioskPalette _palette;
    QLineEdit* _field = nullptr;
    QList<QPushButton*> _chips;
    QPointer<VirtualKeyboardProvider> _keyboard;
};
