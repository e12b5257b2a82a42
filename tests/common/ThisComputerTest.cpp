// Which host of a data location is this computer: the one rule the exit dialog, the backup
// dialog, the backup program and the upgrade share.

#include <gtest/gtest.h>

#include "common/program/ThisComputer.h"

namespace {

TEST(ThisComputer, TheHostsThatNameThisComputer) {
    struct Case {
        const char* host;
        const char* computer;
        bool here;
    };
    const Case cases[] = {
        {"", "SERVER1", true},
        {"  ", "SERVER1", true},
        {"\\\\SERVER1", "SERVER1", true},
        {"\\\\SERVER1", "SERVER1  ", true},
        {"\\\\server1", "SERVER1", true},
        {"SERVER1", "SERVER1", true},
        {"server1/3050", "SERVER1", true},
        {"127.0.0.1", "SERVER1", true},
        {"127.0.0.1/3050", "SERVER1", true},
        {"localhost", "SERVER1", true},
        {"LOCALHOST/3051", "SERVER1", true},
        {"::1", "SERVER1", true},
        {"\\\\SERVER1", "PC2", false},
        {"SERVER1/3050", "PC2", false},
        {"192.168.0.10", "SERVER1", false},
        {"127.0.0.2", "SERVER1", false},
        {"SERVER10", "SERVER1", false},
        // Without a name of its own, only the loopback and no host are this computer.
        {"SERVER1", "", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thiscomputer::isHost(QString::fromUtf8(c.host), QString::fromUtf8(c.computer)),
                  c.here)
            << c.host << " on " << c.computer;
}

}  // namespace
