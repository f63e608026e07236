#pragma once
#include "ui/ScriptedDialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Resets the run's state before each test and installs scripted dialogs.
class TestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Base fixture: fresh module state, a temporary program folder, scripted dialogs.
// The folder goes also when a test fails or left files whose names are not
// UTF-8 (which QTemporaryDir cannot remove).
class KalvTest : public ::testing::Test {
protected:
    ~KalvTest() override;
    void SetUp() override;
    void TearDown() override;
    QString tempPath(const QString& name) const;

    QTemporaryDir tmp;
    ScopedScriptedDialogs dialogs;
};

// gtest shows a QString as its text.
void PrintTo(const QString& s, std::ostream* os);

// Resets globalsModule, DateiverwaltungUa, Druck settings, menu texts and the
// spell checker.
void resetAllState();

// Deletes every shown window (menus aside), not closes it: a close may ask
// about unsaved input.
void schliesseAlleFenster();
