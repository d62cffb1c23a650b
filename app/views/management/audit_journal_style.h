#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The fixed look of the audit journal's entries: the class of an action tells its colour and
// icon (the same in both themes, so that a red entry means the same to every supervisor), and
// the short labels of the action menu.
namespace AuditJournalStyle {

struct ActionStyle {
    QColor colour;
    QString icon; // a glyph name of glyphIcon()
};

ActionStyle forAction(const QString& action);

struct Choice {
    QString value;
    QString label;
};

// "all" first, then the codes of the journal, in menu order.
const QList<Choice>& actionChoices();
QString actionChoiceLabel(const QString& value);
// The codes whose journal label (AuditService::labelForAction) holds `lowerText`.
QStringList actionsWhoseLabelContains(const QString& lowerText);

} // namespace AuditJournalStyle
