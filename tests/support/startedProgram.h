#pragma once
// The whole program started as a user starts it, in a folder of its own: a copy of the base database named by
// "ORVDB.DAT", the settings in that folder, the start-up's windows created and the main window shown (which opens
// and upgrades the database). The base database is made once per test program.
#include "tests/support/scriptedPrompts.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class StartedProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedPrompts prompts;
    QTemporaryDir dir;

private:
    QString previousCurrent_;
};
