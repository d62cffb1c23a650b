/*
 * Swaps a container widget for a freshly built one on each rebuild: the old content is hidden and
 * unnamed at once but deleted later by the event loop.
 */
#include "views/settings/settings_sales_live_block.h"

#include <QVBoxLayout>

SettingsLiveBlock::SettingsLiveBlock(Builder builder, QWidget* parent)
    : QWidget(parent)
    , _builder(std::move(builder))
{
    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    rebuild();
}

void SettingsLiveBlock::rebuild()
{
    if (_content) {
        _content->hide();
        _outer->removeWidget(_content);
        _content->setObjectName(QString());
        // Children renamed too, so a lookup by name finds only the new rows.
        for (QObject* child : _content->findChildren<QObject*>())
            child->setObjectName(QString());
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _builder(column, _content);
    _outer->addWidget(_content);
    // With no row added the block hides itself, since a visible empty block would still cost the
    // parent layout its spacing.
    setVisible(column->count() > 0);
}
