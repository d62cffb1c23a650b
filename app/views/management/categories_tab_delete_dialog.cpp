#include "views/management/categories_tab_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(const QString& name, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Supprimer \"") + name + QStringLiteral("\" ?");
    o.iconName = QStringLiteral("warning");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 500;
    o.showCloseButton = true;
    return o;
}

QWidget* noteLine(const QString& icon, const QString& text, const QColor& colour, const QString& name, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                            .arg(name, colourText(withAlpha(colour, 0.10)), colourText(withAlpha(colour, 0.35))));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(icon, 20, colour, line), 0, Qt::AlignTop);
    auto* label = new QLabel(text, line);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600; background: transparent; border: none;")
                             .arg(colourText(colour)));
    row->addWidget(label, 1);
    return line;
}

} // namespace

CategoriesTabDeleteDialog::CategoriesTabDeleteDialog(const QString& name, int subCategories, int products, QWidget* parent)
    : PosDialogShell(optionsFor(name, parent), parent)
{
    setObjectName(QStringLiteral("categoriesTabDeleteDialog"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    auto* text = new QLabel(QStringLiteral("Êtes-vous sûr de vouloir supprimer cette catégorie ?"), body);
    text->setObjectName(QStringLiteral("categoriesTabDeleteMessage"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colourText(AppTheme::textOf(this))));
    column->addWidget(text);
    if (subCategories > 0)
        column->addWidget(noteLine(QStringLiteral("warning"), subCategoriesLine(subCategories), AppTheme::accentOrangeOf(this),
                                   QStringLiteral("categoriesTabDeleteChildren"), body));
    if (products > 0)
        column->addWidget(noteLine(QStringLiteral("info"), productsLine(products), AppTheme::accentBlueOf(this),
                                   QStringLiteral("categoriesTabDeleteProducts"), body));
    setBody(body);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("categoriesTabDeleteCancel"));
    cancel->setAutoDefault(false);
    cancel->setDefault(true);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    auto* remove = new QPushButton(QStringLiteral("Supprimer définitivement"), footer);
    remove->setObjectName(QStringLiteral("categoriesTabDeleteConfirm"));
    remove->setAutoDefault(false);
    remove->setIcon(glyphIcon(QStringLiteral("delete"), Qt::white, 20));
    remove->setIconSize(QSize(20, 20));
    styleButton(remove, AppTheme::accentRedOf(this), Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(remove);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &QDialog::accept);
    // A deletion is never the answer Enter gives by accident.
    cancel->setFocus();
}

QString CategoriesTabDeleteDialog::subCategoriesLine(int count)
{
    return QStringLiteral("Attention : ") + QString::number(count) + QStringLiteral(" sous-catégorie(s) associée(s) seront également supprimées.");
}

QString CategoriesTabDeleteDialog::productsLine(int count)
{
    return QString::number(count)
           + QStringLiteral(" article(s) rattaché(s) à ce rayon ne seront pas supprimés mais n'auront plus de rayon affecté.");
}

bool CategoriesTabDeleteDialog::confirm(const QString& name, int subCategories, int products, QWidget* parent)
{
    CategoriesTabDeleteDialog dialog(name, subCategories, products, parent);
    return dialog.exec() == QDialog::Accepted;
}
