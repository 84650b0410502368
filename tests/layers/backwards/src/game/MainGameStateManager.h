// The frame.
#pragma once
#include "platform/host/headless/HeadlessHost.h"
