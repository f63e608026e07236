#pragma once
#include "shared/Ergebnis.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <future>
#include <memory>
#include <optional>

namespace richtext {

// The German spell checker of the run: one dictionary, loaded once in the
// background shortly after the first text area appeared, so that no window
// waits for it.
// Words the class knows (its pupils, subjects and teachers), the words of the
// texts the program ships (shared/Programmtexte.h: its name, its info texts,
// its delivered text blocks), the teacher's own word list and the words
// ignored in this run count as correct. The spelling
// engine is known only to the .cpp: another one replaces it there.
class Rechtschreibung : public QObject {
    Q_OBJECT

public:
    enum class Stand { Ungeladen, Laedt, Bereit, KeinWoerterbuch };

    // A word of a text that is checked: its place, and whether a "." follows
    // it ("usw." is an abbreviation, "Mathematick." a word at a sentence end).
    struct Wort {
        qsizetype anfang = 0;
        qsizetype laenge = 0;
        bool punkt = false;
    };
    // The words of a text that are checked. Tokens with a digit or with "/",
    // "\", "@", ".", "_" or ":" inside (paths, file and mail addresses, "z.B.",
    // "7a") and single letters are left alone; quotes, brackets and other
    // punctuation around a word are not part of it.
    static QList<Wort> woerter(QStringView text);

    static Rechtschreibung& instanz();
    ~Rechtschreibung() override;

    // The folders searched for a German dictionary ("de_DE.aff" and ".dic",
    // else another "de_*"): the program folder's "Woerterbuecher", then the
    // system's.
    static QStringList standardOrdner();
    // A fresh start that searches these folders (none = standardOrdner()):
    // the dictionary, the word lists and the ignored words are dropped and
    // read again when asked for (the benchmark and tests point it elsewhere).
    void setzeOrdner(const QStringList& ordner = {});
    // The personal word list: "EigeneWoerter.txt" in the program folder's
    // "Pref-Ordner", UTF-8, one word a line.
    static QString wortlistenPfad();
    // The words of a personal word list's bytes: UTF-8 (or, saved by hand,
    // Windows Latin 1), one word a line, trimmed, each once; nullopt when the
    // bytes hold control characters, so are no word list.
    static std::optional<QStringList> wortliste(const QByteArray& bytes);

    // Starts loading in the background, once; bereit() follows.
    void laden();
    // The same a second later: the first text area's window (the login
    // window) is drawn and shown before anything is loaded, and a program
    // ended at once has nothing to wait for.
    void ladenBald();
    // Loads now (or waits for the loading under way): afterwards the state is
    // Bereit or KeinWoerterbuch.
    void warten();
    Stand stand() const { return m_stand; }

    // Whether the word is spelt correctly; true as long as no dictionary is
    // ready, so that nothing is marked. `punkt`: a "." follows the word.
    bool richtig(const QString& wort, bool punkt = false);
    // At most eight suggestions, best first; none without a dictionary.
    QStringList vorschlaege(const QString& wort);

    // The word counts as correct until the program ends.
    void ignorieren(const QString& wort);
    // The word goes into the personal word list. Fehler (with the German
    // message) when the list could not be written: the old list stays, and the
    // word counts as correct until the program ends.
    Ergebnis hinzufuegen(const QString& wort);

    // The class's names from the open class database (globalsModule::SekIDB,
    // the year group globalsModule::Jhrg): after the login and after the
    // master data changed.
    void klassenwoerterLesen();
    // The class's names as given (each split into its words).
    void setzeKlassenwoerter(const QStringList& namen);

    // A damaged personal word list is told once; while the login window takes
    // the teacher's typing, the message waits (a Return meant for the login
    // would close it unread) until meldungenZeigen().
    void meldungenAufschieben();
    void meldungenZeigen();

signals:
    // The dictionary is loaded, or it turned out that there is none.
    void bereit();
    // These words are judged anew: marks on them may come or go.
    void geaendert(const QStringList& woerter);

private:
    class Motor;
    Rechtschreibung();
    static QString suchePfad(const QStringList& ordner);
    void uebernehmen();
    void wortlisteLesen();
    void programmwoerterLesen();
    bool bekannt(const QString& wort);
    bool eigenesWort(const QString& wort) const;

    QStringList m_ordner;
    Stand m_stand = Stand::Ungeladen;
    std::unique_ptr<Motor> m_motor;
    std::future<std::unique_ptr<Motor>> m_laden;
    QHash<QString, bool> m_urteile;            // word -> known, as judged so far
    QHash<QString, QStringList> m_vorschlaege; // word -> suggestions, as made so far
    QSet<QString> m_klasse, m_programm, m_eigene, m_ignoriert;
    QStringList m_eigeneReihe; // the personal list in its order
    bool m_bald = false;       // ladenBald() is under way
    bool m_listeUnbrauchbar = false;
    bool m_listeGemeldet = false;
    bool m_aufschieben = false;
    QString m_listeGrund; // the message on the damaged list, while it waits
    void listeMelden();
};

} // namespace richtext
