#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The side panel of the categories tab while no category is being edited: what the tree
// holds, and the button that starts a new rayon.
class CategoriesTabSummary : public QWidget {
    Q_OBJECT

public:
    explicit CategoriesTabSummary(QWidget* parent = nullptr);

    // Rayons shown after the filter, every sub-category, products filed under a category and
    // all products.
    void setFigures(int rayons, int subCategories, int linkedProducts, int products);

signals:
    void createRequested();

private:
    QVBoxLayout* _column = nullptr;
    QWidget* _strip = nullptr;
    int _stripIndex = 0;
    QList<int> _figures;
};
