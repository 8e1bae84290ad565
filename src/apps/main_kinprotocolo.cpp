/*
 * Program entry: runs the bench program without a test hook.
 */
#include "apps/kinprotocoloprogram.h"

int main(int argc, char* argv[])
{
    return RunKinProtocolo(argc, argv);
}
