#pragma once

#include <QAbstractButton>
#include <QString>

// One key or control of the on-screen keyboard, drawn by itself. It never takes the focus, so
// that touching it leaves the focus in the field being typed into.
class VirtualKeyboardKey : public QAbstractButton {
    Q_OBJECT
public:
    enum class Role { letter, number, control, validate, clear };
    enum class Icon { none, globe, speaker, speakerMuted, clear, hideKeyboard, caps, backspace, check };

    explicit VirtualKeyboardKey(const QString& label, Role role = Role::letter, QWidget* parent = nullptr);

    // What the key inserts (its label unless set otherwise); empty for controls.
    QString insertText() const { return _insertText; }
    void setInsertText(const QString& text) { _insertText = text; }

    Role role() const { return _role; }
    bool isActive() const { return _active; }
    void setActive(bool active);
    bool isDimmed() const { return _dimmed; }
    void setDimmed(bool dimmed);
    Icon icon() const { return _icon; }
    void setIcon(Icon icon);
    // The icon above the label instead of before it (the tall validate key of the pad).
    void setIconAbove(bool above);
    void setLabelPixelSize(int size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _insertText;
    Role _role;
    Icon _icon = Icon::none;
    bool _active = false;
    bool _dimmed = false;
    bool _iconAbove = false;
    int _labelPixelSize = 17;
};
