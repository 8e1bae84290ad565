#pragma once

#include <functional>

namespace bench {
class TfrmPrincipal;
}

// KinProtocolo from its command line to the end of its window: what its main() runs. ready, when
// set, gets the window once it is shown and watched for termination signals; a test program
// drives it from there.
int RunKinProtocolo(int argc, char* argv[], const std::function<void(bench::TfrmPrincipal&)>& ready = {});
