/*
 * Judges German words and suggests corrections from a dictionary that a worker thread loads,
 * together with several word lists held in memory. Loading runs from laden() through the worker to
 * uebernehmen(), which takes the engine over, reads the lists and only then announces bereit(). A
 * question goes through richtig() to bekannt(), which looks in the verdict cache, then the lists,
 * then the engine, then at the parts of a hyphenated compound. Whatever changes a list must empty
 * that cache before it emits geaendert(), because listeners ask again at once.
 */
#include "richtext/Rechtschreibung.h"

#include "shared/Dateianlage.h"
#include "shared/Dialogs.h"
#include "shared/Klassenwoerter.h"
#include "shared/ProgramFolder.h"
#include "shared/Programmtexte.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <nuspell/dictionary.hxx>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace richtext {

// ---- The spelling engine: the only place that knows it.

class Rechtschreibung::Motor {
public:
    // nullptr when the dictionary cannot be read.
    static std::unique_ptr<Motor> laden(const QString& affPfad) noexcept
    {
        // Errors in reading the dictionary arrive as exceptions; here each of them becomes a null
        // pointer, which uebernehmen() turns into the state KeinWoerterbuch.
        try {
            auto m = std::make_unique<Motor>();
            m->m_dic.load_aff_dic(std::filesystem::path(QFile::encodeName(affPfad).toStdString()));
            return m;
        } catch (...) {
            return nullptr;
        }
    }
    // The engine takes UTF-8, which is what toStdString() yields.
    bool richtig(const QString& wort) const noexcept
    {
        try {
            return m_dic.spell(wort.toStdString());
        } catch (...) {
            return true; // what cannot be judged is not marked
        }
    }
    QStringList vorschlaege(const QString& wort) const noexcept
    {
        QStringList liste;
        try {
            std::vector<std::string> v;
            m_dic.suggest(wort.toStdString(), v);
            for (const std::string& s : v)
                liste << QString::fromStdString(s);
        } catch (...) {
        }
        return liste;
    }

private:
    nuspell::Dictionary m_dic;
};

// ---- Words of a text

namespace {
constexpr int kMaxVorschlaege = 8;
constexpr int kLadeAufschub = 1000; // ms
// Larger than any word list a teacher keeps: such a file is no word list.
constexpr qint64 kMaxListe = 4 * 1024 * 1024;

bool verbindet(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'\'':
    case u'\u2019':
    case u'.':
    case u'/':
    case u'\\':
    case u'@':
    case u'_':
    case u':':
        return true;
    default:
        return false;
    }
}

// Digits and connecting characters belong to the token here, so that "7a" or a path is taken as
// one piece and then rejected whole by keinWort(), not split into checkable fragments.
bool imWort(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || verbindet(c);
}

// A character that makes a token a path, an address, an abbreviation with
// inner dots or a number: such a token is not checked.
bool keinWort(QChar c)
{
    return c.isNumber() || (verbindet(c) && c != u'-' && c != u'\'' && c != u'\u2019');
}

// The form in which words are compared: composed umlauts, the straight apostrophe.
QString normalform(QString w)
{
    // Only a word with combining marks pays for the normalisation. The break is needed: w has just
    // been replaced, and the loop's iterators belong to the old string.
    for (QChar c : std::as_const(w))
        if (c.isMark()) {
            w = w.normalized(QString::NormalizationForm_C);
            break;
        }
    w.replace(u'\u2019', u'\'');
    return w;
}

const QSet<QString>& platzhalter()
{
    static const QSet<QString> p{QStringLiteral("XYZ"), QStringLiteral("YYY"), QStringLiteral("ZZZ")};
    return p;
}
} // namespace

// Takes the longest run of word characters, trims connecting characters from both ends and then
// tests what is left. "Haus." becomes 0 to 4 with punkt set; "z.B." is trimmed to "z.B", whose
// inner dot rules it out.
QList<Rechtschreibung::Wort> Rechtschreibung::woerter(QStringView t)
{
    QList<Wort> liste;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        if (!imWort(t[i])) {
            ++i;
            continue;
        }
        qsizetype ende = i;
        while (ende < n && imWort(t[ende]))
            ++ende;
        qsizetype a = i;
        qsizetype b = ende;
        while (a < b && !t[a].isLetterOrNumber())
            ++a;
        // A combining mark at the end stays: it is part of the letter before it in decomposed
        // text.
        while (b > a && !t[b - 1].isLetterOrNumber() && !t[b - 1].isMark())
            --b;
        bool pruefen = b - a >= 2;
        for (qsizetype k = a; pruefen && k < b; ++k)
            pruefen = !keinWort(t[k]);
        if (pruefen)
            liste.append({a, b - a, b < n && t[b] == u'.'});
        // Going on behind the whole token, not behind the trimmed word, keeps the trimmed
        // characters from being looked at again.
        i = ende;
    }
    return liste;
}

// ---- The checker

Rechtschreibung& Rechtschreibung::instanz()
{
    static Rechtschreibung r;
    return r;
}

Rechtschreibung::Rechtschreibung() = default;

// The worker still calls into this object when it has finished reading, so the object must not go
// before it.
Rechtschreibung::~Rechtschreibung()
{
    if (m_laden.valid())
        m_laden.wait();
}

QStringList Rechtschreibung::standardOrdner()
{
    return {ProgramFolder::child(QStringLiteral("Woerterbuecher")), QStringLiteral("/usr/share/hunspell")};
}

QString Rechtschreibung::wortlistenPfad()
{
    return ProgramFolder::child(QStringLiteral("Pref-Ordner/EigeneWoerter.txt"));
}

void Rechtschreibung::setzeOrdner(const QStringList& ordner)
{
    // A loading under way is waited for and its result dropped. Its queued uebernehmen() may still
    // arrive: it then finds no future and returns, or takes over a newer loading that has begun
    // meanwhile.
    if (m_laden.valid())
        m_laden.wait();
    m_laden = {};
    m_motor.reset();
    m_stand = Stand::Ungeladen;
    m_ordner = ordner;
    m_urteile.clear();
    m_vorschlaege.clear();
    m_klasse.clear();
    m_programm.clear();
    m_eigene.clear();
    m_eigeneReihe.clear();
    m_ignoriert.clear();
    m_listeUnbrauchbar = false;
    m_listeGemeldet = false;
    m_listeGrund.clear();
    m_aufschieben = false;
}

// The order of the folders comes before the name: "de_AT" in the first folder wins over "de_DE" in
// the second. Both halves must exist; for "de_AT.aff" the last four characters are cut off and
// ".dic" is put on.
QString Rechtschreibung::suchePfad(const QStringList& ordner)
{
    for (const QString& o : ordner) {
        const QDir d(o);
        QStringList kandidaten{QStringLiteral("de_DE.aff")};
        kandidaten << d.entryList({QStringLiteral("de_*.aff")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& aff : std::as_const(kandidaten)) {
            const QString pfad = d.absoluteFilePath(aff);
            const QString dic = pfad.chopped(4) + QStringLiteral(".dic");
            if (QFileInfo(pfad).isFile() && QFileInfo(dic).isFile())
                return pfad;
        }
    }
    return {};
}

void Rechtschreibung::laden()
{
    if (m_stand != Stand::Ungeladen)
        return;
    const QString pfad = suchePfad(m_ordner.isEmpty() ? standardOrdner() : m_ordner);
    if (pfad.isEmpty()) {
        m_stand = Stand::KeinWoerterbuch;
        emit bereit();
        return;
    }
    m_stand = Stand::Laedt;
    // The worker touches no member apart from queueing the call, which runs in this object's own
    // thread. That call may arrive a moment before the engine is returned; get() in uebernehmen()
    // then waits for it.
    m_laden = std::async(std::launch::async, [this, pfad] {
        auto motor = Motor::laden(pfad);
        QMetaObject::invokeMethod(this, &Rechtschreibung::uebernehmen, Qt::QueuedConnection);
        return motor;
    });
}

void Rechtschreibung::ladenBald()
{
    if (m_stand != Stand::Ungeladen || m_bald)
        return;
    // Each spell-checked document asks for the loading; the flag keeps it to one timer.
    m_bald = true;
    QTimer::singleShot(kLadeAufschub, this, [this] {
        m_bald = false;
        laden();
    });
}

// laden() does nothing when loading has begun, and uebernehmen() then blocks until the engine is
// there. The call queued by the worker later finds the future used up, so bereit() is not sent
// twice.
void Rechtschreibung::warten()
{
    laden();
    uebernehmen();
}

void Rechtschreibung::uebernehmen()
{
    if (!m_laden.valid())
        return;
    // get() leaves the future invalid, which marks the result as taken. State and lists are set
    // before the signal, since the highlighters judge their text inside it.
    m_motor = m_laden.get();
    m_stand = m_motor ? Stand::Bereit : Stand::KeinWoerterbuch;
    m_urteile.clear();
    if (m_motor) {
        programmwoerterLesen();
        wortlisteLesen();
    }
    emit bereit();
}

void Rechtschreibung::programmwoerterLesen()
{
    // The shipped texts do not change during the run, so they are read again only after
    // setzeOrdner() has emptied the set.
    if (!m_programm.isEmpty())
        return;
    for (QString text : Programmtexte::alle()) {
        // Each word by itself, also where a label or path runs words together
        // ("(2:Nachteilsausgleich)", "Bausteine/Verhalten").
        for (QChar& c : text)
            if (!imWort(c) || keinWort(c))
                c = u' ';
        for (const Wort& w : woerter(text))
            m_programm.insert(normalform(text.mid(w.anfang, w.laenge)));
    }
}

std::optional<QStringList> Rechtschreibung::wortliste(const QByteArray& bytes)
{
    const QString text = TextCodec::decodeUtf8OrLatin1(bytes);
    if (std::any_of(text.cbegin(), text.cend(), TextCodec::istSteuerzeichen))
        return std::nullopt;
    // The set only answers whether a word was there before; the list keeps the order of the file,
    // in which it is written back.
    QStringList liste;
    QSet<QString> schon;
    for (const QString& zeile : TextCodec::splitLines(text)) {
        const QString w = normalform(zeile.trimmed());
        if (!w.isEmpty() && !schon.contains(w)) {
            schon.insert(w);
            liste << w;
        }
    }
    return liste;
}

// A missing file is no error and leaves the list writable. An oversized, unreadable or damaged one
// sets m_listeUnbrauchbar, which makes hinzufuegen() refuse to write.
void Rechtschreibung::wortlisteLesen()
{
    const QString pfad = wortlistenPfad();
    const QString beschaedigt =
        QStringLiteral("Die eigene Wortliste \"") + QFileInfo(pfad).fileName() + QStringLiteral("\" ist beschädigt.");
    QString grund;
    std::optional<QStringList> liste;
    if (QFileInfo(pfad).size() > kMaxListe) {
        grund = beschaedigt;
    } else {
        QByteArray bytes;
        const Ergebnis r = TextCodec::readBytes(pfad, bytes);
        if (r.nichtsGefunden())
            return;
        if (r.fehlgeschlagen())
            grund = r.grund();
        else if (liste = wortliste(bytes); !liste)
            grund = beschaedigt;
    }
    if (!grund.isEmpty()) {
        m_listeUnbrauchbar = true;
        if (!m_listeGemeldet) {
            m_listeGrund = grund;
            listeMelden();
        }
        return;
    }
    for (const QString& w : std::as_const(*liste))
        if (!m_eigene.contains(w)) {
            m_eigene.insert(w);
            m_eigeneReihe << w;
        }
}

void Rechtschreibung::listeMelden()
{
    if (m_aufschieben || m_listeGemeldet || m_listeGrund.isEmpty())
        return;
    // The flag is set and the text taken out before the dialog opens, so a further call while it
    // is open returns at once.
    m_listeGemeldet = true;
    const QString grund = std::exchange(m_listeGrund, QString());
    Dialogs::message(grund, QStringLiteral("Die Rechtschreibprüfung arbeitet ohne die eigene Wortliste weiter."));
}

void Rechtschreibung::meldungenAufschieben()
{
    m_aufschieben = true;
}

void Rechtschreibung::meldungenZeigen()
{
    m_aufschieben = false;
    listeMelden();
}

// Expects the normal form. A listed "ungenügend" also covers "Ungenügend", but a listed "Lea" does
// not cover "lea".
bool Rechtschreibung::eigenesWort(const QString& w) const
{
    auto inListen = [this](const QString& x) {
        return m_klasse.contains(x) || m_programm.contains(x) || m_eigene.contains(x) || m_ignoriert.contains(x) ||
               platzhalter().contains(x);
    };
    if (inListen(w))
        return true;
    // At the start of a sentence a word of the lists is capitalised.
    if (w.size() > 1 && w[0].isUpper()) {
        QString klein = w;
        klein[0] = klein[0].toLower();
        return inListen(klein);
    }
    return false;
}

// Needs the engine, so it is called only in the state Bereit. The cache is keyed by the word as
// written, so a repeated word skips even the normalisation.
bool Rechtschreibung::bekannt(const QString& wort)
{
    if (const auto it = m_urteile.constFind(wort); it != m_urteile.cend())
        return *it;
    const QString w = normalform(wort);
    bool gut = eigenesWort(w) || m_motor->richtig(w);
    // A compound with hyphens of known words ("Özdemir-Schulz", "Deutsch-AG").
    if (!gut && w.contains(u'-')) {
        // Each part must be known by itself; a part of one character passes, as the "E" in
        // "E-Mail". Empty parts from doubled hyphens are dropped, and at least two must remain.
        const QStringList teile = w.split(u'-', Qt::SkipEmptyParts);
        gut = teile.size() > 1 && std::all_of(teile.cbegin(), teile.cend(), [this](const QString& t) {
                  return t.size() < 2 || eigenesWort(t) || m_motor->richtig(t);
              });
    }
    m_urteile.insert(wort, gut);
    return gut;
}

bool Rechtschreibung::richtig(const QString& wort, bool punkt)
{
    if (m_stand != Stand::Bereit)
        return true;
    // With a dot behind it "usw" is also tried as "usw.", the form in which a dictionary may list
    // an abbreviation.
    return bekannt(wort) || (punkt && bekannt(wort + QLatin1Char('.')));
}

QStringList Rechtschreibung::vorschlaege(const QString& wort)
{
    if (m_stand != Stand::Bereit)
        return {};
    // Suggestions come from the dictionary alone, so unlike the verdicts they stay valid when a
    // word list changes.
    if (const auto it = m_vorschlaege.constFind(wort); it != m_vorschlaege.cend())
        return *it;
    QStringList v = m_motor->vorschlaege(normalform(wort));
    // Doubles go before the cut, so that they take none of the eight places.
    v.removeDuplicates();
    if (v.size() > kMaxVorschlaege)
        v.resize(kMaxVorschlaege);
    m_vorschlaege.insert(wort, v);
    return v;
}

void Rechtschreibung::ignorieren(const QString& wort)
{
    m_ignoriert.insert(normalform(wort));
    // The whole cache goes, not just this word: verdicts on compounds such as "Lea-Heft" depend on
    // it too.
    m_urteile.clear();
    emit geaendert({wort});
}

Ergebnis Rechtschreibung::hinzufuegen(const QString& wort)
{
    const QString w = normalform(wort.trimmed());
    if (w.isEmpty())
        return Ergebnis::NichtsGefunden;
    if (!m_eigene.contains(w)) {
        // The word is accepted in memory and announced before anything is written, so it counts as
        // correct even when the writing fails.
        m_eigene.insert(w);
        m_eigeneReihe << w;
    }
    m_urteile.clear();
    emit geaendert({wort});
    const QString pfad = wortlistenPfad();
    // A list that could not be read is not overwritten: its words would be lost.
    if (m_listeUnbrauchbar)
        return Ergebnis::fehler(QStringLiteral("Die eigene Wortliste \"") + QFileInfo(pfad).fileName() +
                                QStringLiteral("\" ist nicht lesbar und wird nicht überschrieben."));
    if (const Ergebnis r = Dateianlage::ordnerAnlegen(QFileInfo(pfad).absolutePath()); r.fehlgeschlagen())
        return r;
    return TextCodec::writeFile(pfad, m_eigeneReihe.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void Rechtschreibung::klassenwoerterLesen()
{
    setzeKlassenwoerter(Klassenwoerter::lesen(globalsModule::SekIDB, globalsModule::Jhrg));
}

void Rechtschreibung::setzeKlassenwoerter(const QStringList& namen)
{
    QSet<QString> neu;
    for (const QString& name : namen) {
        for (const Wort& w : woerter(name)) {
            const QString s = normalform(name.mid(w.anfang, w.laenge));
            // "Lea" enters as "Lea" and "Leas", while "Max" and "Fritz" enter only as they are.
            neu.insert(s);
            // The genitive: "Leas Heft".
            if (!s.endsWith(u's') && !s.endsWith(u'ß') && !s.endsWith(u'x') && !s.endsWith(u'z'))
                neu.insert(s + QLatin1Char('s'));
        }
    }
    if (neu == m_klasse)
        return;
    // Only the names that came or went are judged anew.
    QSet<QString> anders = neu;
    // The names in just one of the two sets: from {Lea, Leas} to {Mia, Mias} all four are
    // announced, the old ones to be marked again and the new ones to lose their marks.
    anders.subtract(m_klasse);
    anders.unite(QSet<QString>(m_klasse).subtract(neu));
    m_klasse = neu;
    m_urteile.clear();
    emit geaendert(anders.values());
}

} // namespace richtext
