#pragma once

#include <QBoxLayout>
#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Two views side by side from 640 px of width, stacked below it.
class SetupResponsivePair : public QWidget {
    Q_OBJECT

public:
    SetupResponsivePair(QWidget* first, QWidget* second, QWidget* parent, int firstStretch = 1, int secondStretch = 1, int spacing = 14);

    static constexpr int kSideBySideWidth = 640;
    bool isSideBySide() const { return _layout->direction() == QBoxLayout::LeftToRight; }
    // As narrow as the wider of the two, so that a narrow window can stack them.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* _layout;
    int _firstStretch;
    int _secondStretch;
};

// Choice chips in rows of up to `columns`, fewer when the width does not hold them.
class SetupChipFlow : public QWidget {
    Q_OBJECT

public:
    SetupChipFlow(const QList<QWidget*>& chips, int columns, QWidget* parent);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _place(int columns);

    class QGridLayout* _grid;
    QList<QWidget*> _chips;
    int _maxColumns;
    int _columns = 0;
};

// An on/off row: a bold title, a muted subtitle and the switch. A press anywhere on the row
// toggles it.
class SetupSwitchRow : public QWidget {
    Q_OBJECT

public:
    SetupSwitchRow(const QString& key, const QString& title, const QString& subtitle, QWidget* parent);
    QCheckBox* toggle() const { return _toggle; }
    void setOn(bool on);

signals:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox* _toggle;
};

// The small builders every step uses, so that the steps look alike.
namespace SetupWidgets {

// A labelled text field: the label above the field.
struct Field {
    QWidget* box = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QLabel* note = nullptr; // a line under the field, hidden until used
};
Field field(QWidget* parent, const QString& key, const QString& label, const QString& hint, const QString& iconName = QString());

// A button's text with its "&" kept as a character (not a keyboard accelerator).
QString buttonText(const QString& text);
QPushButton* chip(QWidget* parent, const QString& key, const QString& text);
QPushButton* button(QWidget* parent, const QString& key, const QString& text, const QString& iconName, const QString& kind);
QLabel* title(QWidget* parent, const QString& text);
QLabel* text(QWidget* parent, const QString& text);
QLabel* glyph(QWidget* parent, const QString& iconName, int size, const QColor& color);
QIcon glyphIcon(const QString& iconName, const QColor& color, int size = 20);
QWidget* box(QWidget* parent, const QString& key);

// The widget keeps at least its natural height.
void keepHeight(QWidget* widget);
// Sets the text of a field only when it differs, so that typing keeps its caret.
void sync(QLineEdit* edit, const QString& value);
// Changes a style property and lets the style sheet see it.
void setRole(QWidget* widget, const QString& role, const char* property = "role");
// The style sheet of the whole wizard, from the theme of `context`.
QString styleSheet(const QWidget* context);

} // namespace SetupWidgets
