/*
 * Builds the question asked before a category is deleted and reports the answer as a bool. It
 * deletes nothing and looks nothing up: the caller passes the name and both counts, and acts on
 * the result. Each count above zero adds a coloured note under the message.
 */
#include "views/management/categories_tab_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Runs before the dialog's base class is constructed, so the theme has to be read from the parent,
// not from the dialog.
PosDialogShell::Options optionsFor(const QString& name, QWidget* parent)
{
    PosDialogShell::Options o;
    // The name is joined with + and not with arg(), so a category name containing "%1" stays as
    // typed.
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
    // A plain QWidget needs this to paint the background and border of its style sheet.
    line->setAttribute(Qt::WA_StyledBackground, true);
    // The object name doubles as the selector, which keeps the frame's border and background off
    // the icon and label inside it. Each note therefore needs a name of its own.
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
    : ConfirmDialogShell(Look::Trailing, optionsFor(name, parent), parent)
{
    setObjectName(QStringLiteral("categoriesTabDeleteDialog"));
    QVBoxLayout* column =
        setMessage(QStringLiteral("Êtes-vous sûr de vouloir supprimer cette catégorie ?"), QStringLiteral("categoriesTabDeleteMessage"));
    // A count of zero adds no line, so an empty category gets the bare question.
    if (subCategories > 0)
        column->addWidget(noteLine(QStringLiteral("warning"), subCategoriesLine(subCategories), AppTheme::accentOrangeOf(this),
                                   QStringLiteral("categoriesTabDeleteChildren"), body()));
    if (products > 0)
        column->addWidget(noteLine(QStringLiteral("info"), productsLine(products), AppTheme::accentBlueOf(this),
                                   QStringLiteral("categoriesTabDeleteProducts"), body()));
    setButtons({QStringLiteral("categoriesTabDeleteCancel"), QStringLiteral("Supprimer définitivement"),
                QStringLiteral("categoriesTabDeleteConfirm"), QStringLiteral("delete"), AppTheme::accentRedOf(this)});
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

// Blocks until the dialog closes. exec() runs an event loop meanwhile, so the counts shown are
// those of the moment of the call, even if the lists reload behind it.
bool CategoriesTabDeleteDialog::confirm(const QString& name, int subCategories, int products, QWidget* parent)
{
    CategoriesTabDeleteDialog dialog(name, subCategories, products, parent);
    return dialog.exec() == QDialog::Accepted;
}
