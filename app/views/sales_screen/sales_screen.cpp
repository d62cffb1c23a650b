#include "views/sales_screen/sales_screen.h"

#include <QLabel>
#include <QVBoxLayout>

SalesScreen::SalesScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesScreen"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Écran de vente"), this);
    title->setObjectName(QStringLiteral("salesScreenTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(24);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
}
