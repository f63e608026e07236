/*
 * Puts class databases and settings files on disk and drives the login with them. KlassenFixture
 * writes its tables through the SQLite API, while klassenDb leaves the work to makeClassDb. The
 * login finds a database by the path that schreibePref stored for the class, so that file has to
 * be written before the program starts. AnmeldeTest does this in SetUp; a test then calls starte()
 * and gibEin() in this order. spalte() and lesePref() read back what the program left behind.
 */
#pragma once
// Small class databases for the shell's tests, written with SQLite directly.
#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Database.h"
#include "shared/ProgramFolder.h"
#include "shell/App.h"
#include "shell/Passwort.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

struct KlassenFixture {
    QString klasse = QStringLiteral("7a");
    QString jahrgang = QStringLiteral("2019");
    bool plain = false;
    bool alt = false; // no ZBemerkung, no Ident columns, no KompetenzenFach; repair cases
    QString passwort; // "" = none stored
    QByteArray key = ClassDatabase::key();
    // Each course becomes one row in Kurse; 0 writes none.
    int kurse072 = 3; // courses of the coming half-year

    // Returns false as soon as one statement fails; the file is then left half filled and should
    // not be used.
    bool schreibe(const QString& path) const
    {
        // An old file is removed first, because the CREATE TABLE statements would fail on tables
        // that already exist.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            return false;
        // The key has to be set before the first statement touches the file; otherwise the tables
        // would be written unencrypted.
        if (!plain)
            sqlite3_key(db, key.constData(), key.size());
        QString sql;
        // Fills the %1 in two of the tables, with a leading comma of its own, so that the old form
        // without the column stays valid SQL.
        const QString ident = alt ? QString() : QStringLiteral(", Ident VarChar");
        sql +=
            QStringLiteral("CREATE TABLE Schule(Schule VarChar, SchulForm VarChar, SchuleKurz VarChar%1);").arg(ident);
        sql += QStringLiteral("CREATE TABLE Jahrgaenge(JahrgSchulform VarChar%1);").arg(ident);
        sql += QStringLiteral("INSERT INTO Jahrgaenge(JahrgSchulform) VALUES ('Stadtteilschule');");
        sql += QStringLiteral("CREATE TABLE Schueler(SchNummer Integer, Name VarChar, Vorname VarChar, Klasse VarChar, "
                              "Jahrgang VarChar, Gebtag Date);");
        sql += QStringLiteral("CREATE TABLE Kompetenzen(SchNummer Integer, Stufe VarChar, KompArt VarChar, Komp1 "
                              "VarChar, Komp2 VarChar, Komp3 VarChar, Komp4 VarChar, Zusatz VarChar);");
        sql += QStringLiteral("CREATE TABLE FehlzSch(SchNummer Integer, Stufe VarChar, Tage Integer, TageU Integer, "
                              "Stunden Integer, StundenU Integer, Versp Integer);");
        sql += QStringLiteral("CREATE TABLE Kurse(Jahrgang VarChar, stufe VarChar, FachKuerzel VarChar, LehrerKuerzel "
                              "VarChar);");
        if (!alt) {
            sql += QStringLiteral("CREATE TABLE ZBemerkung(SchNummer Integer, Stufe VarChar, BemNeig VarChar, BemNoten "
                                  "VarChar, BemEntw VarChar);");
            sql +=
                QStringLiteral("CREATE TABLE KompetenzenFach(SchNummer Integer, Stufe VarChar, Fach VarChar, KompArt "
                               "VarChar, Komp1 VarChar,  Komp2 VarChar, Komp3 VarChar, Komp4 VarChar);");
        }
        bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // Runs one statement with its parameters as text. After the first failure ok stays false:
        // later calls prepare and step nothing, and finalizing the null statement does nothing. A
        // null QString is bound as NULL. Parameters count from 1 in SQLite, hence i + 1, and
        // SQLITE_TRANSIENT makes it copy the bytes, since u is gone after each round.
        auto exec = [&](const QString& s, const QStringList& params) {
            sqlite3_stmt* st = nullptr;
            ok = ok && sqlite3_prepare_v2(db, s.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK;
            for (int i = 0; ok && i < params.size(); ++i) {
                const QByteArray u = params[i].toUtf8();
                if (params[i].isNull())
                    sqlite3_bind_null(st, i + 1);
                else
                    sqlite3_bind_text(st, i + 1, u.constData(), u.size(), SQLITE_TRANSIENT);
            }
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
        };
        // The old table has no Ident column to fill. In the new one a fixture without password
        // stores NULL there, otherwise the digest and not the password itself.
        if (alt)
            exec(QStringLiteral("INSERT INTO Schule(Schule, SchulForm, SchuleKurz) VALUES (?, ?, ?)"),
                 {QStringLiteral("Schule am See"), QStringLiteral("STS"), QStringLiteral("SaS")});
        else
            exec(QStringLiteral("INSERT INTO Schule(Schule, SchulForm, SchuleKurz, Ident) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Schule am See"), QStringLiteral("STS"), QStringLiteral("SaS"),
                  passwort.isEmpty() ? QString() : ClassDatabase::passwordDigest(passwort)});
        const QString pupil = QStringLiteral(
            "INSERT INTO Schueler(SchNummer, Name, Vorname, Klasse, Jahrgang, Gebtag) VALUES (?, ?, ?, ?, ?, ?)");
        // All values are bound as text; SQLite's column types sort them out. "1" in the Integer
        // column SchNummer is stored as the number 1, while a stage such as "071" in a VarChar
        // column keeps its leading zero.
        exec(pupil, {QStringLiteral("1"), QStringLiteral("Müller"), QStringLiteral("Jörg"), klasse, jahrgang,
                     QStringLiteral("2013-04-01")});
        // In the old form this pupil's birthday is NULL.
        exec(pupil, {QStringLiteral("2"), QStringLiteral("D'Angelo"), QStringLiteral("Anna Lena"), klasse, jahrgang,
                     alt ? QString() : QStringLiteral("2013-05-02")});
        exec(pupil, {QStringLiteral("4"), QStringLiteral("Weiß"), QStringLiteral("Ömer"), klasse, jahrgang,
                     alt ? QStringLiteral("") : QStringLiteral("2012-12-24")});
        const QString komp =
            QStringLiteral("INSERT INTO Kompetenzen(SchNummer, Stufe, KompArt, Komp1) VALUES (?, ?, ?, ?)");
        exec(komp, {QStringLiteral("1"), QStringLiteral("062"), QStringLiteral("Fueb"), QStringLiteral("123450003")});
        exec(komp, {QStringLiteral("2"), alt ? QStringLiteral("") : QStringLiteral("071"), QStringLiteral("Fueb"),
                    QStringLiteral("222220002")});
        exec(komp, {QStringLiteral("4"), alt ? QStringLiteral("0") : QStringLiteral("071"), QStringLiteral("zen7"),
                    QStringLiteral("333330003")});
        // A second row for pupil 4 whose KompArt is NULL, beside the "zen7" row above.
        if (alt)
            exec(komp, {QStringLiteral("4"), QStringLiteral("071"), QString(), QStringLiteral("111110001")});
        const QString fehl = QStringLiteral("INSERT INTO FehlzSch(SchNummer, Stufe, Tage) VALUES (?, ?, ?)");
        exec(fehl, {QStringLiteral("1"), QStringLiteral("062"), QStringLiteral("3")});
        exec(fehl, {QStringLiteral("2"), alt ? QStringLiteral("") : QStringLiteral("071"), QStringLiteral("1")});
        const QString kurs = QStringLiteral("INSERT INTO Kurse(Jahrgang, stufe, FachKuerzel) VALUES (?, ?, ?)");
        // The rows are all alike and name no teacher: with the default of 3 the year group has
        // three "Deu" courses in stage 072.
        for (int i = 0; i < kurse072; ++i)
            exec(kurs, {jahrgang, QStringLiteral("072"), QStringLiteral("Deu")});
        sqlite3_close(db);
        return ok;
    }
};

// Writes the class's settings file with the stored database path.
inline void schreibePref(const QString& klasse, const QString& dbPfad)
{
    // Class "7a" gives Kalv7a.pref in the program folder set at the time of the call, so a test
    // that moves the program folder must do it first.
    const QString ordner = ProgramFolder::child(QStringLiteral("Pref-Ordner"));
    QDir().mkpath(ordner);
    QFile f(QDir(ordner).absoluteFilePath(QStringLiteral("Kalv") + klasse + QStringLiteral(".pref")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Just these two lines: there is no page format among them, which is why a login with this
    // file asks for one.
    f.write((QStringLiteral("#Update nein\n#DB ") + dbPfad + QLatin1Char('\n')).toUtf8());
}

inline QString lesePref(const QString& klasse)
{
    // A file that cannot be opened reads as an empty string.
    QFile f(QDir(ProgramFolder::child(QStringLiteral("Pref-Ordner")))
                .absoluteFilePath(QStringLiteral("Kalv") + klasse + QStringLiteral(".pref")));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// A second connection for checking the file afterwards.
inline QStringList spalte(const QString& path, const QString& sql, const QString& column)
{
    // Opens with the standard key, so it suits databases written with that key. A failure comes
    // back as a list with one marker text; a comparison with the expected column then shows the
    // cause and not merely an empty list.
    Database db;
    QStringList out;
    if (db.open(path, ClassDatabase::key()) != Database::OpenResult::Ok)
        return {QStringLiteral("<nicht offen>")};
    auto rs = db.query(sql);
    if (!rs)
        return {QStringLiteral("<Fehler>")};
    for (int i = 0; i < rs->size(); ++i)
        out << rs->row(i).text(column);
    return out;
}

// A demo class database of the writer in DIR (made when missing).
inline QString klassenDb(const QString& dir, const KlassenDbOptions& options)
{
    QDir().mkpath(dir);
    return makeClassDb(dir, options);
}

// Class 7a with the password "Geheim1", its settings file, and the login as a
// teacher does it: the program started, class and password typed, the button.
class AnmeldeTest : public KalvTest {
protected:
    // Path of the class database. A test may put another one here, but must then call schreibePref
    // again before starte().
    QString db;
    // Counts the calls of the exit handler, so a test can tell one ending from two.
    int beendet = 0;

    void SetUp() override
    {
        KalvTest::SetUp();
        // A fixed time makes the names of backup copies predictable: 5 October 2026, 16:56 appears
        // as "05.10. 16.56" in them.
        Clock::set(QDateTime(QDate(2026, 10, 5), QTime(16, 56)));
        KlassenDbOptions o;
        o.passwort = QStringLiteral("Geheim1");
        db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
        ASSERT_FALSE(db.isEmpty());
        schreibePref(QStringLiteral("7a"), db);
    }
    // Up to the login window.
    void starte(App& app)
    {
        // Set before the program opens, so that no ending is missed. The handler refers to this
        // fixture, which has to outlive the app's use of it.
        app.setExitHandler([this] { ++beendet; });
        app.Event_Open();
        QCoreApplication::processEvents();
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(Passwort::isOpen());
    }
    // Types class 7a whatever the database says; only the password varies. The click and the
    // events after it run the whole login, so on return either the start window is open or the
    // login window still stands.
    void gibEin(const QString& passwort = QStringLiteral("Geheim1"))
    {
        Passwort* w = Passwort::get();
        w->Klass->setText(QStringLiteral("7a"));
        w->EditField1->setText(passwort);
        QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};
