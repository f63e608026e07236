#pragma once
// The data update as its tests run it with scripted answers, and the
// questions it asked read back.
#include "masterdata/DatenUpdate.h"
#include "support/Fixtures.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

inline const QString kFrage = QStringLiteral("Beim Übernehmen würden Schüler entfernt oder Daten eines Kindes "
                                             "gelöscht, geleert oder nicht übernommen:\n\n");
inline const QString kSoll = QStringLiteral("\n\nSoll trotzdem übernommen werden?");
inline const QString kTrotzdem = QStringLiteral("Trotzdem übernehmen");
inline const QString kNichtsUebernehmen = QStringLiteral("Nichts übernehmen");

template <typename Basis> class UpdateLaeufe : public Basis {
protected:
    // The chooser, then the answers given, then "Ende" at the backup question.
    DatenUpdate::Bericht lauf(const DatenUpdate::Auswahl& a, const QString& datei, const QStringList& antworten)
    {
        this->dialogs.log.clear();
        this->dialogs.answers.clear(); // the answer to a question the last run did not ask
        this->dialogs.answer(datei);
        for (const QString& antwort : antworten)
            this->dialogs.answer(antwort);
        this->dialogs.answer(QStringLiteral("Ende"));
        const DatenUpdate::Bericht b = DatenUpdate::ausfuehren(a, QStringLiteral("7/1"));
        this->dialogs.answers.clear();
        return b;
    }
    DatenUpdate::Bericht lauf(const DatenUpdate::Auswahl& a, const QString& datei, const QString& antwort)
    {
        return lauf(a, datei, QStringList{antwort});
    }
    // The question the last run asked, or "" when it asked none.
    QString frage() const
    {
        for (const AskedDialog& d : this->dialogs.log)
            if (d.kind == QLatin1String("question") && d.buttons.contains(kTrotzdem)) {
                EXPECT_EQ(d.buttons, (QStringList{kTrotzdem, kNichtsUebernehmen}));
                EXPECT_EQ(d.defaultButton, kNichtsUebernehmen);
                EXPECT_EQ(d.escButton, kNichtsUebernehmen);
                return d.text;
            }
        return {};
    }
    // The same with the lines of these numbers only: the colleague's copy has
    // other absences for every pupil, some of them 0 where this one has more.
    QString frageZu(const QList<int>& nummern) const
    {
        QStringList zeilen = frage().split(QLatin1Char('\n'));
        zeilen.removeIf([&nummern](const QString& z) {
            return z.startsWith(QStringLiteral("Nr. ")) && std::none_of(nummern.cbegin(), nummern.cend(), [&z](int n) {
                       return z.startsWith(QStringLiteral("Nr. %1 ").arg(n));
                   });
        });
        return zeilen.join(QLatin1Char('\n'));
    }
    // The pairs the last run asked the teacher to decide, or none.
    QStringList entscheidung() const
    {
        for (const AskedDialog& d : this->dialogs.log)
            if (d.kind == QLatin1String("entscheidung")) {
                EXPECT_EQ(d.buttons, (QStringList{QStringLiteral("Weiter"), kNichtsUebernehmen}));
                EXPECT_EQ(d.defaultButton, kNichtsUebernehmen);
                EXPECT_EQ(d.escButton, kNichtsUebernehmen);
                return d.faelle;
            }
        return {};
    }
};
