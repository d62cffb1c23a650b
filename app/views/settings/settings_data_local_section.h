#pragma once

class QuillonSettingsDialog;
class QWidget;

// Sections "Gestion Locale du Catalogue & Données" and "Zone Critique : Réinitialisation
// d'Usine" of tab 7.
QWidget* buildLocalCatalogueSection(QuillonSettingsDialog& dialog, QWidget* parent);
QWidget* buildFactoryResetSection(QuillonSettingsDialog& dialog, QWidget* parent);
