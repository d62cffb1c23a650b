/*
 * Builds the card where the ticket logo is previewed, chosen or removed. Everything shown comes
 * from the logo path in the window's draft at the moment of building, and nothing here updates the
 * widgets afterwards. Removing the logo therefore edits the draft and then calls the callback to
 * have the card rebuilt, while choosing one is handed to the printing actions with the dialog.
 */
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_printing_parts.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingParts {

namespace {

constexpr int kPreviewSide = 64;

// Ends in one of three states, published in the "state" property: "placeholder" when the path is
// blank or names no file, "broken" when the file exists but can't be decoded, "image" otherwise. A
// label is made in each case, so the caller needs no null check.
QLabel* preview(const QString& path, QWidget* parent)
{
    const QColor muted = AppTheme::textMutedOf(parent);
    QLabel* shown = nullptr;
    QString state = QStringLiteral("placeholder");
    if (!path.trimmed().isEmpty() && QFileInfo(path).isFile()) {
        QImageReader reader(path);
        const QSize size = reader.size();
        // The target size must be set before read(), which then delivers the picture already
        // reduced: 640x320 becomes 64x32. Smaller pictures are enlarged the same way. When the
        // format doesn't tell its size up front, the picture is read unscaled and the fixed label
        // size bounds it.
        if (size.isValid())
            reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull()) {
            shown = new QLabel(parent);
            shown->setPixmap(QPixmap::fromImage(image));
            shown->setAlignment(Qt::AlignCenter);
            state = QStringLiteral("image");
        } else {
            shown = iconLabel(QStringLiteral("error_outline"), 30, AppTheme::accentRedOf(parent), parent);
            state = QStringLiteral("broken");
        }
    } else {
        shown = iconLabel(QStringLiteral("image"), 30, muted, parent);
    }
    shown->setObjectName(QStringLiteral("settings_logo_preview"));
    shown->setProperty("state", state);
    shown->setFixedSize(kPreviewSide, kPreviewSide);
    // Appended, not replaced, so that style declarations already on the label, such as an icon's
    // colour, stay in force.
    shown->setStyleSheet(shown->styleSheet() + QStringLiteral("border: 1px solid %1; border-radius: 8px; background: %2;")
                                                   .arg(colourText(AppTheme::borderOf(parent)), colourText(AppTheme::panelRecessedOf(parent))));
    return shown;
}

} // namespace

QWidget* logoCard(QuillonSettingsDialog& dialog, QWidget* parent, const Changed& changed)
{
    const QString path = dialog.draft().printing.companyLogoPath;
    // Tests the path alone, not the file: a logo that has since been moved shows the placeholder
    // but keeps its name and its delete button, so the dead path can still be cleared.
    const bool hasPath = !path.trimmed().isEmpty();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("settingsLogoCard"));
    // The selector must match the object name. Without it the border would also reach the child
    // labels, since Qt style sheets cascade to children.
    card->setStyleSheet(QStringLiteral("#settingsLogoCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(12, 12, 12, 12);
    QWidget* row = SettingsRows::responsiveRow(560, card);
    // The cast is unchecked and relies on responsiveRow giving its row a QBoxLayout.
    auto* layout = static_cast<QBoxLayout*>(row->layout());

    auto* about = new QWidget(row);
    auto* aboutLine = new QHBoxLayout(about);
    aboutLine->setContentsMargins(0, 0, 0, 0);
    aboutLine->setSpacing(12);
    aboutLine->addWidget(preview(path, about), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Logo du ticket thermique (PNG / JPG)"), about);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent; border: none;").arg(colourText(AppTheme::textOf(parent))));
    texts->addWidget(title);
    auto* name = new QLabel(hasPath ? QFileInfo(path).fileName()
                                    : QStringLiteral("Aucun fichier logo personnalisé sélectionné (en-tête texte utilisé par défaut)."),
                            about);
    name->setObjectName(QStringLiteral("settings_logo_name"));
    name->setWordWrap(true);
    // Bounds the height of a long wrapped name: a line spacing of 16 allows 34 pixels.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(parent))));
    texts->addWidget(name);
    texts->addStretch(1);
    aboutLine->addLayout(texts, 1);
    layout->addWidget(about, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPointer<QuillonSettingsDialog> guard(&dialog);
    auto* choose = new QPushButton(QStringLiteral("Choisir un logo"), row);
    choose->setObjectName(QStringLiteral("settings_choose_logo_btn"));
    // In a QDialog, push buttons are auto-default and could be pressed by Enter typed in a field.
    choose->setAutoDefault(false);
    choose->setIcon(glyphIcon(QStringLiteral("image"), Qt::white, 18));
    styleButton(choose, AppTheme::accentBlueOf(parent), Qt::white, 44, std::nullopt, true);
    // The card is the context object, so the connection ends with it when the tab is rebuilt.
    QObject::connect(choose, &QPushButton::clicked, card, [guard] { SettingsPrintingActions::pickCompanyLogo(*guard); });
    buttons->addWidget(choose);
    if (hasPath) {
        auto* remove = new QPushButton(row);
        remove->setObjectName(QStringLiteral("settings_delete_logo_btn"));
        remove->setToolTip(QStringLiteral("Supprimer le logo"));
        // The button has only an icon, so screen readers need this name.
        remove->setAccessibleName(remove->toolTip());
        remove->setAutoDefault(false);
        remove->setFixedSize(44, 44);
        remove->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(parent), 20));
        // `changed` is captured by value because the reference passed in may be gone when the
        // click comes. Only the draft's path is emptied; the image file stays on disk.
        QObject::connect(remove, &QPushButton::clicked, card, [guard, changed] {
            guard->draft().printing.companyLogoPath.clear();
            changed();
        });
        buttons->addWidget(remove);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    outer->addWidget(row);
    return card;
}

} // namespace SettingsPrintingParts
