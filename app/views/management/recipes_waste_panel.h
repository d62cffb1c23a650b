#pragma once

#include <QWidget>

class ManagementContext;

// "Recettes & Pertes": recipes and their ingredients, and the declared waste.
class BomRecipeAndWastePanel : public QWidget {
    Q_OBJECT

public:
    BomRecipeAndWastePanel(ManagementContext& context, QWidget* parent);

private:
    ManagementContext& _context;
};
