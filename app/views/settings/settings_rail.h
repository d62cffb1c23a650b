#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The tab rail of the settings window: one entry per tab, at least 48 high; the shown one is
// tinted with the accent, its label bold and, in the full rail, marked by a bar at its start.
// Narrow, it shows the icons alone with the labels as tooltips. A tap asks for the tab; the
// window decides (a permission may refuse) and then says which one is shown.
class SettingsRail : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        int index = 0;
        QString label;
        QString icon;
    };

    explicit SettingsRail(QWidget* parent = nullptr);

    void setEntries(const QList<Entry>& entries);
    void setSelected(int index);
    void setCompact(bool compact);

    int selected() const { return _selected; }
    bool isCompact() const { return _compact; }
    QPushButton* entry(int index) const;

signals:
    void tabRequested(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void paint();
    void fitLabels();
    void fitLabel(int i);

    QList<Entry> _entries;
    QList<QPushButton*> _buttons;
    QVBoxLayout* _column = nullptr;
    int _selected = -1;
    bool _compact = false;
};
