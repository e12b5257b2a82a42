// QuorvanServerSetup: makes this computer the data server of the shop's network.

#include "app/CompanionMain.h"
#include "companions/serversetup/server_main.h"

int main(int argc, char** argv) {
    return runCompanion<Tserver_main_f>(argc, argv);
}
