/*
 * Builds a centred card with a badge, a title, a hint, a strip of figures and a button for a new
 * rayon. The constructor lays out the fixed parts and notes where the strip belongs; setFigures()
 * then puts a fresh strip there each time the numbers change. The button creates nothing itself
 * and only passes its click on as createRequested.
 */
#include "views/management/categories_tab_summary.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/categories_tab_thumb.h"
#include "views/management/management_blocks.h"
#include "views/management/management_list_tab.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

CategoriesTabSummary::CategoriesTabSummary(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoriesTabSummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = ProductFormFields::card(QStringLiteral("categoriesTabSummaryCard"), this);
    outer->addWidget(card);
    _column = new QVBoxLayout(card);
    _column->setContentsMargins(22, 22, 22, 22);
    _column->setSpacing(12);
    // This stretch and the one at the end share the free height equally, which keeps the content
    // centred.
    _column->addStretch(1);

    const QColor blue = AppTheme::accentBlueOf(this);
    auto* badge = iconLabel(CategoryThumb::iconName(), 34, blue, card);
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    // Added to the label's existing style sheet, so that what iconLabel() set stays in force. A
    // radius of 36 on a 72-pixel square makes a circle.
    badge->setStyleSheet(badge->styleSheet()
                         + QStringLiteral(" background: %1; border: 1px solid %2; border-radius: 36px;")
                               .arg(colourText(withAlpha(blue, 0.12)), colourText(withAlpha(blue, 0.35))));
    _column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Gestion de l'Arborescence & Rayons"), card);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    _column->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Sélectionnez une catégorie à gauche pour la modifier ou créez un nouveau rayon principal."), card);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))));
    _column->addWidget(text);
    // The stretch, badge, title and text come before it, so the index is 4. The button added next
    // takes that place until the strip is inserted and pushes it down. Anything new above the
    // strip must be added before this line.
    _stripIndex = _column->count();
    auto* create = ManagementListTab::addButton(QStringLiteral("categoriesTabSummaryCreate"), QStringLiteral("Créer un Nouveau Rayon Principal"),
                                                AppTheme::primaryGreenOf(this), card);
    connect(create, &QPushButton::clicked, this, &CategoriesTabSummary::createRequested);
    _column->addWidget(create, 0, Qt::AlignHCenter);
    _column->addStretch(1);
    // Must come last, as it uses both _column and _stripIndex.
    setFigures(0, 0, 0, 0);
}

void CategoriesTabSummary::setFigures(int rayons, int subCategories, int linkedProducts, int products)
{
    const QList<int> figures{rayons, subCategories, linkedProducts, products};
    // Unchanged figures keep the present strip and avoid a rebuild at each reload. The test on
    // _strip makes sure the first call builds one whatever the figures are.
    if (_strip && figures == _figures)
        return;
    _figures = figures;
    using ManagementBlocks::MetricCell;
    const QList<MetricCell> cells{
        {QStringLiteral("RAYONS"), QString::number(rayons), QStringLiteral("Racines"), AppTheme::primaryGreenOf(this)},
        {QStringLiteral("SOUS-RAYONS"), QString::number(subCategories), QStringLiteral("Niveaux 2 & 3"), AppTheme::accentBlueOf(this)},
        {QStringLiteral("ARTICLES LIÉS"), QString::number(linkedProducts) + QStringLiteral(" / ") + QString::number(products),
         QStringLiteral("Catalogués"), ProductFormFields::tealOf(this)},
    };
    // The old strip leaves the layout and is deleted at once, so two strips never stand together
    // and _stripIndex again points just before the button.
    if (_strip) {
        _column->removeWidget(_strip);
        delete _strip;
    }
    _strip = ManagementBlocks::buildMetricStrip(cells, this);
    // The layout makes the strip a child of the card, although it was built with this widget as
    // parent.
    _column->insertWidget(_stripIndex, _strip);
}
