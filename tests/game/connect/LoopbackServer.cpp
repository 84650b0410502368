// The platform tests' loopback HTTP server, built into this test program as well.
#include "platform/net/LoopbackServer.cpp"
