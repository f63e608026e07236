#pragma once
#include <QString>

// Writes a class database with every table of the schema and demo rows.
struct KlassenDbOptions {
    QString klasse = QStringLiteral("7a");
    QString jahrgang;      // "" = derived from the class ("2020" style year group)
    int jahrgangsstufe = 7; // grade of the class
    bool plain = false;    // no encryption
    bool alt = false;      // older schema: no ZBemerkung, no Ident columns, no KompetenzenFach
    QString passwort;      // "" = no class password stored (first login)
};

namespace KlassenDb {
// Creates FILE (replacing it). False with a German error text on failure.
bool schreibe(const QString& path, const KlassenDbOptions& options, QString* error = nullptr);
} // namespace KlassenDb
