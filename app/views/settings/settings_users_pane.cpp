/*
 * Lays out the operators list and the editor form, and rebuilds them whole rather than updating
 * them in place. The model outlives the rebuilds; the list, its delegate and the form belong to
 * the body widget and are replaced with it. A picked operator is handed to the editor, and the
 * editor's change signal schedules a redraw whose callback is rebuild(), which reads users and
 * selection back from the editor. The selection is therefore held by the editor, and the model
 * just mirrors it.
 */
#include "views/settings/settings_users_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/auth_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_users_editor.h"
#include "views/settings/settings_users_form.h"
#include "views/settings/settings_users_list_delegate.h"
#include "views/settings/settings_users_list_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

SettingsUsersPane::SettingsUsersPane(QuillonSettingsDialog& dialog, SettingsUsersEditor& editor, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
    , _editor(editor)
    , _redraw(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("settingsUsersPane"));
    _model = new SettingsUsersListModel(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QuillonSettingsDialog::Layout& l = dialog.currentLayout();
    // The pane has no laid-out size yet, so its width is estimated from the dialog: a 1000 window
    // with a 200 rail gives 752, which is wide. resizeEvent() corrects a wrong estimate.
    _wide = l.window.width() - l.railWidth - 48 >= kWideFrom;
    // A redraw is scheduled instead of calling rebuild() here, since the signal may come from a
    // widget in the very body that rebuild() replaces.
    connect(&editor, &SettingsUsersEditor::changed, this, [this] { _redraw.schedule(); });
    if (AuthProvider* auth = editor.auth())
        connect(auth, &AuthProvider::changed, this, [this] { _redraw.schedule(); });
    rebuild();
}

void SettingsUsersPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    // Just a crossing of 620 costs a rebuild: 700 to 640 keeps the column, 640 to 600 switches to
    // the strip.
    if (wide != _wide) {
        _wide = wide;
        _redraw.schedule();
    }
}

void SettingsUsersPane::pick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    playClick(this);
    // userAt() returns a copy, so the operator passed on does not depend on the list that a
    // rebuild replaces.
    _editor.selectUserToEdit(_model->userAt(index.row()));
}

void SettingsUsersPane::rebuild()
{
    // The model is filled before the widgets are built, because buildColumn() takes its count and
    // minimum height from it.
    _model->setUsers(_editor.users());
    const std::optional<PosUser> selected = _editor.selected();
    _model->setSelectedId(selected && !_editor.isCreating() ? selected->id : -1);
    // Deletion waits for the event loop, so a handler still running in the old body can finish.
    // _list points into that body until buildColumn() or buildStrip() replaces it below.
    if (_body)
        _body->deleteLater();
    _body = new QWidget(this);
    _body->setObjectName(QStringLiteral("settingsUsersBody"));
    QBoxLayout* box = _wide ? static_cast<QBoxLayout*>(new QHBoxLayout(_body)) : new QVBoxLayout(_body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    if (_wide)
        box->addWidget(buildColumn(_body), 0);
    else
        box->addWidget(buildStrip(_body), 0);
    box->addWidget(new SettingsUsersForm(_dialog, _editor, _body), 1);
    layout()->addWidget(_body);
    if (!selected && !_editor.isCreating()) {
        // Picking the initial operator is left to a later turn of the event loop, so a change it
        // announces does not arrive inside this rebuild. The timer is dropped if the pane goes
        // first, and the pointer is null if the editor does.
        QPointer<SettingsUsersEditor> editor(&_editor);
        QTimer::singleShot(0, this, [editor] {
            if (editor)
                editor->selectInitialUser();
        });
    }
}

QWidget* SettingsUsersPane::buildColumn(QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QStringLiteral("settingsUsersColumn"));
    // At the 620 threshold this and the 16 spacing leave 380 for the form.
    column->setFixedWidth(224);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Opérateurs (") + QString::number(_model->rowCount()) + QStringLiteral(")"), column);
    title->setObjectName(QStringLiteral("settingsUsersCount"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    header->addWidget(title, 1);
    auto* add = new QToolButton(column);
    add->setObjectName(QStringLiteral("settingsUserAdd"));
    add->setToolTip(QStringLiteral("Ajouter un utilisateur"));
    add->setAccessibleName(add->toolTip());
    add->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::accentBlueOf(this), 24));
    add->setIconSize(QSize(24, 24));
    add->setFixedSize(44, 44);
    add->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 10px; } QToolButton:focus { border: 2px solid %2; }")
                           .arg(colourText(withAlpha(AppTheme::accentBlueOf(this), 0.1)), colourText(AppTheme::accentBlueOf(this))));
    connect(add, &QToolButton::clicked, this, [this] {
        playClick(this);
        _editor.startCreateUser();
    });
    header->addWidget(add);
    layout->addLayout(header);

    _list = new QListView(column);
    _list->setObjectName(QStringLiteral("settingsUsersList"));
    _list->setModel(_model);
    _list->setItemDelegate(new SettingsUsersListDelegate(false, _list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(true);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Room for one to six of the delegate's 64-pixel tiles: no operators gives 72, three give 200,
    // ten give 392.
    _list->setMinimumHeight(std::min(6, std::max(1, _model->rowCount())) * 64 + 8);
    connect(_list, &QListView::clicked, this, &SettingsUsersPane::pick);
    connect(_list, &QListView::activated, this, &SettingsUsersPane::pick);
    layout->addWidget(_list, 1);
    return column;
}

QWidget* SettingsUsersPane::buildStrip(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("settingsUsersStrip"));
    strip->setFixedHeight(54);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _list = new QListView(strip);
    _list->setObjectName(QStringLiteral("settingsUsersList"));
    _list->setModel(_model);
    _list->setItemDelegate(new SettingsUsersListDelegate(true, _list));
    _list->setFlow(QListView::LeftToRight);
    _list->setWrapping(false);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(_list, &QListView::clicked, this, &SettingsUsersPane::pick);
    connect(_list, &QListView::activated, this, &SettingsUsersPane::pick);
    row->addWidget(_list, 1);
    auto* add = new QPushButton(QStringLiteral("Nouveau"), strip);
    add->setObjectName(QStringLiteral("settingsUserNew"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in a field could
    // then press it.
    add->setAutoDefault(false);
    add->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::accentBlueOf(this), 20));
    styleButton(add, AppTheme::surfaceOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this));
    connect(add, &QPushButton::clicked, this, [this] {
        playClick(this);
        _editor.startCreateUser();
    });
    row->addWidget(add);
    return strip;
}
