#pragma once

#include <QLayout>
#include <QList>

// Items side by side in their size, wrapping onto a new line when the width is used up; right
// to left under an Arabic interface. Its height follows its width.
class ComboBuilderFlowLayout : public QLayout {
public:
    explicit ComboBuilderFlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~ComboBuilderFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int _place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
    int _gap;
};
