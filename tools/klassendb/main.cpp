// klassendb: writes a demo or test class database.
#include "KlassenDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace {
// Hands back the exit code 1 after printing, so a caller can report and leave main in one
// statement: return fehler(...). The text goes to stderr, which leaves stdout to the help text.
int fehler(const QString& text)
{
    QTextStream(stderr) << "klassendb: " << text << Qt::endl;
    return 1;
}
} // namespace

// Settles the command line in stages, each of which may end the run: parse errors, help, stray
// arguments, a missing --out, the check mode, then the numbers. The file is written only after all
// of them have passed. The exit code is 0 for success, help or a passed check, and 1 for
// everything reported through fehler.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Schreibt eine Klassendatenbank mit Beispieldaten."));
    const QCommandLineOption hilfe({QStringLiteral("h"), QStringLiteral("hilfe"), QStringLiteral("help")},
                                   QStringLiteral("Zeigt diese Hilfe."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Die zu schreibende Datei (wird ersetzt)."),
                                 QStringLiteral("DATEI"));
    const QCommandLineOption klasse(QStringLiteral("klasse"), QStringLiteral("Die Klasse (Vorgabe: 7a)."),
                                    QStringLiteral("KLASSE"), QStringLiteral("7a"));
    // Has no default value, so value() yields an empty string when the option is left out, and
    // that makes KlassenDb derive the year group.
    const QCommandLineOption jahrgang(
        QStringLiteral("jahrgang"),
        QStringLiteral("Der Jahrgang (Vorgabe: das Jahr, in dem die Klasse in Stufe 5 begann)."),
        QStringLiteral("JAHRGANG"));
    const QCommandLineOption stufe(QStringLiteral("stufe"),
                                   QStringLiteral("Die Klassenstufe 5 bis 10 (Vorgabe: die Zahl vor dem "
                                                  "Klassenbuchstaben)."),
                                   QStringLiteral("STUFE"));
    const QCommandLineOption plain(QStringLiteral("plain"), QStringLiteral("Ohne Verschlüsselung schreiben."));
    const QCommandLineOption alt(QStringLiteral("alt"),
                                 QStringLiteral("Das ältere Format ohne ZBemerkung, KompetenzenFach und "
                                                "Ident-Spalten, mit den Reparaturfällen des Programmstarts."));
    const QCommandLineOption passwort(QStringLiteral("passwort"),
                                      QStringLiteral("Das gespeicherte Klassenkennwort (Vorgabe: keines, "
                                                     "erste Anmeldung)."),
                                      QStringLiteral("PASSWORT"));
    const QCommandLineOption update(QStringLiteral("update"),
                                    QStringLiteral("Neuere Daten derselben Klasse: ein Schüler mehr, andere "
                                                   "Bemerkungen und Fehlzeiten (Quelle für den Datenimport)."));
    const QCommandLineOption schuelerzahl(
        QStringLiteral("schuelerzahl"),
        QStringLiteral("Ein Jahrgang mit so vielen Schülern (mit den Schülern der Demo-Klasse), jeder mit "
                       "Bemerkungen, Kompetenzen und Fehlzeiten in vier Halbjahren."),
        QStringLiteral("ANZAHL"));
    const QCommandLineOption pruefen(QStringLiteral("pruefen"),
                                     QStringLiteral("Prüft nur, ob das Programm die Datei (--out) als "
                                                    "Klassendatenbank öffnen kann; Exitcode 0, wenn ja."));
    parser.addOptions({hilfe, out, klasse, jahrgang, stufe, plain, alt, passwort, update, schuelerzahl, pruefen});

    // parse() only returns false on a bad command line, where process() would print its own
    // message and exit. That keeps the German texts and the exit code in this function, but it
    // also means that --hilfe has to be handled by hand below.
    if (!parser.parse(app.arguments())) {
        const QStringList unbekannt = parser.unknownOptionNames();
        if (!unbekannt.isEmpty())
            return fehler(QStringLiteral("Unbekannte Option: ") + unbekannt.first());
        // Reached when every option name is known but its use is wrong, for example --out as the
        // last word with no file after it.
        return fehler(QStringLiteral("Fehlerhafte Befehlszeile (fehlt ein Wert?)."));
    }
    // Comes before the check for --out, so that --hilfe works alone.
    if (parser.isSet(hilfe)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fehler(QStringLiteral("Unerwartetes Argument: ") + parser.positionalArguments().first());
    if (!parser.isSet(out) || parser.value(out).isEmpty())
        return fehler(QStringLiteral("Es fehlt die Datei (--out DATEI)."));
    // Returns before the remaining options are read: together with --pruefen, a malformed --stufe
    // or --schuelerzahl goes unreported and nothing is written.
    if (parser.isSet(pruefen)) {
        const Ergebnis r = KlassenDb::pruefe(parser.value(out));
        return r.erledigt() ? 0 : fehler(r.grund());
    }

    KlassenDbOptions o;
    o.klasse = parser.value(klasse);
    o.jahrgang = parser.value(jahrgang);
    o.plain = parser.isSet(plain);
    o.alt = parser.isSet(alt);
    o.passwort = parser.value(passwort);
    o.update = parser.isSet(update);
    if (parser.isSet(schuelerzahl)) {
        bool ok = false;
        o.schuelerzahl = parser.value(schuelerzahl).toInt(&ok);
        // toInt gives 0 for text it can't convert, and 0 is a valid count meaning the demo class
        // alone; only ok tells the two apart.
        if (!ok || o.schuelerzahl < 0)
            return fehler(QStringLiteral("Die Schülerzahl „%1“ ist keine Zahl.").arg(parser.value(schuelerzahl)));
    }
    // An explicit grade wins over the digits in the class name, so a class such as "E1" can be
    // written when --stufe is given.
    if (parser.isSet(stufe)) {
        bool ok = false;
        o.jahrgangsstufe = parser.value(stufe).toInt(&ok);
        if (!ok)
            return fehler(QStringLiteral("Die Klassenstufe „%1“ ist keine Zahl.").arg(parser.value(stufe)));
    } else {
        // Takes the leading digits only: "7a" gives 7 and "10b" gives 10, while "a7" or an empty
        // class has no match and ends in the error.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)")).match(o.klasse);
        if (!m.hasMatch())
            return fehler(QStringLiteral("Die Klassenstufe lässt sich nicht aus „%1“ ablesen; bitte --stufe "
                                         "angeben.")
                              .arg(o.klasse));
        o.jahrgangsstufe = m.captured(1).toInt();
    }

    const Ergebnis r = KlassenDb::schreibe(parser.value(out), o);
    if (r.fehlgeschlagen())
        return fehler(r.grund());
    return 0;
}
