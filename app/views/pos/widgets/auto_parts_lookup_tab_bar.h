#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// The lookup's three tabs, of equal width; the current one in the blue accent, underlined.
class AutoPartsLookupTabBar : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsLookupTabBar(QWidget* parent);

    static QStringList labels();
    int current() const { return _current; }
    void setCurrent(int index);
    void setCompact(bool compact);
    QPushButton* tab(int index) const { return _tabs.value(index); }

signals:
    void tabClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintTabs();
    void elideTabs();

    QList<QPushButton*> _tabs;
    int _current = 0;
    bool _compact = false;
};
