#pragma once

// The two answers to the question before a save overwrites what another
// program changed since loading, and whether the save then writes.
struct UeberschreibAntwort {
    const char* antwort;
    bool gespeichert;
};
inline constexpr UeberschreibAntwort kUeberschreibAntworten[] = {{"Abbrechen", false}, {"Überschreiben", true}};
