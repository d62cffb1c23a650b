#pragma once

#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QWidget;
enum class StudioText;

// Small pieces of the "Identité & Thème" tab: captions over its controls, its switch rows and
// the object names of its text fields.
namespace StudioBrandTexts {

QLabel* caption(const QString& text, QWidget* parent);
QFrame* divider(QWidget* parent);
// A title and a subtitle with the switch at the end of the row.
QWidget* switchRow(QAbstractButton* toggle, const QString& title, const QString& subtitle, QWidget* parent);
// "studioField_brandName" and so on.
QString objectName(StudioText text);

} // namespace StudioBrandTexts
