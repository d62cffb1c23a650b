#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>

class QHBoxLayout;

// "À PRODUIRE": what remains to be made, one chip per dish, largest total first.
class KitchenAllDayStrip : public QScrollArea {
    Q_OBJECT

public:
    explicit KitchenAllDayStrip(QWidget* parent = nullptr);

    void setCounts(const QList<QPair<QString, double>>& counts);
    QStringList chipTexts() const;

private:
    QWidget* _row = nullptr;
    QHBoxLayout* _layout = nullptr;
    QList<QPair<QString, double>> _counts;
    bool _set = false;
};
