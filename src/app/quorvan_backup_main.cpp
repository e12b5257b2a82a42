// QuorvanBackup: writes and restores backup sets without the main program.

#include "app/CompanionMain.h"
#include "companions/backup/backup_main.h"

int main(int argc, char** argv) {
    return runCompanion<Tbackup_main_f>(argc, argv);
}
