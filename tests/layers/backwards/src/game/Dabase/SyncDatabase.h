// The data layer beside the platform's SQL wrapper.
#pragma once
#include <sqlite3.h>
